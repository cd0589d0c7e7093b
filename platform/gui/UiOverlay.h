#pragma once
// How the UI reaches the screen: the one overlay drawer that draws every enabled canvas in
// their sorting order after the world. The program makes one for its frame renderer; canvases
// come and go with their scenes and need no registration of their own.

#include "platform/render/FrameRenderer.h"

namespace engine {

class UiOverlay final : public OverlayDrawer {
 public:
  // Adds itself to `renderer` and removes itself when it goes.
  explicit UiOverlay(FrameRenderer& renderer, int order = 1000);
  ~UiOverlay() override;
  UiOverlay(const UiOverlay&) = delete;
  UiOverlay& operator=(const UiOverlay&) = delete;

  void Draw(RenderDevice& device) override;
  int order() const override { return order_; }

 private:
  FrameRenderer& renderer_;
  int order_;
};

}  // namespace engine
