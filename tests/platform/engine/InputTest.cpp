// The per-frame pointer state built from queued backend events, and the keys that send the
// bound actions.

#include <gtest/gtest.h>
#include <optional>

#include "platform/engine/Input.h"

namespace {

using Kind = engine::InputEvent::Kind;

// A tap may begin and end between two polls. BeginFrame takes the press first and leaves the
// release, with its own position, for the next frame, so game code sees both.
TEST(InputState, PressAndReleaseInOnePollAreSeenInTwoFrames) {
  engine::InputState input;
  input.Queue({Kind::PointerDown, {10, 20}});
  input.Queue({Kind::PointerUp, {12, 22}});
  input.BeginFrame();
  EXPECT_TRUE(input.pointerDown);
  EXPECT_FALSE(input.pointerUp);
  EXPECT_TRUE(input.pointerHeld);
  EXPECT_EQ(input.position, (engine::Vec2{10, 20}));
  input.BeginFrame();
  EXPECT_FALSE(input.pointerDown);
  EXPECT_TRUE(input.pointerUp);
  EXPECT_FALSE(input.pointerHeld);
  EXPECT_EQ(input.position, (engine::Vec2{12, 22}));
  // With nothing queued, BeginFrame still has to clear the flag of the frame before.
  input.BeginFrame();
  EXPECT_FALSE(input.pointerUp);
}

TEST(InputState, BackIsOneFrameOnly) {
  engine::InputState input;
  input.Queue({Kind::Back, {}});
  input.BeginFrame();
  EXPECT_TRUE(input.backPressed);
  input.BeginFrame();
  EXPECT_FALSE(input.backPressed);
}

}  // namespace

namespace {

// A moved key sends its action and the old one nothing; the fixed keys keep theirs whatever is
// bound; while the game listens, a key comes by its name and sends nothing.
TEST(InputState, KeysSendTheirBoundActionAndComeByNameWhileListened) {
  engine::InputState input;
  input.bindings.keys[static_cast<std::size_t>(engine::BoundAction::Throw)] = "x";
  input.bindings.buttons[static_cast<std::size_t>(engine::BoundAction::Back)] = "y";
  const struct {
    engine::InputDevice device;
    const char* name;
    std::optional<engine::InputAction> action;
  } cases[] = {
      {engine::InputDevice::Keyboard, "x", engine::InputAction::Submit},
      {engine::InputDevice::Keyboard, "space", std::nullopt},
      {engine::InputDevice::Keyboard, "return", engine::InputAction::Submit},
      {engine::InputDevice::Keyboard, "escape", engine::InputAction::Cancel},
      {engine::InputDevice::Keyboard, "tab", engine::InputAction::Next},
      {engine::InputDevice::Controller, "y", engine::InputAction::Cancel},
      {engine::InputDevice::Controller, "b", std::nullopt},
      {engine::InputDevice::Controller, "x", std::nullopt},  // a key's name is no button's binding
      {engine::InputDevice::Controller, "back", engine::InputAction::Pause},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(input.QueueKey(c.device, c.name), c.action.has_value()) << c.name;
    input.BeginFrame();
    for (std::size_t a = 0; a < engine::kInputActionCount; ++a) {
      const auto action = static_cast<engine::InputAction>(a);
      EXPECT_EQ(input.ActionDown(action), c.action == action) << c.name << " action " << a;
    }
  }

  input.listenForKey = true;
  input.QueueKey(engine::InputDevice::Keyboard, "x");
  input.QueueKey(engine::InputDevice::Keyboard, "left-shift");
  input.BeginFrame();
  EXPECT_FALSE(input.ActionDown(engine::InputAction::Submit));
  EXPECT_EQ(input.capturedKey, "x");  // the first of the frame
  input.BeginFrame();
  EXPECT_EQ(input.capturedKey, "");
}

}  // namespace
