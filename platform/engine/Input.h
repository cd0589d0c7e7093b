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
};

struct InputEvent {
  enum class Kind { PointerDown, PointerUp, PointerMove, Back };
  Kind kind;
  Vec2 position;
};

// Told of every event as it is queued, before any frame sees it (a recording of a window
// run listens). Must not queue events itself.
class InputListener {
 public:
  virtual ~InputListener() = default;
  virtual void OnQueued(const InputEvent& event) = 0;
};

// Per-frame input state, filled by the frame loop from the queued events.
class InputState {
 public:
  InputState() { queue_.reserve(64); }
  void Queue(InputEvent event) {
    if (listener_) listener_->OnQueued(event);
    queue_.push_back(event);
  }
  // Not owned; null for nobody.
  void SetListener(InputListener* listener) { listener_ = listener; }
  // Applies the events queued since the last frame. A release queued in the same poll as its
  // press is held back to the next frame, so the press is seen as down for one frame.
  void BeginFrame();

  bool pointerDown = false;
  bool pointerUp = false;
  bool pointerHeld = false;
  bool backPressed = false;
  Vec2 position{};

 private:
  std::vector<InputEvent> queue_;
  InputListener* listener_ = nullptr;
};

}  // namespace engine
