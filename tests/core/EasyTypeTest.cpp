/*
 * Checks the easing curves by passing a curve and a progress value t to EasyType::MatchedLerpType
 * and comparing the number that comes back. One test pins both ends of the curves numbered 0 to
 * 12; the other pins single points, including t outside 0 to 1 and numbers that name no curve. No
 * state is shared, so the order of the calls does not matter.
 */
#include <gtest/gtest.h>

#include "core/EasyType.h"

namespace {

TEST(EasyType, EveryCurveRunsFromZeroToOne) {
  // The curves are reached by number, so a curve added after 12 needs this bound raised, and the
  // "value 13" case below changed.
  for (int v = 0; v <= 12; ++v) {
    SCOPED_TRACE(v);
    EXPECT_FLOAT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(v), 0.0f), 0.0f);
    EXPECT_FLOAT_EQ(EasyType::MatchedLerpType(static_cast<LerpType>(v), 1.0f), 1.0f);
  }
}

TEST(EasyType, KnownValues) {
  struct Case {
    const char* name;
    LerpType type;
    float t;
    float expected;
  };
  // The expected values are worked out by hand. EaseOutQuad at 1.05 is 1 - (-0.05)^2 = 0.9975,
  // while the cubic's odd power keeps the sign and gives 1 + 0.000125.
  const Case cases[] = {
      // The in-out curves take their second formula at exactly 0.5.
      {"EaseInOutQuad at half", LerpType::EaseInOutQuad, 0.5f, 0.5f},
      {"EaseInOutCubic at half", LerpType::EaseInOutCubic, 0.5f, 0.5f},
      {"EaseInOutQuart at half", LerpType::EaseInOutQuart, 0.5f, 0.5f},
      {"EaseInOutQuint at half", LerpType::EaseInOutQuint, 0.5f, 0.5f},
      // Past the end a curve may come back below 1 or go above it: nothing is clamped.
      {"EaseOutQuad past end", LerpType::EaseOutQuad, 1.05f, 0.9975f},
      {"EaseOutCubic past end", LerpType::EaseOutCubic, 1.05f, 1.000125f},
      {"EaseInQuad before start", LerpType::EaseInQuad, -0.5f, 0.25f},
      {"EaseInCubic quarter", LerpType::EaseInCubic, 0.25f, 0.015625f},
      {"EaseOutQuart quarter", LerpType::EaseOutQuart, 0.25f, 0.68359375f},
      {"EaseInOutCubic first half", LerpType::EaseInOutCubic, 0.25f, 0.0625f},
      {"EaseInOutQuart second half", LerpType::EaseInOutQuart, 0.75f, 0.96875f},
      {"EaseInOutQuint second half", LerpType::EaseInOutQuint, 0.75f, 0.984375f},
      {"EaseOutQuint quarter", LerpType::EaseOutQuint, 0.25f, 0.76269531f},
      // Values outside the named curves give t unchanged.
      {"value 13", static_cast<LerpType>(13), 0.3f, 0.3f},
      {"value -1", static_cast<LerpType>(-1), 0.3f, 0.3f},
      {"Liner", LerpType::Liner, 0.3f, 0.3f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The tolerance is far smaller than 0.000125, so a result clamped to 1 would fail the
    // EaseOutCubic case.
    EXPECT_NEAR(EasyType::MatchedLerpType(c.type, c.t), c.expected, 1e-6f);
  }
}

}  // namespace
