#pragma once
// A picture as the game uses it: a texture (or a part of one), its size in world units and its
// pivot. Sprites are made by the sprite library from the art manifest; components hold
// pointers to them (they live as long as the library).

#include <string>

#include "platform/base/Math.h"
#include "platform/render/RenderDevice.h"

namespace engine {

struct Sprite {
  std::string name;
  const Texture* texture = nullptr;  // null when the picture could not be loaded (drawn as nothing)
  RectF uv{0.0f, 0.0f, 1.0f, 1.0f};  // part of the texture, 0..1
  Vec2 sizePixels;                   // size as drawn in the art (at the reference resolution)
  float pixelsPerUnit = 192.0f;      // art pixels per world unit
  Vec2 pivot{0.5f, 0.5f};            // 0..1 from the bottom left

  Vec2 WorldSize() const { return sizePixels / pixelsPerUnit; }
};

}  // namespace engine
