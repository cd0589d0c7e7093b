// DEPENDENCIES: SDL2 events only (no video needed, so tests can feed it made-up events).
// LIMITATIONS: one pointer: a second finger, the right button or a second source pressed while one holds adds nothing.

#include "platform/window/SdlInputTranslator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

// The empty result sorts the d-pad from the other buttons: Translate gives a direction to Hold,
// which repeats it, and sends other buttons on by name.
std::optional<InputAction> DpadDirection(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return InputAction::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return InputAction::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return InputAction::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return InputAction::Right;
    default:
      return std::nullopt;
  }
}

}  // namespace

// SDL's name of the key in lower case, '-' for each space: "space", "left-shift", "keypad-enter".
std::string KeyName(SDL_Keycode key) {
  // SDL gives an empty name for a key it does not know, and the result is then empty too. The cast
  // in the loop matters because tolower is undefined for negative chars, which UTF-8 bytes can be.
  std::string name = SDL_GetKeyName(key);
  for (char& c : name) c = c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return name;
}

namespace {

// Hold queues a direction's first move through here and Repeat the later ones. Arrow keys queue
// their own, marked as Keyboard.
void QueueMove(InputAction action, InputState& input) {
  input.Queue({InputEvent::Kind::Action, {}, action, InputDevice::Controller});
}

}  // namespace

