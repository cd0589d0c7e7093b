#pragma once
// Draws each frame: at Render it clears to the main camera's background colour, draws every
// active and enabled world renderer (sprites, particle effects) through the main camera in
// sortingOrder (equal orders in creation order), then the overlay drawers (the UI canvas) in
// their order; at Present it ends the frame on the device (a window shows it). Sorting uses
// lists reserved up front, so steady frames allocate nothing.
//
// It registers itself with the engine as a frame hook for its lifetime.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/render/DrawnPicture.h"
#include "platform/render/RenderDevice.h"

namespace engine {

class Renderer;

// Something drawn over the world in screen pixels, such as the UI canvas.
class OverlayDrawer {
 public:
  virtual ~OverlayDrawer() = default;
  // Called at Render after the world, lowest order() first (equal orders in the order they
  // were added). Draws in the device's output pixels; must not create or destroy objects.
  virtual void Draw(RenderDevice& device) = 0;
  virtual int order() const { return 0; }
};

class FrameRenderer final : public FrameHook {
 public:
  FrameRenderer(Engine& engine, RenderDevice& device);
  ~FrameRenderer() override;
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  void Render() override;
  void Present() override;

  // Overlays are not owned; remove one before it goes. Adding one twice has no effect.
  void AddOverlay(OverlayDrawer* overlay);
  void RemoveOverlay(OverlayDrawer* overlay);

  // The colour cleared to when there is no camera.
  void SetFallbackBackdrop(Color color) { fallbackBackdrop_ = color; }
  // Writes the next rendered frame to a PNG before it is presented.
  void RequestScreenshot(std::string path) { screenshotPath_ = std::move(path); }
  // Why the last picture asked for could not be written (then cleared), or empty. Whoever asks
  // for pictures reports this; the renderer logs nothing.
  std::string TakeScreenshotError() { return std::exchange(screenshotError_, {}); }

  // Hands the world's pictures of every rendered frame to `observer` (null: nobody). The list
  // lives in room reserved up front and is filled only while someone observes, so steady frames
  // still allocate nothing. Not owned; clear it before it goes.
  void SetPictureObserver(PictureObserver* observer) { observer_ = observer; }

  RenderDevice& device() { return device_; }
  // The world renderers drawn in the last frame, in drawing order (for tests and debugging).
  const std::vector<Renderer*>& lastDrawOrder() const { return sorted_; }

 private:
  struct OverlayEntry {
    OverlayDrawer* drawer;
    std::uint64_t added;
  };

  Engine& engine_;
  RenderDevice& device_;
  Color fallbackBackdrop_{0.13f, 0.12f, 0.20f, 1.0f};
  // A renderer's place in the drawing order, as Renderer::DrawsBefore ranks it.
  struct DrawKey {
    int order;
    std::uint64_t sequence;
    Renderer* renderer;
  };
  std::vector<DrawKey> keys_;
  std::vector<Renderer*> sorted_;
  std::uint64_t orderBuiltAt_ = 0;  // Renderer::ActiveChanges() when sorted_ was built (0: never)
  std::vector<DrawnPicture> pictures_;
  PictureObserver* observer_ = nullptr;
  std::vector<OverlayEntry> overlays_;
  std::uint64_t overlaysAdded_ = 0;
  std::string screenshotPath_;
  std::string screenshotError_;
};

}  // namespace engine
