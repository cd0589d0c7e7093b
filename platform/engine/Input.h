#pragma once
// What the player did, as the frame loop sees it: the primary pointer (mouse button or touch)
// and the back key. Backends queue raw events; the frame loop turns them into this frame's
// state at its start, so a press and its release in one poll still count as a press.
// Positions are screen pixels with the origin at the top left.

#include <vector>

#include "platform/base/Math.h"

namespace engine {

class Input {
 public:
  // Did the primary pointer go down during this frame?
  static bool GetPointerDown();
  static bool GetPointerUp();
  static bool GetPointerHeld();
  static Vec2 PointerPosition();
  static bool GetBackPressed();
  // Notches the mouse wheel turned during this frame: positive away from the player (up),
  // negative towards them; 0 without a turn.
  static float GetWheelDelta();
};

struct InputEvent {
  enum class Kind { PointerDown, PointerUp, PointerMove, Back, Wheel };
  Kind kind;
  Vec2 position;  // the pointer; for Wheel, y holds the notches turned (positive up)
};

// Per-frame input state, filled by the frame loop from the queued events.
class InputState {
 public:
  InputState() { queue_.reserve(64); }
  void Queue(InputEvent event) { queue_.push_back(event); }
  // Applies the events queued since the last frame. A release queued in the same poll as its
  // press is held back to the next frame, so the press is seen as down for one frame.
  void BeginFrame();

  bool pointerDown = false;
  bool pointerUp = false;
  bool pointerHeld = false;
  bool backPressed = false;
  float wheel = 0.0f;
  Vec2 position{};

 private:
  std::vector<InputEvent> queue_;
};

}  // namespace engine
