// DEPENDENCIES: SDL2 events only (no video needed, so tests can feed it made-up events).
// LIMITATIONS: one pointer: a second finger, the right button or a second source pressed while one holds adds nothing.
#pragma once
//
// Turns SDL's input events into the engine's input events for the frame loop. The left mouse
// button and a touch press the game's one pointer: it goes down when the first of them goes
// down and up when the last of them is let go. Keys and controller buttons are actions
// (InputAction) and never touch the pointer, so Space throws wherever the mouse is and never
// clicks a button under it: Enter submits; the back key cancels; arrows and the d-pad move; Tab
// and Shift+Tab go to the next and previous; the controller's Back pauses; the keys and
// buttons of throwing, pausing and going back are the input's bindings (InputBindings: Space,
// Pause and Escape, A, Start and B unless the player moved them). While the game listens for a
// new binding, every key and button comes by its name instead (InputState::listenForKey). Arrows and Tab repeat while held (the keyboard's own repeat); the others
// act once per press. Either analog stick moves the focus as the d-pad does: pushed past
// kStickPress in a direction (the axis pushed furthest), it counts as that d-pad button until
// it comes back inside kStickRelease, so a stick resting near the edge does not flicker. A
// held d-pad button or stick moves again after kRepeatDelay seconds and then every
// kRepeatInterval (Repeat, called each frame with the frame's time). The mouse wheel is passed
// on in notches.
//
// Positions are pixels of the layout screen, origin top left, y down: the convention of
// Input::PointerPosition and Camera::ScreenToWorldPoint. SDL gives mouse positions in the
// window's points and touches as 0..1 across the window; a PointerMapping takes both to the
// layout the render device draws (PointerMapping::Identity for positions that are layout
// pixels already). Presses in the bars around the picture are presses too, at positions outside
// the screen.

#include <SDL.h>
#include <cstdint>
#include <string>

#include "platform/base/Math.h"
#include "platform/engine/Input.h"

namespace engine {

// Where the window's positions land on the layout: layout = (points * pixelsPerPoint - offset) /
// scale, a touch's 0..1 position being first taken across the window's points.
struct PointerMapping {
  Vec2 windowPoints{1.0f, 1.0f};    // the window's size in points
  Vec2 pixelsPerPoint{1.0f, 1.0f};  // real pixels per point (2 on a high-density display)
  Vec2 offset{};                    // real pixels from the window's top left to the picture
  float scale = 1.0f;               // real pixels per layout pixel

  Vec2 FromPoints(Vec2 p) const {
    return {(p.x * pixelsPerPoint.x - offset.x) / scale, (p.y * pixelsPerPoint.y - offset.y) / scale};
  }
  Vec2 FromTouch(Vec2 n) const { return FromPoints({n.x * windowPoints.x, n.y * windowPoints.y}); }
  // Mouse positions taken as they are; touches across a screen of `size` layout pixels.
  static PointerMapping Identity(Vec2 size) { return {size, {1.0f, 1.0f}, {}, 1.0f}; }
};

// SDL's name of a key as the bindings name it: lower case, '-' for a space ("left-shift").
std::string KeyName(SDL_Keycode key);

class SdlInputTranslator {
 public:
  static constexpr Sint16 kStickPress = 16000;  // about half way out
  static constexpr Sint16 kStickRelease = 10000;
  static constexpr float kRepeatDelay = 0.4f;
  static constexpr float kRepeatInterval = 0.12f;

  // Queues what `event` means for the pointer or the back key into `input`. Returns true when
  // the event was input this translator handles (even if it changed nothing, such as a key
  // repeat), false for events it does not look at.
  bool Translate(const SDL_Event& event, const PointerMapping& map, InputState& input);

  // Lets go of every held source at the last position, queueing a PointerUp if the pointer was
  // down: when focus leaves the window its releases never arrive.
  void ReleaseAll(InputState& input);

  // Lets go of the held controller directions: when the controller goes, or focus leaves.
  void ReleaseController();

  // Counts `seconds` off the held direction of each stick and the d-pad; queues the move again
  // when its repeat is due (at most once a call, so a long frame does not burst).
  void Repeat(float seconds, InputState& input);

  bool pointerHeld() const { return held_ != 0; }

 private:
  // A direction held on the d-pad or a stick, and the time until it moves the focus again.
  struct HeldDirection {
    bool held = false;
    InputAction action = InputAction::Up;
    float wait = 0.0f;
  };
  static void Hold(HeldDirection& direction, bool held, InputAction action, InputState& input);
  void StickMoved(int stick, InputState& input);

  enum Source : std::uint8_t { kMouse = 1, kFinger = 8 };
  void Press(Source source, Vec2 position, InputState& input, InputDevice device);
  void Release(Source source, Vec2 position, InputState& input);
  void Move(Vec2 position, InputState& input);

  std::uint8_t held_ = 0;
  SDL_FingerID finger_ = 0;  // the finger that holds the pointer, while kFinger is held
  Vec2 last_{};
  HeldDirection pad_;
  HeldDirection sticks_[2];  // left, right
  Sint16 axes_[2][2] = {};   // x, y of each stick
};

}  // namespace engine
