// The per-frame pointer state built from queued backend events.

#include <gtest/gtest.h>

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
