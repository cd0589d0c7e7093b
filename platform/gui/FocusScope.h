#pragma once
// Keyboard and game-controller focus over the buttons of a screen, with a visible ring.
//
// A screen or pop-up that can be worked without a pointer says so by carrying a FocusScope on
// its root object, and that is all it needs:
//
//   auto* focus = popUp->AddComponent<engine::FocusScope>();
//   focus->firstFocus = noButton;   // has the focus when the scope comes up
//   focus->cancel = noButton;       // what Escape, B and the back key press here (optional)
//   focus->ring = content.Sprite("focus_ring");
//
// The rules, the same for every screen:
//   - In charge is the active scope that became active last: a pop-up opened over a screen
//     takes the focus, and when it goes the scope under it has it again, on the button it had;
//     a click (pointer, keys or the driver) gives its scope's focus to the button clicked, so
//     the focus comes back to the control that opened the pop-up.
//   - Its buttons are the active, interactable buttons under its object that do not lie under
//     another scope of their own.
//   - Up, Down, Left and Right (arrows, the d-pad) move to the nearest button that way on
//     screen; Next and Previous (Tab, Shift+Tab) walk the buttons in tree order, round.
//   - Submit (Space, Enter, A) presses the focused button, as a click would; Cancel (Escape, B,
//     the back key) presses `cancel` when it is set. Both are taken from the frame's input
//     before any component runs, so the game never also acts on them. Without `cancel`, Cancel
//     reaches the game (the home screen asks whether to leave). With no scope in charge no
//     action is taken: in play Space throws.
//   - The ring shows once a key or a controller was used and hides at a mouse or touch press;
//     a move while it is hidden only shows it where the focus is.
//   - A screen that comes up on its own during play (a lost round's offer, the game-over screen,
//     a full-screen ad) sets `settleSeconds`: it takes no press until it has been up that long
//     with no press coming in, so throws still being tapped or mashed on Space do not press its
//     buttons. Until then it is in charge but takes every key and controller action for nothing,
//     its buttons do not click, and it has no focus and no ring.
//
// The scopes' keys are handled by one input hook (Engine::AddInputHook) that is in place while
// any scope is enabled; the ring is drawn over every canvas by Canvas::DrawAll.

#include "platform/base/Math.h"
#include "platform/engine/Object.h"
#include "platform/gui/Button.h"
#include "platform/gui/UiBehaviour.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"

namespace engine {

class FocusScope : public UiBehaviour {
 public:
  Role uiRole() const override { return Role::Focus; }

  // --- settings, filled in when the screen is built ---
  Handle<Button> firstFocus;  // empty: the first of its buttons
  Handle<Button> cancel;      // empty: Cancel is left to the game
  // White, drawn in nine parts (a third of it each way kept); without one a plain frame.
  const Sprite* ring = nullptr;
  // Cyan, a colour no button, tile or outline of the game has, so the ring never reads as a
  // selection.
  Color ringColor{0.25f, 0.92f, 1.0f, 1.0f};
  float ringMargin = 16.0f;  // canvas units outside the button
  float ringCorner = 44.0f;  // canvas units of each corner part
  float settleSeconds = 0.0f;  // real seconds without a press before it takes one (0: at once)

  // The button with the focus in this scope (empty before the scope was first in charge).
  Button* focused() const { return focused_.Get(); }
  // Gives the focus to `button` (one of this scope's buttons).
  void Focus(Button* button) { focused_ = button; }
  // Up, but not taking presses yet (see settleSeconds).
  bool Settling() const { return settleLeft_ > 0.0f; }

  // The scope in charge, or null.
  static FocusScope* Current();
  // The button with the focus in the scope in charge (its first focus until keys moved it);
  // null when no scope is in charge or it has no button that can be pressed.
  static Button* Focused();
  // Whether the ring is shown (a key or a controller was used since the last press).
  static bool RingVisible();
  // Draws the ring around the focused button of the scope in charge, if it shows.
  static void DrawRing(RenderDevice& device);

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class FocusNavigator;
  Handle<Button> focused_;
  float settleLeft_ = 0.0f;
};

}  // namespace engine
