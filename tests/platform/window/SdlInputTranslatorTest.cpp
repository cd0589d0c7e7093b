// SDL input events turned into the engine's pointer and back key, fed in directly (no video).

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/window/SdlInputTranslator.h"

namespace {

using engine::InputState;
using engine::SdlInputTranslator;
using engine::Vec2;

constexpr Vec2 kLogical{1080.0f, 1920.0f};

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

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat;
  return e;
}

struct Fixture {
  SdlInputTranslator translator;
  InputState input;
  bool Feed(const SDL_Event& e) { return translator.Translate(e, kLogical, input); }
  InputState& Frame() {
    input.BeginFrame();
    return input;
  }
};

TEST(SdlInputTranslator, MouseTouchSpaceAndEnterEachTapThePointer) {
  struct Case {
    const char* name;
    SDL_Event down;
    SDL_Event up;
    Vec2 position;
  };
  const Case cases[] = {
      {"left button", Button(SDL_MOUSEBUTTONDOWN, 30, 40), Button(SDL_MOUSEBUTTONUP, 31, 41), {30, 40}},
      // A touch is 0..1 across the logical screen.
      {"finger", Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), {270, 960}},
      // Keys land mid-screen before the pointer was seen anywhere.
      {"space", Key(SDL_KEYDOWN, SDLK_SPACE), Key(SDL_KEYUP, SDLK_SPACE), {540, 960}},
      {"enter", Key(SDL_KEYDOWN, SDLK_RETURN), Key(SDL_KEYUP, SDLK_RETURN), {540, 960}},
      {"keypad enter", Key(SDL_KEYDOWN, SDLK_KP_ENTER), Key(SDL_KEYUP, SDLK_KP_ENTER), {540, 960}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Fixture f;
    EXPECT_TRUE(f.Feed(c.down));
    const InputState& pressed = f.Frame();
    EXPECT_TRUE(pressed.pointerDown);
    EXPECT_TRUE(pressed.pointerHeld);
    EXPECT_EQ(pressed.position, c.position);
    EXPECT_TRUE(f.Feed(c.up));
    const InputState& released = f.Frame();
    EXPECT_FALSE(released.pointerDown);
    EXPECT_TRUE(released.pointerUp);
    EXPECT_FALSE(released.pointerHeld);
  }
}

TEST(SdlInputTranslator, SourcesHeldTogetherMakeOnePress) {
  Fixture f;
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 10, 10));
  f.Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
  EXPECT_TRUE(f.Frame().pointerDown);
  f.Feed(Button(SDL_MOUSEBUTTONUP, 12, 12));  // Space still holds it
  const InputState& stillHeld = f.Frame();
  EXPECT_FALSE(stillHeld.pointerUp);
  EXPECT_TRUE(stillHeld.pointerHeld);
  EXPECT_EQ(stillHeld.position, (Vec2{12, 12}));
  f.Feed(Key(SDL_KEYDOWN, SDLK_RETURN));  // a second key down is no second tap
  EXPECT_FALSE(f.Frame().pointerDown);
  f.Feed(Key(SDL_KEYUP, SDLK_SPACE));
  f.Feed(Key(SDL_KEYUP, SDLK_RETURN));
  const InputState& up = f.Frame();
  EXPECT_TRUE(up.pointerUp);
  EXPECT_FALSE(up.pointerHeld);
  EXPECT_EQ(up.position, (Vec2{12, 12}));  // keys let go where the pointer was
}

TEST(SdlInputTranslator, EventsThatAreNoTapChangeNothing) {
  Fixture f;
  // SDL's mouse copy of a touch, the right button, a key repeat, a release with no press.
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
  f.Feed(Motion(6, 6, SDL_TOUCH_MOUSEID));
  f.Feed(Button(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT));
  f.Feed(Key(SDL_KEYDOWN, SDLK_SPACE, 1));
  f.Feed(Button(SDL_MOUSEBUTTONUP, 5, 5));
  f.Feed(Finger(SDL_FINGERUP, 3, 0.5f, 0.5f));
  const InputState& s = f.Frame();
  EXPECT_FALSE(s.pointerDown || s.pointerUp || s.pointerHeld || s.backPressed);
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
  f.Feed(Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f));
  EXPECT_EQ(f.Frame().position, (Vec2{108, 192}));
  f.Feed(Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f));
  f.Feed(Motion(700, 700));  // the mouse does not steal a finger's pointer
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
  f.Feed(Key(SDL_KEYUP, SDLK_ESCAPE));
  EXPECT_FALSE(f.Frame().backPressed);
  f.Feed(Key(SDL_KEYDOWN, SDLK_AC_BACK));
  EXPECT_TRUE(f.Frame().backPressed);
}

TEST(SdlInputTranslator, KeyTapLandsWhereTheMouseIsAndReleaseAllEndsAHold) {
  Fixture f;
  f.Feed(Motion(100, 200));
  f.Feed(Key(SDL_KEYDOWN, SDLK_SPACE));
  const InputState& down = f.Frame();
  EXPECT_TRUE(down.pointerDown);
  EXPECT_EQ(down.position, (Vec2{100, 200}));

  f.translator.ReleaseAll(f.input);
  EXPECT_FALSE(f.translator.pointerHeld());
  EXPECT_TRUE(f.Frame().pointerUp);
  f.Feed(Key(SDL_KEYUP, SDLK_SPACE));  // its real release, arriving later, is no second one
  f.translator.ReleaseAll(f.input);
  EXPECT_FALSE(f.Frame().pointerUp);
}

}  // namespace
