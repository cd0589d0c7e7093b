// SDL input events turned into the engine's pointer and back key, fed in directly (no video).

#include <SDL.h>
#include <gtest/gtest.h>
#include <string>

#include "platform/engine/Input.h"
#include "platform/window/SdlInputTranslator.h"

namespace {

using engine::InputAction;
using engine::InputDevice;
using engine::InputState;
using engine::SdlInputTranslator;
using engine::Vec2;

// Feeds hand-built SDL events through the translator and checks the pointer, action and back state
// they leave in the engine's input state. Small builders make one event each; the fixture passes
// it on with an identity mapping and then begins a frame, after which the tests read one-frame
// edges such as a press or a release. Translator and input state live as long as one fixture, so
// which finger or button holds the pointer carries over from event to event. The tests go through
// taps, keys, repeats, events to be ignored, a second finger and a forced release.
constexpr Vec2 kLogical{1080.0f, 1920.0f};

// `which` defaults to 0, an ordinary mouse; passing SDL_TOUCH_MOUSEID makes it the copy SDL
// derives from a touch.
SDL_Event Button(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = which;
  e.button.x = x;
  e.button.y = y;
  return e;
}

SDL_Event Motion(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

// A `repeat` above 0 marks a key-down sent while the key stays held. Modifiers are not set here,
// so a test that needs Shift adds it to the event itself.
SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

// One translator with the input state it writes to. The table tests make a new one per row, so no
// held pointer or last device leaks into the next case.
struct Fixture {
  SdlInputTranslator translator;
  InputState input;
  // The identity mapping leaves mouse pixels as they are: a click at 30, 40 is expected at 30, 40.
  // The result tells whether the translator took the event as input.
  bool Feed(const SDL_Event& e) { return translator.Translate(e, engine::PointerMapping::Identity(kLogical), input); }
  // Begins the next frame, in which what was fed since the last call shows and the edges of the
  // frame before are gone. The reference is to the one input state, so values seen through an
  // earlier reference change with the next call and have to be checked before it.
  InputState& Frame() {
    input.BeginFrame();
    return input;
  }
};

TEST(SdlInputTranslator, MouseAndTouchEachTapThePointer) {
  struct Case {
    const char* name;
    SDL_Event down;
    SDL_Event up;
    Vec2 position;
    InputDevice device;
  };
  const Case cases[] = {
      {"left button",
       Button(SDL_MOUSEBUTTONDOWN, 30, 40),
       Button(SDL_MOUSEBUTTONUP, 31, 41),
       {30, 40},
       InputDevice::Mouse},
      // A touch is 0..1 across the logical screen.
      {"finger",
       Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f),
       Finger(SDL_FINGERUP, 7, 0.25f, 0.5f),
       {270, 960},
       InputDevice::Touch},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    EXPECT_TRUE(f.Feed(c.down));
    const InputState& pressed = f.Frame();
    EXPECT_TRUE(pressed.pointerDown);
    EXPECT_TRUE(pressed.pointerHeld);
    EXPECT_EQ(pressed.position, c.position);
    EXPECT_EQ(pressed.lastDevice, c.device);
    EXPECT_TRUE(f.Feed(c.up));
    const InputState& released = f.Frame();
    EXPECT_FALSE(released.pointerDown);
    EXPECT_TRUE(released.pointerUp);
    EXPECT_FALSE(released.pointerHeld);
  }
}

SDL_Event Pad(Uint8 button) {
  SDL_Event e{};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = button;
  return e;
}

// Each row must raise its action, name its device and leave the pointer without press, hold or
// release; only rows whose action is Cancel may also set back.
TEST(SdlInputTranslator, KeysAndControllerButtonsAreActionsThatNeverTouchThePointer) {
  struct Case {
    const char* name;
    SDL_Event event;
    InputAction action;
    InputDevice device;
  };
  SDL_Event shiftTab = Key(SDL_KEYDOWN, SDLK_TAB);
  shiftTab.key.keysym.mod = KMOD_LSHIFT;
  const Case cases[] = {
      {"space", Key(SDL_KEYDOWN, SDLK_SPACE), InputAction::Submit, InputDevice::Keyboard},
      {"enter", Key(SDL_KEYDOWN, SDLK_RETURN), InputAction::Submit, InputDevice::Keyboard},
      {"keypad enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), InputAction::Submit, InputDevice::Keyboard},
      {"escape", Key(SDL_KEYDOWN, SDLK_ESCAPE), InputAction::Cancel, InputDevice::Keyboard},
      {"up", Key(SDL_KEYDOWN, SDLK_UP), InputAction::Up, InputDevice::Keyboard},
      {"down", Key(SDL_KEYDOWN, SDLK_DOWN), InputAction::Down, InputDevice::Keyboard},
      {"left", Key(SDL_KEYDOWN, SDLK_LEFT), InputAction::Left, InputDevice::Keyboard},
      {"right", Key(SDL_KEYDOWN, SDLK_RIGHT), InputAction::Right, InputDevice::Keyboard},
      {"tab", Key(SDL_KEYDOWN, SDLK_TAB), InputAction::Next, InputDevice::Keyboard},
      {"shift+tab", shiftTab, InputAction::Previous, InputDevice::Keyboard},
      {"controller A", Pad(SDL_CONTROLLER_BUTTON_A), InputAction::Submit, InputDevice::Controller},
      {"controller B", Pad(SDL_CONTROLLER_BUTTON_B), InputAction::Cancel, InputDevice::Controller},
      {"controller start", Pad(SDL_CONTROLLER_BUTTON_START), InputAction::Pause, InputDevice::Controller},
      {"controller back", Pad(SDL_CONTROLLER_BUTTON_BACK), InputAction::Pause, InputDevice::Controller},
      {"d-pad up", Pad(SDL_CONTROLLER_BUTTON_DPAD_UP), InputAction::Up, InputDevice::Controller},
      {"d-pad right", Pad(SDL_CONTROLLER_BUTTON_DPAD_RIGHT), InputAction::Right, InputDevice::Controller},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    f.Feed(Motion(100, 200));  // the mouse rests over something
    // Takes the mouse motion into a frame of its own, so the frame checked below holds nothing but
    // the key or the button.
    f.Frame();
    EXPECT_TRUE(f.Feed(c.event));
    const InputState& s = f.Frame();
    EXPECT_TRUE(s.ActionDown(c.action));
    EXPECT_EQ(s.lastDevice, c.device);
    EXPECT_FALSE(s.pointerDown || s.pointerUp || s.pointerHeld) << "a key is no click under the mouse";
    EXPECT_EQ(s.backPressed, c.action == InputAction::Cancel);
  }
}

TEST(SdlInputTranslator, HeldArrowsRepeatButThrowsAndClosesComeOncePerPress) {
  Fixture f;
  // A repeat with no first press before it is enough to move the focus down; for Space and Escape
  // below the same flag must suppress the action.
  f.Feed(Key(SDL_KEYDOWN, SDLK_DOWN, 1));
  EXPECT_TRUE(f.Frame().ActionDown(InputAction::Down)) << "the focus walks on while an arrow is held";
  f.Feed(Key(SDL_KEYDOWN, SDLK_SPACE, 1));
  f.Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
  const InputState& s = f.Frame();
  EXPECT_FALSE(s.ActionDown(InputAction::Submit));
  EXPECT_FALSE(s.ActionDown(InputAction::Cancel));
}

TEST(SdlInputTranslator, EventsThatAreNoTapChangeNothing) {
  Fixture f;
  // SDL's mouse copy of a touch, the right button, a key repeat, a release with no press.
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  // If these copies counted as well, one touch would reach the game twice.
  f.Feed(Motion(6, 6, SDL_TOUCH_MOUSEID));
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
  f.Feed(Key(SDL_KEYDOWN, SDLK_SPACE, 1));
  f.Feed(Button(SDL_MOUSEBUTTONUP, 5, 5));
  f.Feed(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  const InputState& s = f.Frame();
  EXPECT_FALSE(s.pointerDown || s.pointerUp || s.pointerHeld || s.backPressed);
  // The ignored events may not move the pointer either: it keeps its starting value although they
  // carried 5, 5 and 6, 6 and the middle of the screen.
  EXPECT_EQ(s.position, (Vec2{}));

  // Keys the game has no use for are not input to the translator at all.
  EXPECT_FALSE(f.Feed(Key(SDL_KEYDOWN, SDLK_a)));
  SDL_Event window{};
  window.type = SDL_WINDOWEVENT;
  EXPECT_FALSE(f.Feed(window));
}

TEST(SdlInputTranslator, OnlyTheFirstFingerMovesAndReleasesThePointer) {
  Fixture f;
  f.Feed(Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f));
  // Comes down while the first finger holds the pointer, so the position stays at 0.1 x 1080 = 108
  // and 0.1 x 1920 = 192 instead of jumping to 972, 1728.
  f.Feed(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
  EXPECT_EQ(f.Frame().position, (Vec2{108, 192}));
  f.Feed(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
  f.Feed(Motion(700, 700));  // the mouse does not steal a finger's pointer
  // Lifting the second finger must not end the hold, which belongs to finger 1 until its own
  // release.
  f.Feed(Finger(SDL_FINGERUP, 2, 0.8f, 0.8f));
  const InputState& afterSecond = f.Frame();
  EXPECT_TRUE(afterSecond.pointerHeld);
  EXPECT_EQ(afterSecond.position, (Vec2{108, 192}));
  f.Feed(Finger(SDL_FINGERMOTION, 1, 0.5f, 0.25f));
  EXPECT_EQ(f.Frame().position, (Vec2{540, 480}));
  f.Feed(Finger(SDL_FINGERUP, 1, 0.5f, 0.25f));
  EXPECT_TRUE(f.Frame().pointerUp);
}

TEST(SdlInputTranslator, EscapeAndThePhoneBackKeyAreBackOncePerPress) {
  Fixture f;
  f.Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE));
  const InputState& first = f.Frame();
  EXPECT_TRUE(first.backPressed);
  EXPECT_FALSE(first.pointerDown);
  f.Feed(Key(SDL_KEYDOWN, SDLK_ESCAPE, 1));
  // Neither the repeat nor the release of the key may count as a second back.
  f.Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_FALSE(f.Frame().backPressed);
  // SDLK_AC_BACK is the key code SDL reports for Android's back button.
  f.Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  EXPECT_TRUE(f.Frame().backPressed);
}

TEST(SdlInputTranslator, ReleaseAllEndsAHoldOnce) {
  Fixture f;
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 100, 200));
  EXPECT_TRUE(f.Frame().pointerDown);
  // Ends the hold without a release event: the translator lets go at once, and the input state
  // shows the release in the next frame, at the last known position 100, 200.
  f.translator.ReleaseAll(f.input);
  EXPECT_FALSE(f.translator.pointerHeld());
  const InputState& up = f.Frame();
  EXPECT_TRUE(up.pointerUp);
  EXPECT_EQ(up.position, (Vec2{100, 200}));
  f.Feed(Button(SDL_MOUSEBUTTONUP, 100, 200));  // its real release, arriving later, is no second one
  f.translator.ReleaseAll(f.input);
  EXPECT_FALSE(f.Frame().pointerUp);
}

}  // namespace
