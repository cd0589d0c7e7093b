// DEPENDENCIES: SDL2 events only (no video needed, so tests can feed it made-up events).
// LIMITATIONS: one pointer: a second finger, the right button or a second source pressed while one holds adds nothing.

#include "platform/window/SdlInputTranslator.h"

namespace engine {

bool SdlInputTranslator::Translate(const SDL_Event& event, Vec2 logicalSize, InputState& input) {
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // SDL also reports a touch as a mouse click; the finger events below already carry it.
      if (event.button.which == SDL_TOUCH_MOUSEID) return true;
      if (event.button.button != SDL_BUTTON_LEFT) return true;
      const Vec2 at{static_cast<float>(event.button.x), static_cast<float>(event.button.y)};
      if (event.type == SDL_MOUSEBUTTONDOWN)
        Press(kMouse, at, input);
      else
        Release(kMouse, at, input);
      return true;
    }
    case SDL_MOUSEMOTION:
      if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
      // A finger holding the pointer owns its position; a mouse sliding meanwhile does not move it.
      if (!(held_ & kFinger)) Move({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)}, input);
      return true;
    case SDL_MOUSEWHEEL: {
      if (event.wheel.which == SDL_TOUCH_MOUSEID) return true;
      float notches = event.wheel.preciseY;
      if (event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
      if (notches != 0.0f) input.Queue({InputEvent::Kind::Wheel, {0.0f, notches}});
      return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
      const Vec2 at{event.tfinger.x * logicalSize.x, event.tfinger.y * logicalSize.y};
      const bool primary = (held_ & kFinger) && event.tfinger.fingerId == finger_;
      if (event.type == SDL_FINGERDOWN) {
        if (held_ & kFinger) return true;  // a second finger
        finger_ = event.tfinger.fingerId;
        Press(kFinger, at, input);
      } else if (primary && event.type == SDL_FINGERUP) {
        Release(kFinger, at, input);
      } else if (primary) {
        Move(at, input);
      }
      return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode key = event.key.keysym.sym;
      const bool down = event.type == SDL_KEYDOWN;
      if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) {
        if (down && !event.key.repeat) input.Queue({InputEvent::Kind::Back, {}});
        return true;
      }
      Source source;
      if (key == SDLK_SPACE)
        source = kSpace;
      else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
        source = kEnter;
      else
        return false;
      if (event.key.repeat) return true;
      // Before the mouse has been seen anywhere, a key press lands mid-screen.
      const Vec2 at = knowsPosition_ ? last_ : logicalSize * 0.5f;
      if (down)
        Press(source, at, input);
      else
        Release(source, at, input);
      return true;
    }
    default:
      return false;
  }
}

void SdlInputTranslator::Press(Source source, Vec2 position, InputState& input) {
  if (held_ & source) return;
  const bool wasHeld = held_ != 0;
  held_ |= source;
  last_ = position;
  knowsPosition_ = true;
  input.Queue({wasHeld ? InputEvent::Kind::PointerMove : InputEvent::Kind::PointerDown, position});
}

void SdlInputTranslator::Release(Source source, Vec2 position, InputState& input) {
  if (!(held_ & source)) return;  // a release whose press went elsewhere (before focus came)
  held_ &= static_cast<std::uint8_t>(~source);
  last_ = position;
  input.Queue({held_ ? InputEvent::Kind::PointerMove : InputEvent::Kind::PointerUp, position});
}

void SdlInputTranslator::Move(Vec2 position, InputState& input) {
  last_ = position;
  knowsPosition_ = true;
  input.Queue({InputEvent::Kind::PointerMove, position});
}

void SdlInputTranslator::ReleaseAll(InputState& input) {
  if (held_ == 0) return;
  held_ = 0;
  input.Queue({InputEvent::Kind::PointerUp, last_});
}

}  // namespace engine
