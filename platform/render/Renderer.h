#pragma once
// Base of the components that draw in the world (sprites and particle effects). While one is
// enabled and its object active it is on the list the frame renderer draws each frame, ordered
// by sortingOrder and, for equal orders, by creation (a copy counts as created when copied).

#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"

namespace engine {

class Camera;
class RenderDevice;
struct DrawnPicture;

class Renderer : public Component {
 public:
  Renderer();
  Renderer(const Renderer& other);
  ~Renderer() override;

  // Lower orders are drawn first (further back).
  int sortingOrder = 0;

  std::uint64_t creationSequence() const { return sequence_; }

  // Draws this renderer through `camera`; called by the frame renderer at Render, only while
  // active and enabled. Must not create or destroy objects.
  virtual void Draw(RenderDevice& device, const Camera& camera) = 0;
  // Describes the picture Draw would show through `camera` for an observer of the frame; false
  // when it shows none that a player could name (nothing to draw, or particles).
  virtual bool Describe(const Camera& /*camera*/, DrawnPicture& /*out*/) const { return false; }
  // Draw followed by Describe, for a frame an observer watches; a renderer that works out its
  // place once for both overrides it. Same rules as Draw.
  virtual bool DrawAndDescribe(RenderDevice& device, const Camera& camera, DrawnPicture& out) {
    Draw(device, camera);
    return Describe(camera, out);
  }

  // Every renderer that is enabled and active right now, in no particular order.
  static const std::vector<Renderer*>& Active();
  // Counts every renderer joining or leaving that list (enabled, disabled, destroyed): while it
  // stands still, the list holds the same renderers as before, though maybe in another order.
  static std::uint64_t ActiveChanges();
  // Draw order: sortingOrder, then creation.
  static bool DrawsBefore(const Renderer* a, const Renderer* b) {
    return a->sortingOrder != b->sortingOrder ? a->sortingOrder < b->sortingOrder : a->sequence_ < b->sequence_;
  }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  // Hooks for subclasses, called after the renderer joined / before it left the draw list.
  virtual void OnRendererEnable() {}
  virtual void OnRendererDisable() {}

 private:
  void Join();
  void Leave();

  std::uint64_t sequence_;
  std::int64_t slot_ = -1;  // index in the active list, -1 when not on it
};

}  // namespace engine
