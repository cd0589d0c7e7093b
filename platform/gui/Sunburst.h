#pragma once
// Turning rays behind a screen's centrepiece: `rayCount` wedges of light round the middle of
// the element's rectangle, brightest at the centre and fading out towards the rim, with a soft
// glow at the centre, all in the graphic's colour (its alpha sets the strength). Drawn as a few
// dozen coloured triangles, so it costs the same on every renderer at any size (a full-screen
// picture turned every frame is the dearest thing a software renderer can be asked to draw).
// Turn it by turning its object.

#include <array>

#include "platform/gui/Graphic.h"

namespace engine {

class Sunburst : public Graphic {
 public:
  int rayCount = 18;
  // Share of each ray's period that is lit (0..1).
  float rayFill = 0.54f;

  Sunburst() { raycastTarget = false; }

  void DrawUi(const UiDrawContext& context) override;

  static constexpr int kMaxRays = 48;

 private:
  // Three triangles a ray (inner wedge, outer band) and twelve for the glow; kept, so drawing
  // allocates nothing.
  std::array<Vertex, (kMaxRays * 3 + 12) * 3> vertices_{};
};

}  // namespace engine
