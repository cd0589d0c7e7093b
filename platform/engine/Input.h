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
#include <optional>
#include <string>
#include <string_view>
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

// The three actions a player may move to other keys and controller buttons.
enum class BoundAction : std::uint8_t { Throw, Pause, Back };
inline constexpr std::size_t kBoundActionCount = 3;
// The action each bound one sends: throwing is the submit of menus, going back their cancel.
InputAction ActionOf(BoundAction bound);

// Which key and which controller button send each bound action. Keys are named as the keyboard
// names them, in lower case with '-' for a space ("space", "escape", "x", "left-shift"); buttons
// by the controller's names ("a", "b", "start", "leftshoulder"). The fixed keys (Enter, the
// arrows, Tab, the phone's back key; the d-pad and the controller's back button) always do what
// they do and are never bound.
struct InputBindings {
  std::array<std::string, kBoundActionCount> keys{"space", "pause", "escape"};
  std::array<std::string, kBoundActionCount> buttons{"a", "start", "b"};

  bool operator==(const InputBindings&) const = default;

  // The action a key (or a controller button) sends: a fixed one's, or the bound action's.
  std::optional<InputAction> Resolve(InputDevice device, std::string_view name) const;
  // Whether the name is a fixed key or button, which nothing may be bound to.
  static bool IsFixed(InputDevice device, std::string_view name);
};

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
  // Key is a key or a controller button by its name, sent instead of its action while the game
  // listens for a new binding (InputState::listenForKey).
  enum class Kind { PointerDown, PointerUp, PointerMove, Back, Action, Wheel, Key };
  Kind kind;
  Vec2 position{};                           // the pointer; for Wheel, y holds the notches turned (positive up)
  InputAction action = InputAction::Submit;  // for Action
  InputDevice device = InputDevice::Mouse;   // who sent it (pointer events: mouse or touch)
  std::array<char, 24> key{};                // for Key: the name, zero-terminated

  static InputEvent KeyNamed(InputDevice device, std::string_view name);
  std::string_view keyName() const { return {key.data(), std::string_view(key.data(), key.size()).find('\0')}; }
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

  // Which keys and buttons send the bound actions; the backends resolve their keys with it.
  InputBindings bindings;
  // While set, keys and controller buttons come as Key events (capturedKey) and send no action:
  // the game is asking for a new binding.
  bool listenForKey = false;
  // The first key or button named this frame while listening (its device in capturedDevice).
  std::string capturedKey;
  InputDevice capturedDevice = InputDevice::Keyboard;
  // Queues what the key or button `name` means now: its Key event while listening, else the
  // action it is bound to (none for a key that does nothing). Returns false for the latter.
  bool QueueKey(InputDevice device, std::string_view name);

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
