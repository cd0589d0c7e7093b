#pragma once
// What a frame showed in the world, picture by picture, as a player would see it: the frame
// renderer hands the list to its observer after drawing (FrameRenderer::SetPictureObserver).
// Screen pixels of the device's output, origin top left, y down; angles clockwise on screen.

#include <span>
#include <string_view>

#include "platform/base/Math.h"

namespace engine {

struct DrawnPicture {
  std::string_view sprite;  // the sprite's name; it lives as long as the sprite library
  Vec2 position;            // where the sprite's pivot was drawn
  Vec2 size;                // the drawn size before turning
  float angle = 0.0f;       // degrees clockwise on screen
  float alpha = 1.0f;       // the tint's opacity
  int sortingOrder = 0;
};

// Told once per rendered frame, after the world and the overlays were drawn.
class PictureObserver {
 public:
  virtual ~PictureObserver() = default;
  // `pictures` are the world's pictures in drawing order (back to front); the span is valid
  // only during the call. Must not create or destroy objects, nor keep the span.
  virtual void OnPicturesDrawn(std::span<const DrawnPicture> pictures) = 0;
};

}  // namespace engine
