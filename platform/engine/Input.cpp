/*
 * Turns queued events into one frame's input state and lets game code read it through the current
 * engine. BeginFrame clears the momentary flags and applies events in order, stopping where a
 * press and a release would share a frame. TakeAction then removes an action from the state, so
 * later readers in that frame do not see it.
 */
#include "platform/engine/Input.h"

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

// Cancel and backPressed are set together by events, so they are cleared together.
bool InputState::TakeAction(InputAction action) {
  bool& down = actions_[static_cast<std::size_t>(action)];
  const bool was = down;
  down = false;
  if (action == InputAction::Cancel) backPressed = false;
  return was;
}

// pointerHeld, position and lastDevice are not reset; they last until an event changes them.
void InputState::BeginFrame() {
  pointerDown = false;
  pointerUp = false;
  backPressed = false;
  wheel = 0.0f;
  actions_.fill(false);
  std::size_t used = 0;
  for (; used < queue_.size(); ++used) {
    const InputEvent& e = queue_[used];
    // A press and a release are never both taken in one frame: the later one waits a frame.
    if (e.kind == InputEvent::Kind::PointerUp && pointerDown) break;
    // Stopping, rather than skipping, keeps later events in order. Press, release, press in one
    // poll takes three frames, one event in each.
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
    }
  }
  // Only the applied events go; the rest lead the next frame.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(used));
}

}  // namespace engine
