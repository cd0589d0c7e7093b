/*
 * Turns queued input events into one frame's state and answers the static queries from the current
 * engine's copy of that state. A key or button name goes through QueueKey, which resolves it
 * against the bindings and queues an action, or queues the raw name while a new binding is
 * awaited. BeginFrame then clears the one-frame flags and applies the queue in order. TakeAction
 * must come after BeginFrame and before the readers it is meant to hide the action from.
 */
#include "platform/engine/Input.h"

#include <algorithm>

#include "platform/engine/Engine.h"

namespace engine {

bool Input::GetPointerDown() { return Engine::Current().input().pointerDown; }
bool Input::GetPointerUp() { return Engine::Current().input().pointerUp; }
bool Input::GetPointerHeld() { return Engine::Current().input().pointerHeld; }
Vec2 Input::PointerPosition() { return Engine::Current().input().position; }
bool Input::GetBackPressed() { return Engine::Current().input().backPressed; }
float Input::GetWheelDelta() { return Engine::Current().input().wheel; }
bool Input::GetActionDown(InputAction action) { return Engine::Current().input().ActionDown(action); }
InputDevice Input::LastDevice() { return Engine::Current().input().lastDevice; }

// Back leaves the switch for the shared return, so a value outside the enum also gives Cancel.
InputAction ActionOf(BoundAction bound) {
  switch (bound) {
    case BoundAction::Throw:
      return InputAction::Submit;
    case BoundAction::Pause:
      return InputAction::Pause;
    case BoundAction::Back:
      break;
  }
  return InputAction::Cancel;
}

// Covers more names than Resolve handles: "guide" and "f11" are reserved here, yet send no action
// there.
bool InputBindings::IsFixed(InputDevice device, std::string_view name) {
  if (device == InputDevice::Controller)
    return name == "back" || name == "guide" || name == "dpup" || name == "dpdown" || name == "dpleft" ||
           name == "dpright";
  return name == "return" || name == "keypad-enter" || name == "up" || name == "down" || name == "left" ||
         name == "right" || name == "tab" || name == "ac-back" || name == "f11";
}

// Fixed names are tested before the bindings, so a binding that repeats one cannot change what it
// sends. Any device other than Controller uses the key names.
std::optional<InputAction> InputBindings::Resolve(InputDevice device, std::string_view name) const {
  if (device == InputDevice::Controller) {
    if (name == "back") return InputAction::Pause;
    if (name == "dpup") return InputAction::Up;
    if (name == "dpdown") return InputAction::Down;
    if (name == "dpleft") return InputAction::Left;
    if (name == "dpright") return InputAction::Right;
  } else {
    if (name == "return" || name == "keypad-enter") return InputAction::Submit;
    if (name == "ac-back") return InputAction::Cancel;
    if (name == "up") return InputAction::Up;
    if (name == "down") return InputAction::Down;
    if (name == "left") return InputAction::Left;
    if (name == "right") return InputAction::Right;
    if (name == "tab") return InputAction::Next;
  }
  // The array index is the BoundAction value, so both arrays must keep the enum's order. The first
  // match wins: "x" bound to both Throw and Pause sends Submit. An empty entry matches nothing.
  const auto& bound = device == InputDevice::Controller ? buttons : keys;
  for (std::size_t i = 0; i < kBoundActionCount; ++i)
    if (!bound[i].empty() && bound[i] == name) return ActionOf(static_cast<BoundAction>(i));
  return std::nullopt;
}

InputEvent InputEvent::KeyNamed(InputDevice device, std::string_view name) {
  InputEvent e{Kind::Key};
  e.device = device;
  // Keeps at most 23 of the 24 characters; the zero-filled array then still ends in the terminator
  // keyName() looks for.
  name = name.substr(0, e.key.size() - 1);
  std::copy(name.begin(), name.end(), e.key.begin());
  return e;
}

bool InputState::QueueKey(InputDevice device, std::string_view name) {
  // Listening skips the bindings, so unbound and fixed keys are captured too.
  if (listenForKey) {
    Queue(InputEvent::KeyNamed(device, name));
    return true;
  }
  const std::optional<InputAction> action = bindings.Resolve(device, name);
  if (!action) return false;
  Queue({InputEvent::Kind::Action, {}, *action, device});
  return true;
}

bool InputState::TakeAction(InputAction action) {
  bool& down = actions_[static_cast<std::size_t>(action)];
  const bool was = down;
  down = false;
  // GetBackPressed reads this separate flag, so it must fall together with the Cancel action.
  if (action == InputAction::Cancel) backPressed = false;
  return was;
}

// pointerHeld, position and lastDevice are not reset: they carry over until an event changes them.
void InputState::BeginFrame() {
  pointerDown = false;
  pointerUp = false;
  backPressed = false;
  wheel = 0.0f;
  capturedKey.clear();
  actions_.fill(false);
  std::size_t used = 0;
  // A break leaves that event and all behind it queued in order. Press, release, press takes three
  // frames: the first press, then the release, then the second press.
  for (; used < queue_.size(); ++used) {
    const InputEvent& e = queue_[used];
    // A press and a release are never both taken in one frame: the later one waits a frame.
    if (e.kind == InputEvent::Kind::PointerUp && pointerDown) break;
    if (e.kind == InputEvent::Kind::PointerDown && pointerUp) break;
    switch (e.kind) {
      case InputEvent::Kind::PointerDown:
        pointerDown = true;
        pointerHeld = true;
        position = e.position;
        lastDevice = e.device;
        break;
      case InputEvent::Kind::PointerUp:
        pointerUp = true;
        pointerHeld = false;
        position = e.position;
        break;
      case InputEvent::Kind::PointerMove:
        position = e.position;
        break;
      case InputEvent::Kind::Back:
        backPressed = true;
        actions_[static_cast<std::size_t>(InputAction::Cancel)] = true;
        break;
      case InputEvent::Kind::Action:
        actions_[static_cast<std::size_t>(e.action)] = true;
        if (e.action == InputAction::Cancel) backPressed = true;
        lastDevice = e.device;
        break;
      case InputEvent::Kind::Wheel:
        // Turns add up within a frame: 1, 1 and -1 give 1.
        wheel += e.position.y;
        break;
      case InputEvent::Kind::Key:
        if (capturedKey.empty()) {
          capturedKey.assign(e.keyName());
          capturedDevice = e.device;
          lastDevice = e.device;
        }
        break;
    }
  }
  // Drops just the applied events; with no break, used equals the queue size and the queue
  // empties.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
