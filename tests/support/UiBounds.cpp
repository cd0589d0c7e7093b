/*
 * Finds where UI elements end up on the output by drawing the canvases once and then walking their
 * object trees depth first. ShownElements starts one walk per active canvas; path, alpha and clip
 * rectangle are handed down by value from parent to child, while the result list is shared by the
 * walks, so a cover found late can empty what came before. An element's rectangle goes from its
 * own space to output pixels and is then cut by the clip. The drawing has to come first, because
 * text placement uses the size measured then. The other functions query the finished list or
 * compare plain rectangles.
 */
#include "support/UiBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <utility>

#include "platform/engine/GameObject.h"
#include "platform/gui/Canvas.h"
#include "platform/gui/CanvasGroup.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/Image.h"
#include "platform/gui/RectMask2D.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Sunburst.h"
#include "platform/gui/Text.h"
#include "platform/render/null/NullRenderDevice.h"

namespace testing_support {

namespace {

using engine::RectF;
using engine::Vec2;

// Bounds in output pixels of a rectangle in the element's own space.
RectF ToScreen(const engine::RectTransform& rt, RectF local) {
  // All four corners are transformed because a rotation or a flipped axis can make a different
  // corner the extreme one. The result is the upright box around them, so for a turned element it
  // is larger than the element itself.
  const Vec2 corners[4] = {{local.x, local.y},
                           {local.x, local.y + local.h},
                           {local.x + local.w, local.y + local.h},
                           {local.x + local.w, local.y}};
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  for (const Vec2& c : corners) {
    const Vec2 p = rt.toScreen().Apply(c);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

std::optional<RectF> Intersect(RectF a, RectF b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that only touch count as apart: x from 0 to 10 against x from 10 to 15 gives x0 =
  // x1 = 10. A returned rectangle therefore has a positive width and height.
  if (x1 <= x0 || y1 <= y0) return std::nullopt;
  return RectF{x0, y0, x1 - x0, y1 - y0};
}

// What the graphic covers in its element's own space; nullopt when it draws nothing.
std::optional<RectF> DrawnLocal(const engine::Graphic& graphic, const engine::RectTransform& rt) {
  const RectF r = rt.laidOutRect();
  if (const auto* image = dynamic_cast<const engine::Image*>(&graphic)) {
    // The element's origin lies at its pivot, so the pivot fraction is the negated offset over the
    // size: x = -25 with w = 100 gives 0.25. An empty rectangle would divide by zero and takes the
    // centre.
    const Vec2 pivot = r.w > 0.0f && r.h > 0.0f ? Vec2{-r.x / r.w, -r.y / r.h} : Vec2{0.5f, 0.5f};
    if (image->type == engine::Image::Type::Filled && image->fillAmount <= 0.0f) return std::nullopt;
    return image->DrawnRect(r, pivot);
  }
  if (const auto* text = dynamic_cast<const engine::Text*>(&graphic)) {
    const Vec2 size = text->drawnSize();
    if (text->text().empty() || size.x <= 0.0f || size.y <= 0.0f) return std::nullopt;
    const Vec2 align = engine::AlignmentFractions(text->alignment);
    // With r.y = 0, r.h = 100, a text 40 high and align.y = 0.5, the top is 100 - 60 * 0.5 = 70
    // and the text spans 30 to 70. A text taller than its rectangle makes the difference negative
    // and sticks out.
    const float top = r.y + r.h - (r.h - size.y) * (1.0f - align.y);
    return RectF{r.x + (r.w - size.x) * align.x, top - size.y, size.x, size.y};
  }
  return r;
}

// State of the walks: the area a cover must fill, and a reference to the caller's list, which has
// to outlive this object.
struct Walk {
  RectF coverArea;
  std::vector<ShownElement>& shown;

  void Visit(const engine::GameObject& object, const std::string& path, float alpha, std::optional<RectF> clip,
             bool isRoot) {
    if (!object.activeSelf()) return;
    const engine::RectTransform* rt = object.GetComponent<engine::RectTransform>();
    const engine::Graphic* graphic = nullptr;
    bool mask = false;
    for (const auto& c : object.components()) {
      // A nested canvas ends the visit here, or its elements could be listed twice, since
      // ShownElements starts a walk at each active canvas. isRoot keeps the starting canvas from
      // ending its own walk.
      if (!isRoot && dynamic_cast<const engine::Canvas*>(c.get())) return;  // draws on its own
      const auto* ui = dynamic_cast<const engine::UiBehaviour*>(c.get());
      if (!ui || !ui->enabled()) continue;
      // Alpha is this visit's own copy, so the factor reaches this object's graphic and its
      // descendants but not its siblings. It is used after the loop, so the order of group and
      // graphic among the components does not matter.
      if (const auto* group = dynamic_cast<const engine::CanvasGroup*>(ui)) alpha *= group->alpha;
      if (!graphic) graphic = dynamic_cast<const engine::Graphic*>(ui);
      if (dynamic_cast<const engine::RectMask2D*>(ui)) mask = true;
    }
    const std::string here = path.empty() ? object.name() : path + "/" + object.name();
    // Failing this test leaves out only this object's graphic; its children are still visited
    // below.
    if (rt && graphic && !dynamic_cast<const engine::Sunburst*>(graphic) && alpha * graphic->color.a > 0.01f) {
      if (const std::optional<RectF> local = DrawnLocal(*graphic, *rt)) {
        std::optional<RectF> bounds = ToScreen(*rt, *local);
        if (clip) bounds = Intersect(*bounds, *clip);
        const auto* image = dynamic_cast<const engine::Image*>(graphic);
        // A cover is tested after clipping, so a plain image cut down by a mask does not count
        // unless the visible part still fills the area. The cover itself is not listed.
        const bool cover = image && !image->sprite && bounds && Inside(coverArea, *bounds);
        if (cover) {
          shown.clear();  // dimmed under the cover: no longer part of what the player works with
        } else if (bounds && bounds->w > 0.5f && bounds->h > 0.5f) {
          shown.push_back({&object, here, *bounds});
        }
      }
    }
    if (mask && rt) {
      const RectF own = rt->ScreenBounds();
      // The new clip applies to the children only, as this object's own graphic was handled above.
      // Masks that do not meet leave an empty rectangle instead of nullopt, because nullopt means
      // no clipping and would let everything below through.
      clip = clip ? Intersect(*clip, own).value_or(RectF{own.x, own.y, 0.0f, 0.0f}) : own;
    }
    for (const auto& child : object.children()) Visit(*child, here, alpha, clip, false);
  }
};

}  // namespace

std::vector<ShownElement> ShownElements(Vec2 outputSize, RectF coverArea) {
  // One device per output size, made on first use and kept for the rest of the run.
  static std::map<std::pair<float, float>, std::unique_ptr<engine::NullRenderDevice>> devices;
  auto& device = devices[{outputSize.x, outputSize.y}];
  if (!device) device = std::make_unique<engine::NullRenderDevice>(outputSize);
  engine::Canvas::DrawAll(*device);
  std::vector<ShownElement> shown;
  if (coverArea.w <= 0.0f || coverArea.h <= 0.0f) coverArea = {0.0f, 0.0f, outputSize.x, outputSize.y};
  Walk walk{coverArea, shown};
  for (const engine::Canvas* canvas : engine::Canvas::Active()) walk.Visit(canvas->gameObject(), "", 1.0f, {}, true);
  return shown;
}

// The pointer leads into the caller's vector and holds only while that vector is unchanged. For
// "Btn" in "playBtn/Btn" the hit at 4 follows a "y" and is rejected; the search goes on and
// accepts the one at 8.
const ShownElement* FindShown(const std::vector<ShownElement>& shown, const std::string& names) {
  for (const ShownElement& e : shown) {
    // `names` as whole names: at the start of the path or after a "/", and ending at a "/" or
    // at the end.
    for (std::size_t at = e.path.find(names); at != std::string::npos; at = e.path.find(names, at + 1)) {
      const std::size_t end = at + names.size();
      if ((at == 0 || e.path[at - 1] == '/') && (end == e.path.size() || e.path[end] == '/')) return &e;
    }
  }
  return nullptr;
}

bool Overlap(RectF a, RectF b, float slack) {
  const std::optional<RectF> both = Intersect(a, b);
  return both && both->w > slack && both->h > slack;
}

bool Inside(RectF inner, RectF outer) {
  return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.w <= outer.x + outer.w + 0.5f &&
         inner.y + inner.h <= outer.y + outer.h + 0.5f;
}

// A null object gives false, even for a null ancestor.
bool IsWithin(const engine::GameObject* object, const engine::GameObject* ancestor) {
  for (const engine::GameObject* o = object; o; o = o->parent())
    if (o == ancestor) return true;
  return false;
}

std::string Describe(RectF r) {
  // Position and size are rounded separately, so the printed x plus width can differ by a pixel
  // from the rounded right edge.
  auto n = [](float v) { return static_cast<int>(std::lround(v)); };
  char text[64];
  std::snprintf(text, sizeof text, "(%d,%d %dx%d)", n(r.x), n(r.y), n(r.w), n(r.h));
  return text;
}

}  // namespace testing_support
