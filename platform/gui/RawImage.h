#pragma once
// A texture (or a sprite's picture) drawn over the element's rectangle as it is, through a
// chosen part of it (uvRect, 0..1 from the top left of the texture or of the sprite's part).

#include "platform/gui/Graphic.h"
#include "platform/render/Sprite.h"

namespace engine {

class RawImage : public Graphic {
 public:
  const Texture* texture = nullptr;  // drawn when set
  const Sprite* sprite = nullptr;    // else this sprite's picture
  RectF uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void DrawUi(const UiDrawContext& context) override;
};

}  // namespace engine
