#pragma once
// What the player did, as the frame loop sees it: the primary pointer (mouse button or touch),
// the back key, and the actions of keys and game controllers (submit, cancel, the four
// directions, next and previous, pause). Backends queue raw events; the frame loop turns them
// into this frame's state at its start, so a press and its release in one poll still count as a
// press. Positions are screen pixels with the origin at the top left.
//
// Keys never move or press the pointer: Space on a button under the mouse does not click it.
// UI that takes an action for itself (the keyboard focus) takes it from the frame's state in
// the input hooks (Engine::AddInputHook), before any component's OnUpdate, so the game sees
// only the actions nobody took.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/base/Math.h"

namespace engine {

// The player's intents from keys and controller buttons.
enum class InputAction : std::uint8_t {
  Submit,  // Space, Enter, controller A: throw; press the focused button
  Cancel,  // Escape, the back key, controller B: close what is on top, or go back
  Up,      // arrow keys, the d-pad: move the focus
  Down,
  Left,
  Right,
  Next,      // Tab
  Previous,  // Shift+Tab
  Pause,     // controller Start or Back
};
inline constexpr std::size_t kInputActionCount = 9;

// What the player used last, so the game can word its hints for it.
enum class InputDevice : std::uint8_t { Mouse, Touch, Keyboard, Controller };

class Input {
 public:
  // Did the primary pointer go down during this frame?
  static bool GetPointerDown();
  static bool GetPointerUp();
  static bool GetPointerHeld();
  static Vec2 PointerPosition();
  // The back key, Escape or controller B this frame (the Cancel action), unless taken.
  static bool GetBackPressed();
  // Notches the mouse wheel turned during this frame: positive away from the player (up),
  // negative towards them; 0 without a turn.
  static float GetWheelDelta();
  // Whether the action was pressed this frame and nobody took it.
  static bool GetActionDown(InputAction action);
  static InputDevice LastDevice();
};

struct InputEvent {
  // Back is the Cancel action of the phone's back key (kept for the driver's `back`).
  enum class Kind { PointerDown, PointerUp, PointerMove, Back, Action, Wheel };
  Kind kind;
  Vec2 position{};                           // the pointer; for Wheel, y holds the notches turned (positive up)
  InputAction action = InputAction::Submit;  // for Action
  InputDevice device = InputDevice::Mouse;   // who sent it (pointer events: mouse or touch)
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
  float wheel = 0.0f;
  Vec2 position{};
  InputDevice lastDevice = InputDevice::Mouse;

  bool ActionDown(InputAction action) const { return actions_[static_cast<std::size_t>(action)]; }
  // Takes the action for the caller: true when it was down this frame, and from then on it
  // reads as not pressed (Cancel takes the back press with it).
  bool TakeAction(InputAction action);

 private:
  std::vector<InputEvent> queue_;
  std::array<bool, kInputActionCount> actions_{};
  InputListener* listener_ = nullptr;
};

}  // namespace engine
