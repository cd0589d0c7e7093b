/*
 * Gathers the active children that have a RectTransform, works out a slot for each in a row,
 * column or grid, and writes it into the child's fields. Arrange is the entry: it fills scratch_
 * and outer_, then hands the padded rectangle to the subclass's Place, which ends in PlaceInSlot
 * for each child. The sizes written are read back by the next Arrange, so children of uncontrolled
 * size keep theirs between runs.
 */
#include "platform/gui/LayoutGroup.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/gui/RectTransform.h"

namespace engine {

void LayoutGroup::Arrange(RectF rect) {
  if (scratch_.capacity() == 0) scratch_.reserve(32);
  scratch_.clear();
  // Place gets only the inner rectangle, but PlaceInSlot must measure from the container's own
  // corner, so this is set first.
  outer_ = rect;
  for (const auto& child : gameObject().children()) {
    if (!child->activeSelf()) continue;
    RectTransform* rt = child->GetComponent<RectTransform>();
    if (!rt) continue;
    const RectF r = rt->RectIn(rect);
    scratch_.push_back({rt, {r.w, r.h}});
  }
  if (scratch_.empty()) return;
  const RectF inner{rect.x + padding.left, rect.y + padding.bottom, rect.w - padding.left - padding.right,
                    rect.h - padding.top - padding.bottom};
  Place(scratch_, inner);
}

void LayoutGroup::PlaceInSlot(RectTransform& rt, RectF slot, RectF rect) {
  rt.anchorMin = {0.0f, 0.0f};
  rt.anchorMax = {0.0f, 0.0f};
  rt.sizeDelta = {slot.w, slot.h};
  // With both anchors at the corner, the pivot's share of the size is added so that the lower-left
  // corner meets the slot: slot.x 30, rect.x 0, width 100 and pivot 0.5 give 80.
  rt.anchoredPosition = {slot.x - rect.x + slot.w * rt.pivot.x, slot.y - rect.y + slot.h * rt.pivot.y};
}

void HorizontalOrVerticalLayoutGroup::PlaceAlong(std::vector<Child>& children, RectF inner, bool horizontal) {
  const float n = static_cast<float>(children.size());
  const float along = horizontal ? inner.w : inner.h;
  const float across = horizontal ? inner.h : inner.w;
  const bool controlAlong = horizontal ? childControlWidth : childControlHeight;
  const bool controlAcross = horizontal ? childControlHeight : childControlWidth;
  const float share = std::max(0.0f, (along - spacing * (n - 1.0f)) / n);

  float total = spacing * (n - 1.0f);
  for (Child& c : children) {
    float& a = horizontal ? c.size.x : c.size.y;
    float& b = horizontal ? c.size.y : c.size.x;
    if (controlAlong) a = share;
    if (controlAcross) b = across;
    total += a;
  }
  const float gaps = spacing * (n - 1.0f);
  // Only the children shrink, not the gaps: three of 120 with spacing 15 in 300 total 390, so f =
  // 270 / 360 = 0.75 and each becomes 90. The last test keeps the divisor above zero.
  if (shrinkToFit && total > along && total > gaps) {
    const float f = std::max(0.0f, along - gaps) / (total - gaps);
    for (Child& c : children) c.size = c.size * f;
    total = along;
  }
  const Vec2 align = AlignmentFractions(childAlignment);
  if (horizontal) {
    float x = inner.x + (inner.w - total) * align.x;
    for (Child& c : children) {
      const float y = inner.y + (inner.h - c.size.y) * align.y;
      PlaceInSlot(*c.rt, {x, y, c.size.x, c.size.y}, outer_);
      x += c.size.x + spacing;
    }
  } else {
    float top = inner.y + inner.h - (inner.h - total) * (1.0f - align.y);
    for (Child& c : children) {
      const float x = inner.x + (inner.w - c.size.x) * align.x;
      PlaceInSlot(*c.rt, {x, top - c.size.y, c.size.x, c.size.y}, outer_);
      top -= c.size.y + spacing;
    }
  }
}

namespace {
int GridColumns(GridLayoutGroup::Constraint constraint, int constraintCount, float width, Vec2 cellSize, Vec2 spacing,
                int n) {
  int columns = 1;
  switch (constraint) {
    case GridLayoutGroup::Constraint::Flexible:
      // A row has one gap fewer than columns, so one gap is added to the width: 320 with cells of
      // 100 and spacing 10 gives 330 / 110 = 3. The small term keeps an exact fit from rounding
      // down.
      columns = static_cast<int>(std::floor((width + spacing.x + 1e-3f) / (cellSize.x + spacing.x)));
      break;
    case GridLayoutGroup::Constraint::FixedColumnCount:
      columns = constraintCount;
      break;
    case GridLayoutGroup::Constraint::FixedRowCount: {
      const int rows = std::max(1, constraintCount);
      // Rounds up, so the row count is an upper limit: 5 children with 4 rows get 2 columns and
      // fill 3 rows.
      columns = (n + rows - 1) / rows;
      break;
    }
  }
  // At least one column, since callers divide by the result, and no more than there are children,
  // so alignment works on occupied columns.
  return std::clamp(columns, 1, std::max(1, n));
}
}  // namespace

float GridLayoutGroup::PreferredHeight(float width) const {
  int n = 0;
  // Must count the same children as Arrange gathers, or this height stops matching what Place lays
  // out.
  for (const auto& child : gameObject().children())
    if (child->activeSelf() && child->GetComponent<RectTransform>()) ++n;
  const float vertical = padding.top + padding.bottom;
  if (n == 0) return vertical;
  const int columns =
      GridColumns(constraint, constraintCount, width - padding.left - padding.right, cellSize, spacing, n);
  const int rows = (n + columns - 1) / columns;
  return vertical + static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
}

void GridLayoutGroup::Place(std::vector<Child>& children, RectF inner) {
  const int n = static_cast<int>(children.size());
  const int columns = GridColumns(constraint, constraintCount, inner.w, cellSize, spacing, n);
  const int rows = (n + columns - 1) / columns;
  const float blockW = static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  const float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  const Vec2 align = AlignmentFractions(childAlignment);
  const float left = inner.x + (inner.w - blockW) * align.x;
  const float top = inner.y + inner.h - (inner.h - blockH) * (1.0f - align.y);
  for (int i = 0; i < n; ++i) {
    const int col = i % columns;
    const int row = i / columns;
    const float x = left + static_cast<float>(col) * (cellSize.x + spacing.x);
    const float y = top - static_cast<float>(row + 1) * cellSize.y - static_cast<float>(row) * spacing.y;
    PlaceInSlot(*children[static_cast<std::size_t>(i)].rt, {x, y, cellSize.x, cellSize.y}, outer_);
  }
}

}  // namespace engine
