#pragma once
// Turning rays behind a screen's centrepiece: `rayCount` wedges of light round the middle of
// the element's rectangle, brightest at the centre and fading out towards the rim, with a soft
// glow at the centre, all in the graphic's colour (its alpha sets the strength). Where the device
// keeps shape pictures, the rays are filled once, in their colour at their size in real pixels
// and at rest, into one picture that each frame copies turned (tinted only while its canvas
// fades); filling a few dozen triangles of
// blended, shaded pixels again every frame costs a software renderer more than turning one
// picture. Elsewhere (and when the element is squashed or sheared) the triangles are drawn as
// they are. Turn it by turning its object.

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
  // Fills vertices_ with the rays round `middle` (output pixels); returns the vertex count.
  std::size_t Build(const UiDrawContext& context, Color base);

  // Three triangles a ray (inner wedge, outer band) and twelve for the glow; kept, so drawing
  // allocates nothing.
  std::array<Vertex, (kMaxRays * 3 + 12) * 3> vertices_{};
};

}  // namespace engine
