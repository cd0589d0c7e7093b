#pragma once
// Where the UI's elements are drawn, for layout tests: each shown element's bounds in output
// pixels as the player sees them (a picture kept in proportion where it is drawn inside its
// rectangle, a text where its lines are, cut by the mask of a scrolling window), and which of
// them lie over which. A pop-up's dimmed cover, drawn over the whole screen, hides what was
// drawn before it: only what comes after the last such cover counts as shown. A cover is a plain
// colour over at least the cover area (the safe area, where pop-ups are fitted into it).

#include <string>
#include <vector>

#include "platform/base/Math.h"
#include "platform/render/RenderDevice.h"

namespace engine {
class GameObject;
}

namespace testing_support {

struct ShownElement {
  const engine::GameObject* object = nullptr;
  std::string path;      // object names from the canvas down, "/"-separated
  engine::RectF bounds;  // output pixels, origin top left
};

// Lays every enabled canvas out and draws it on a device that measures texts (so texts know
// their size) for an output of `outputSize` pixels, then lists what is shown, in drawing order.
// An empty cover area stands for the whole output.
// Turning rays and fully transparent graphics are left out: they are light, not elements.
std::vector<ShownElement> ShownElements(engine::Vec2 outputSize = {1080.0f, 1920.0f}, engine::RectF coverArea = {});

// The first shown element whose path holds `names` as whole names (e.g. "homepage/playBtn", or
// "knifeCountUI" for any element under it); null when none.
const ShownElement* FindShown(const std::vector<ShownElement>& shown, const std::string& names);

// Whether two rectangles share more than `slack` pixels both ways.
bool Overlap(engine::RectF a, engine::RectF b, float slack = 0.5f);

// Whether the rectangle lies inside `outer` (to within half a pixel).
bool Inside(engine::RectF inner, engine::RectF outer);

// Whether `ancestor` is `object` or one of its parents.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor);

std::string Describe(engine::RectF r);

}  // namespace testing_support
