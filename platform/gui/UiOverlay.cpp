/*
 * Joins the frame renderer's overlays for its whole lifetime, so the renderer must outlive it, and
 * passes drawing to Canvas.
 */
#include "platform/gui/UiOverlay.h"

#include "platform/gui/Canvas.h"

namespace engine {

UiOverlay::UiOverlay(FrameRenderer& renderer, int order) : renderer_(renderer), order_(order) {
  renderer_.AddOverlay(this);
}

UiOverlay::~UiOverlay() { renderer_.RemoveOverlay(this); }

void UiOverlay::Draw(RenderDevice& device) { Canvas::DrawAll(device); }

}  // namespace engine
