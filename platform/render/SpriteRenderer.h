#pragma once
// Draws one sprite at its object's world position, turned by its world angle and sized by its
// lossy scale, with the sprite's pivot at the object's position. A turn of the object about x
// (or y) shows as the orthographic view of it would: 180 degrees mirrors it top to bottom (or
// left to right). Disabling the component hides the picture.

#include "platform/base/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sprite.h"

namespace engine {

class Transform;

class SpriteRenderer : public Renderer {
 public:
  const Sprite* sprite = nullptr;  // nothing is drawn without one
  Color color = Color::White();    // multiplies the picture
  bool flipX = false;              // mirrored left to right about the pivot
  bool flipY = false;              // mirrored top to bottom about the pivot

  void Draw(RenderDevice& device, const Camera& camera) override;
  bool Describe(const Camera& camera, DrawnPicture& out) const override;
  bool DrawAndDescribe(RenderDevice& device, const Camera& camera, DrawnPicture& out) override;

  // The screen rectangle the sprite is drawn into before turning, its turn (degrees clockwise
  // on screen) and the pivot inside the rectangle; false when there is nothing to draw.
  struct Placement {
    RectF dst;
    float angle = 0.0f;
    Vec2 pivot;
    bool mirrorX = false;
    bool mirrorY = false;
  };
  bool Place(const Camera& camera, Placement& out) const;

 private:
  void DrawPlaced(RenderDevice& device, const Placement& p) const;
  void DescribePlaced(const Placement& p, DrawnPicture& out) const;
};

}  // namespace engine
