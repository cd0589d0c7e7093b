#include "platform/render/FrameRenderer.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"

namespace engine {

FrameRenderer::FrameRenderer(Engine& engine, RenderDevice& device) : engine_(engine), device_(device) {
  sorted_.reserve(1024);
  keys_.reserve(1024);
  pictures_.reserve(1024);
  overlays_.reserve(16);
  Camera::SetScreenSize(device_.OutputSize());
  engine_.AddFrameHook(this);
}

FrameRenderer::~FrameRenderer() { engine_.RemoveFrameHook(this); }

void FrameRenderer::AddOverlay(OverlayDrawer* overlay) {
  if (!overlay) return;
  for (const auto& e : overlays_)
    if (e.drawer == overlay) return;
  overlays_.push_back({overlay, overlaysAdded_++});
}

void FrameRenderer::RemoveOverlay(OverlayDrawer* overlay) {
  overlays_.erase(
      std::remove_if(overlays_.begin(), overlays_.end(), [&](const auto& e) { return e.drawer == overlay; }),
      overlays_.end());
}

void FrameRenderer::Render() {
  // The window may have changed its layout size; the cameras convert against the current one.
  Camera::SetScreenSize(device_.OutputSize());
  const Camera* camera = Camera::main();
  device_.Clear(camera ? camera->backgroundColor : fallbackBackdrop_);

  pictures_.clear();
  if (camera) {
    const auto& active = Renderer::Active();
    // Keys are unique (creation sequence breaks ties), so any sort gives the one order. They are
    // copied out next to each other first, so the sort compares without reaching into every
    // renderer again and again. When no renderer joined or left since the last frame, the last
    // frame's order holds the same renderers and is the best first guess (orders rarely change):
    // then most frames find it still sorted and need no sort at all.
    keys_.clear();
    const bool sameRenderers = orderBuiltAt_ == Renderer::ActiveChanges() && sorted_.size() == active.size();
    for (Renderer* r : sameRenderers ? sorted_ : active) keys_.push_back({r->sortingOrder, r->creationSequence(), r});
    auto before = [](const DrawKey& a, const DrawKey& b) {
      return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
    };
    if (!std::is_sorted(keys_.begin(), keys_.end(), before)) std::sort(keys_.begin(), keys_.end(), before);
    sorted_.clear();
    for (const DrawKey& k : keys_) sorted_.push_back(k.renderer);
    orderBuiltAt_ = Renderer::ActiveChanges();
    if (observer_) {
      // Drawing changes nothing in the world, so what is described here is what the observer
      // would see after the overlays too.
      DrawnPicture picture;
      for (Renderer* r : sorted_)
        if (r->DrawAndDescribe(device_, *camera, picture)) pictures_.push_back(picture);
    } else {
      for (Renderer* r : sorted_) r->Draw(device_, *camera);
    }
  } else {
    sorted_.clear();
    orderBuiltAt_ = 0;
  }

  // Orders may change between frames; the list is short.
  std::sort(overlays_.begin(), overlays_.end(), [](const OverlayEntry& a, const OverlayEntry& b) {
    const int oa = a.drawer->order();
    const int ob = b.drawer->order();
    return oa != ob ? oa < ob : a.added < b.added;
  });
  for (std::size_t i = 0; i < overlays_.size(); ++i) overlays_[i].drawer->Draw(device_);

  if (observer_) observer_->OnPicturesDrawn(pictures_);

  if (!screenshotPath_.empty()) {
    screenshotError_ = device_.SaveScreenshot(screenshotPath_);
    screenshotPath_.clear();
  }
}

void FrameRenderer::Present() { device_.Present(); }

}  // namespace engine
