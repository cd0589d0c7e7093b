#pragma once
// Settings that hold for a whole subtree of the UI: an opacity that multiplies everything drawn
// under it (pop-up fades), and switches that make its buttons unclickable or let clicks pass
// through it. Groups nest: alphas multiply, and any group that says no wins.

#include "platform/gui/UiBehaviour.h"

namespace engine {

class CanvasGroup : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::CanvasGroup; }

  float alpha = 1.0f;          // 0..1
  bool interactable = true;    // false: the buttons below do not click (they still block)
  bool blocksRaycasts = true;  // false: presses go through this subtree to what lies under it
};

}  // namespace engine
