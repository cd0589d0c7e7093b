// Where the play field goes: the target as near its preferred place as the header and the
// waiting knife allow, the field drawn smaller when there is no room; and, in the real game at
// the common cut-outs, nothing stuck on the rim ever covers the stage title or a stage dot.

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "field/PlayFieldFixture.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedScreen.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "scenes/PlayFieldFit.h"
#include "support/UiBounds.h"

namespace {

using engine::RectF;
using engine::Vec2;

// Pixels from the top of a `room` screen to a world height, with the camera's half height `s`.
float PixelsDown(const PlayFieldRoom& room, float s, float worldY) {
  return room.screenSize.y * 0.5f - worldY * room.screenSize.y / (2.0f * s);
}

TEST(FitPlayField, TheTargetStaysBetweenTheHeaderAndTheWaitingKnife) {
  struct Case {
    const char* why;
    float headerBottom;
    float preferredY;
    float screenHeight;
    bool zooms;
    float targetY;  // where it stands; NAN: only the room is checked
  };
  const Case cases[] = {
      {"room to spare: the preferred place", 100.0f, 0.6f, 1920.0f, false, 0.6f},
      {"a low header pushes the target down from a high place", 325.0f, 1.6f, 1920.0f, false, NAN},
      {"a place under the waiting knife is lifted", 100.0f, -4.0f, 1920.0f, false, NAN},
      {"an 80 px notch leaves too little room", 405.0f, 0.4f, 1920.0f, true, NAN},
      {"a 200 px notch, smaller still", 525.0f, 0.4f, 1920.0f, true, NAN},
      {"a taller screen has room under the 80 px notch's header", 405.0f, 0.4f, 2400.0f, false, NAN},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    PlayFieldRoom room;
    room.screenSize = {1080.0f, c.screenHeight};
    room.headerBottom = c.headerBottom;
    room.gap = 20.0f;
    room.reach = 2.8f;
    room.preferredTarget = {0.25f, c.preferredY};
    room.knifeTipAboveBottom = 2.35f;
    const PlayFieldFit fit = FitPlayField(room);
    EXPECT_EQ(fit.orthographicSize > 5.0f, c.zooms) << fit.orthographicSize;
    EXPECT_FLOAT_EQ(fit.targetPosition.x, 0.25f);
    if (!std::isnan(c.targetY)) {
      EXPECT_FLOAT_EQ(fit.targetPosition.y, c.targetY);
    }
    const float s = fit.orthographicSize;
    const float reachTop = PixelsDown(room, s, fit.targetPosition.y + room.reach);
    const float reachBottom = PixelsDown(room, s, fit.targetPosition.y - room.reach);
    const float knifeTip = PixelsDown(room, s, -s + room.knifeTipAboveBottom);
    EXPECT_GE(reachTop, c.headerBottom + room.gap - 0.01f) << "under the header";
    EXPECT_LE(reachBottom, knifeTip - room.gap + 0.01f) << "over the waiting knife";
    if (c.zooms) {
      // Exactly as much smaller as it takes: the reach touches both limits.
      EXPECT_NEAR(reachTop, c.headerBottom + room.gap, 0.05f);
      EXPECT_NEAR(reachBottom, knifeTip - room.gap, 0.05f);
    }
  }
}

TEST(FitPlayField, AHeaderAsTallAsTheScreenZoomsOutAtMostSoFar) {
  PlayFieldRoom room;
  room.headerBottom = 2000.0f;
  EXPECT_FLOAT_EQ(FitPlayField(room).orthographicSize, 5.0f * kMaxZoomOut);
}

// --- in the game ---

struct SafeAreaCase {
  const char* name;
  engine::PixelRect area;  // origin bottom left, on the 1080 x 1920 screen
};

const SafeAreaCase kSafeAreas[] = {
    {"NoNotch", {0, 0, 1080, 1920}},
    {"Notch80", {0, 0, 1080, 1840}},
    {"Notch200", {0, 0, 1080, 1720}},
    {"GestureBar", {0, 100, 1080, 1820}},
    {"Notch200AndGestureBar", {0, 100, 1080, 1620}},
};

// The four corners of a sprite as drawn, in screen pixels.
std::array<Vec2, 4> Corners(const engine::SpriteRenderer& sprite) {
  engine::SpriteRenderer::Placement p;
  EXPECT_TRUE(sprite.Place(*engine::Camera::main(), p));
  const Vec2 pivot{p.dst.x + p.pivot.x, p.dst.y + p.pivot.y};
  const float a = p.angle * engine::kDegToRad;  // clockwise on screen, y down
  const float c = std::cos(a), s = std::sin(a);
  std::array<Vec2, 4> out;
  const Vec2 local[4] = {{p.dst.x, p.dst.y},
                         {p.dst.x + p.dst.w, p.dst.y},
                         {p.dst.x + p.dst.w, p.dst.y + p.dst.h},
                         {p.dst.x, p.dst.y + p.dst.h}};
  for (int i = 0; i < 4; ++i) {
    const Vec2 d = local[i] - pivot;
    out[i] = pivot + Vec2{d.x * c - d.y * s, d.x * s + d.y * c};
  }
  return out;
}

// Whether a turned rectangle (its four corners in order) and an upright one share any area:
// separated along none of the four edge directions.
bool Meet(const std::array<Vec2, 4>& quad, RectF r) {
  const std::array<Vec2, 4> box{Vec2{r.x, r.y}, Vec2{r.x + r.w, r.y}, Vec2{r.x + r.w, r.y + r.h}, Vec2{r.x, r.y + r.h}};
  const Vec2 axes[4] = {{1.0f, 0.0f}, {0.0f, 1.0f}, quad[1] - quad[0], quad[3] - quad[0]};
  for (const Vec2& axis : axes) {
    float a0 = 1e30f, a1 = -1e30f, b0 = 1e30f, b1 = -1e30f;
    for (const Vec2& p : quad)
      a0 = std::min(a0, p.x * axis.x + p.y * axis.y), a1 = std::max(a1, p.x * axis.x + p.y * axis.y);
    for (const Vec2& p : box)
      b0 = std::min(b0, p.x * axis.x + p.y * axis.y), b1 = std::max(b1, p.x * axis.x + p.y * axis.y);
    if (a1 <= b0 || b1 <= a0) return false;
  }
  return true;
}

TEST(StuckKnifeGeometry, MeetTellsATurnedRectangleFromAnUprightOne) {
  const RectF r{100.0f, 100.0f, 100.0f, 50.0f};
  const std::array<Vec2, 4> across{Vec2{90, 120}, Vec2{210, 120}, Vec2{210, 130}, Vec2{90, 130}};
  const std::array<Vec2, 4> above{Vec2{90, 60}, Vec2{210, 60}, Vec2{210, 99}, Vec2{90, 99}};
  // A diamond whose upright bounds overlap the rectangle's corner, while its edge passes by it.
  const std::array<Vec2, 4> diamond{Vec2{90, 69}, Vec2{109, 88}, Vec2{90, 107}, Vec2{71, 88}};
  EXPECT_TRUE(Meet(across, r));
  EXPECT_FALSE(Meet(above, r));
  EXPECT_FALSE(Meet(diamond, r));
}

class StuckKnivesClearTheHeader : public testing_support::PlayFieldTest,
                                  public ::testing::WithParamInterface<SafeAreaCase> {
 protected:
  StuckKnivesClearTheHeader() { eng().devices().screen->SetSafeAreaOverride(GetParam().area); }

  // The stage title and every stage dot, where they are drawn now.
  std::vector<testing_support::ShownElement> Header() {
    std::vector<testing_support::ShownElement> header;
    for (const testing_support::ShownElement& e : testing_support::ShownElements()) {
      const bool dot = e.path.find("/PaggingImgPage") != std::string::npos;
      if (dot || e.object->name() == "stateTxt") header.push_back(e);
    }
    return header;
  }

  // Turns the target through the top half and fails where `sprite` meets the header.
  void ExpectClearAsItTurns(const engine::SpriteRenderer& sprite, float upAt, const std::string& what) {
    const std::vector<testing_support::ShownElement> header = Header();
    ASSERT_GE(header.size(), 2u) << "the title and the dots are shown";
    for (float turn = -75.0f; turn <= 75.0f; turn += 2.5f) {
      Target()->transform().SetEulerAngles({0.0f, 0.0f, upAt + turn});
      const std::array<Vec2, 4> quad = Corners(sprite);
      for (const testing_support::ShownElement& e : header)
        EXPECT_FALSE(Meet(quad, e.bounds)) << what << " turned " << turn << " degrees from the top covers " << e.path
                                           << " " << testing_support::Describe(e.bounds);
    }
  }
};

TEST_P(StuckKnivesClearTheHeader, AKnifeAtTheTopOfTheRimCoversNeitherTheTitleNorADot) {
  ReachPlay();
  DynamicKnifeController* knife = Knife();
  ASSERT_NE(knife, nullptr);
  ThrowAndLand(knife);
  ASSERT_EQ(knife->transform().parent(), &Target()->transform()) << "the knife stuck";
  auto* sprite = knife->gameObject().GetComponent<engine::SpriteRenderer>();
  // A thrown knife sticks at the bottom of the rim: half a turn brings it to the top. Every
  // knife of the collection, as any may be the one chosen.
  const float stuckAt = Target()->transform().rotationZ();
  for (const KnifeEntrySettings& entry : Content().knives) {
    sprite->sprite = Content().Sprite(entry.sprite);
    ExpectClearAsItTurns(*sprite, stuckAt + 180.0f, "the thrown " + entry.sprite);
  }

  // What a stage puts on the rim stands at the top with the target unturned.
  Target()->transform().SetEulerAngles({0.0f, 0.0f, 0.0f});
  const float r = Target()->circleCollider()->radius();
  const Vec2 top = TargetCentre() + Vec2{0.0f, r};
  for (engine::GameObject* original :
       {Game()->staticKnifePrefab.Get(), Game()->obstaclePrefab.Get(), Game()->coinPrefab.Get()}) {
    ASSERT_NE(original, nullptr);
    engine::GameObject* copy = engine::Instantiate(*original, {top.x, top.y, 0.0f}, 0.0f);
    copy->transform().SetParent(&Target()->transform(), true);
    copy->SetActive(true);
    ExpectClearAsItTurns(*copy->GetComponent<engine::SpriteRenderer>(), 0.0f, "a placed " + original->name());
  }
}

INSTANTIATE_TEST_SUITE_P(SafeAreas, StuckKnivesClearTheHeader, ::testing::ValuesIn(kSafeAreas),
                         [](const ::testing::TestParamInfo<SafeAreaCase>& param) { return param.param.name; });

}  // namespace