// Pointer events go through Press, Release and Move, d-pad and stick events through Hold, and
// other keys and buttons to the input's bindings by name.
bool SdlInputTranslator::Translate(const SDL_Event& event, const PointerMapping& map, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports a touch as a mouse click; the finger events below already carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      // With 2 pixels per point, an offset of 100 and a scale of 2, a click at x = 150 points
      // lands at (300 - 100) / 2 = 100 on the layout.
      const Vec2 at = map.FromPoints({static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
      if (event.type == SDL_MOUSEBUTTONDOWN)
        Press(kMouse, at, input, InputDevice::Mouse);
      else
        Release(kMouse, at, input);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // A finger holding the pointer owns its position; a mouse sliding meanwhile does not move it.
      if (!(held_ & kFinger))
        Move(map.FromPoints({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}), input);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      // The precise value keeps the part notches of smooth wheels and touchpads. A purely sideways
      // scroll has 0 here and queues nothing.
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0.0f) input.Queue({InputEvent::Kind::Wheel, {0.0f, notches}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const Vec2 at = map.FromTouch({event.tfinger.x, event.tfinger.y});
      // finger_ keeps its old id after the finger lifts, so the id counts only while kFinger is
      // held. A second finger fails this test, so lifting it does not end the first one's press.
      const bool primary = (held_ & kFinger) && event.tfinger.fingerId == finger_;
      if (event.type == SDL_FINGERDOWN) {
        if (held_ & kFinger) return true;  // a second finger
        finger_ = event.tfinger.fingerId;
        Press(kFinger, at, input, InputDevice::Touch);
      } else if (primary && event.type == SDL_FINGERUP) {
        Release(kFinger, at, input);
      } else if (primary) {
        Move(at, input);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (event.type != SDL_KEYDOWN) return true;
      const SDL_Keycode key = event.key.keysym.sym;
      const bool repeat = event.key.repeat != 0;
      // Asked before the arrows and Tab are looked at, so that these can be bound too. Repeats are
      // dropped, or a key still held down when listening begins would be taken as the choice.
      if (input.listenForKey) {
        if (!repeat) input.QueueKey(InputDevice::Keyboard, KeyName(key));
        return true;
      }
      // Moving the focus repeats while an arrow or Tab is held; throwing and closing do not.
      std::optional<InputAction> move;
      switch (key) {
        case SDLK_UP:
          move = InputAction::Up;
          break;
        case SDLK_DOWN:
          move = InputAction::Down;
          break;
        case SDLK_LEFT:
          move = InputAction::Left;
          break;
        case SDLK_RIGHT:
          move = InputAction::Right;
          break;
        case SDLK_TAB:
          move = (event.key.keysym.mod & KMOD_SHIFT) ? InputAction::Previous : InputAction::Next;
          break;
        default:
          break;
      }
      if (move) {
        input.Queue({InputEvent::Kind::Action, {}, *move, InputDevice::Keyboard});
        return true;
      }
      if (repeat) return true;
      // The answer is QueueKey's own, so unlike the other key paths this one is not fixed at true.
      return input.QueueKey(InputDevice::Keyboard, KeyName(key));
    }
    case SDL_CONTROLLERBUTTONDOWN: {
      const auto button = static_cast<SDL_GameControllerButton>(event.cbutton.button);
      // A d-pad press taken by name here does not reach pad_, so it starts no repeat.
      if (input.listenForKey) {
        // SDL gives null for a button it has no name for; the press then queues nothing but still
        // counts as handled.
        if (const char* name = SDL_GameControllerGetStringForButton(button))
          input.QueueKey(InputDevice::Controller, name);
        return true;
      }
      if (const auto direction = DpadDirection(event.cbutton.button)) {
        Hold(pad_, true, *direction, input);
        return true;
      }
      if (const char* name = SDL_GameControllerGetStringForButton(button))
        input.QueueKey(InputDevice::Controller, name);
      return true;
    }
    case SDL_CONTROLLERBUTTONUP:
      // Only the button that holds the d-pad's direction lets go of it.
      if (const auto direction = DpadDirection(event.cbutton.button);
          direction && pad_.held && pad_.action == *direction)
        Hold(pad_, false, *direction, input);
      return true;
    case SDL_CONTROLLERAXISMOTION: {
      const int stick =
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY     ? 0
          : event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTX || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY ? 1
                                                                                                             : -1;
      if (stick < 0) return true;  // the triggers
      const bool vertical =
          event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY || event.caxis.axis == SDL_CONTROLLER_AXIS_RIGHTY;
      // An event carries one axis only, so the value is stored and StickMoved judges it together
      // with the other axis's last one.
      axes_[stick][vertical ? 1 : 0] = event.caxis.value;
      StickMoved(stick, input);
      return true;
    }
    default:
      return false;
  }
}

// held_ has one bit per source. Mouse then finger takes it from 1 to 9, and the second press is
// queued as a move; letting go of the mouse leaves 8, again a move, and only the finger's release
// queues PointerUp.
void SdlInputTranslator::Press(Source source, Vec2 position, InputState& input, InputDevice device) {
  if (held_ & source) return;
  const bool wasHeld = held_ != 0;
  held_ |= source;
  last_ = position;
  input.Queue({wasHeld ? InputEvent::Kind::PointerMove : InputEvent::Kind::PointerDown, position, {}, device});
}

void SdlInputTranslator::Release(Source source, Vec2 position, InputState& input) {
  if (!(held_ & source)) return;  // a release whose press went elsewhere (before focus came)
  held_ &= static_cast<std::uint8_t>(~source);
  last_ = position;
  input.Queue({held_ ? InputEvent::Kind::PointerMove : InputEvent::Kind::PointerUp, position});
}

// Moves are queued with nothing held as well, so hovering is seen. last_ is kept for ReleaseAll,
// which has no position of its own.
void SdlInputTranslator::Move(Vec2 position, InputState& input) {
  last_ = position;
  input.Queue({InputEvent::Kind::PointerMove, position});
}

void SdlInputTranslator::Hold(HeldDirection& direction, bool held, InputAction action, InputState& input) {
  // A stick sends many events while pushed one way; without this return each would queue a move
  // and restart the delay. A changed direction passes, moving at once and waiting the full delay
  // again.
  if (held == direction.held && (!held || action == direction.action)) return;
  direction.held = held;
  direction.action = action;
  direction.wait = kRepeatDelay;
  if (held) QueueMove(action, input);
}

void SdlInputTranslator::StickMoved(int stick, InputState& input) {
  // Held as int because the lowest axis value, -32768, has no positive counterpart in 16 bits.
  const int x = axes_[stick][0];
  const int y = axes_[stick][1];
  const int furthest = std::max(std::abs(x), std::abs(y));
  HeldDirection& direction = sticks_[stick];
  // Past the press threshold the stick holds the direction of its furthest axis; between the
  // thresholds it keeps what it held; inside the release threshold it lets go.
  if (furthest >= kStickPress) {
    // x = -20000 with y = 12000 gives Left. Equal pushes count as vertical, and positive y is
    // Down.
    const InputAction action = std::abs(x) > std::abs(y) ? (x < 0 ? InputAction::Left : InputAction::Right)
                                                         : (y < 0 ? InputAction::Up : InputAction::Down);
    Hold(direction, true, action, input);
  } else if (furthest < kStickRelease) {
    Hold(direction, false, direction.action, input);
  }
}

void SdlInputTranslator::Repeat(float seconds, InputState& input) {
  for (HeldDirection* direction : {&pad_, &sticks_[0], &sticks_[1]}) {
    if (!direction->held) continue;
    direction->wait -= seconds;
    if (direction->wait > 0.0f) continue;
    QueueMove(direction->action, input);
    // Adding to the remainder keeps the pace: a wait of 0.01 less a frame of 0.03 is -0.02, so the
    // next wait is 0.10. After a very long frame the floor of 0 drops the backlog.
    direction->wait = std::max(direction->wait + kRepeatInterval, 0.0f);
  }
}

void SdlInputTranslator::ReleaseController() {
  pad_ = {};
  sticks_[0] = sticks_[1] = {};
  // A stale axis value would otherwise join the next event of the other axis and could press a
  // direction nobody is pushing.
  for (auto& stick : axes_) stick[0] = stick[1] = 0;
}

void SdlInputTranslator::ReleaseAll(InputState& input) {
  ReleaseController();
  if (held_ == 0) return;
  // One PointerUp ends the press however many sources held it. With the bits cleared, a release
  // that still arrives later is ignored.
  held_ = 0;
  input.Queue({InputEvent::Kind::PointerUp, last_});
}

}  // namespace engine
