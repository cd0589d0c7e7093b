// The daily gift timer on a simulated clock: due times, the label's parts, zones, daylight
// saving, unreadable stored values and the gift's size.

#include <gtest/gtest.h>
#include <set>

#include "economy/DailyRewardManager.h"
#include "platform/device/Clock.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "support/EngineFixture.h"

namespace {

using engine::kTicksPerSecond;
using engine::PlayerPrefs;
using knifeByTolvrin::DailyRewardManager;
using knifeByTolvrin::SplitSpan;

constexpr std::int64_t kHour = 3600 * kTicksPerSecond;

class DailyReward : public testing_support::EngineFixture {
 protected:
  DailyReward() {
    manager = engine::GameObject::Create("DailyRewardManager")->AddComponent<DailyRewardManager>();
    Frames(1);
  }
  engine::SimulatedClock& clock() { return *eng().devices().simulated.clock; }
  std::string Label() {
    const auto parts = SplitSpan(manager->TimeUntilNextReward());
    return std::to_string(parts.hours) + ":" + std::to_string(parts.minutes) + ":" + std::to_string(parts.seconds);
  }
  DailyRewardManager* manager = nullptr;
};

TEST_F(DailyReward, WithoutAStoredValueTheGiftIsDue) {
  EXPECT_TRUE(manager->CanRewardNow());
  EXPECT_LE(manager->TimeUntilNextReward(), 0);
}

TEST_F(DailyReward, CollectingStartsATwoHourWaitThatEndsExactlyOnTime) {
  manager->ResetNextRewardTime();
  EXPECT_EQ(manager->TimeUntilNextReward(), 2 * kHour);
  EXPECT_FALSE(manager->CanRewardNow());
  clock().AdvanceSeconds(0.001);
  EXPECT_EQ(Label(), "1:59:59");
  clock().AdvanceSeconds(2 * 3600 - 0.001);
  EXPECT_EQ(manager->TimeUntilNextReward(), 0);
  EXPECT_TRUE(manager->CanRewardNow());  // zero counts as due
}

TEST_F(DailyReward, WholeDaysAreDroppedFromTheLabel) {
  manager->rewardHours = 25;
  manager->ResetNextRewardTime();
  EXPECT_EQ(Label(), "1:0:0");
  manager->rewardHours = 0;
  manager->rewardMinutes = 65;
  manager->rewardSeconds = 9;
  manager->ResetNextRewardTime();
  EXPECT_EQ(Label(), "1:5:9");
}

TEST_F(DailyReward, StoredTextIsALocalTimeKeptAsItsUtcMoment) {
  clock().SetTimeZone("CET-1");
  manager->ResetNextRewardTime();
  const std::string text = PlayerPrefs::GetString(DailyRewardManager::NextRewardTimePPK);
  ASSERT_EQ(text.size(), 20u);  // a minus sign and 19 digits
  EXPECT_EQ(text[0], '-');
  const auto bits = static_cast<std::uint64_t>(std::stoll(text));
  EXPECT_EQ(bits >> 62, 2u);  // kind: local
  EXPECT_EQ(static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 62) - 1)), clock().UtcNowTicks() + 2 * kHour);
}

TEST_F(DailyReward, AnotherZoneShiftsTheDueTimeButNotTheWait) {
  clock().SetTimeZone("UTC0");
  manager->ResetNextRewardTime();
  const std::int64_t dueHere = manager->GetNextRewardTime().ticks;
  clock().SetTimeZone("JST-9");
  EXPECT_EQ(manager->GetNextRewardTime().ticks, dueHere + 9 * kHour);
  EXPECT_EQ(manager->TimeUntilNextReward(), 2 * kHour);
}

TEST_F(DailyReward, ADaylightSavingChangeInTheWaitJumpsTheShownWait) {
  // Both ends are local clock readings: the wait shown at the start is the period, and the
  // change of offset moves the shown wait by its size when it happens.
  clock().SetTimeZone("CET-1CEST,M3.5.0,M10.5.0/3");
  clock().JumpToLocal("2027-03-28T01:30:00");  // clocks go forward from 02:00 to 03:00
  manager->ResetNextRewardTime();
  EXPECT_EQ(manager->TimeUntilNextReward(), 2 * kHour);
  clock().AdvanceSeconds(29 * 60);  // 01:59
  EXPECT_EQ(Label(), "1:31:0");
  clock().AdvanceSeconds(2 * 60);  // 03:01
  EXPECT_EQ(Label(), "0:29:0");
  clock().AdvanceSeconds(29 * 60);
  EXPECT_TRUE(manager->CanRewardNow());  // due after one real hour

  clock().JumpToLocal("2027-10-31T01:30:00");  // and back from 03:00 to 02:00
  manager->ResetNextRewardTime();
  clock().AdvanceSeconds(2 * 3600);
  EXPECT_EQ(Label(), "1:0:0");  // three real hours in all
}

TEST_F(DailyReward, AnUnreadableStoredValueCountsAsDueIsReportedOnceAndIsOverwritten) {
  const char* bad[] = {"abc", "12x", "99999999999999999999",
                       "-6067993060854775808" /* local, the first moment after 9999 */};
  for (const char* text : bad) {
    logs.clear();
    PlayerPrefs::SetString(DailyRewardManager::NextRewardTimePPK, text);
    EXPECT_TRUE(manager->CanRewardNow()) << text;
    EXPECT_TRUE(manager->CanRewardNow()) << text;
    ASSERT_EQ(logs.size(), 1u) << text;
    EXPECT_NE(logs[0].find(DailyRewardManager::NextRewardTimePPK), std::string::npos);
    EXPECT_NE(logs[0].find(std::string("\"") + text + "\""), std::string::npos) << logs[0];
  }
  manager->ResetNextRewardTime();
  EXPECT_FALSE(manager->CanRewardNow());
}

TEST_F(DailyReward, AGiftCollectedAtTheEndOfTheCalendarIsTheLast) {
  // In each zone the latest hour the clock can show: the wait is cut to what is left of the
  // year 9999, the stored value reads back, and once the clock stands at the calendar's end no
  // gift is due again (else every press would pay).
  struct Case {
    const char* zone;
    const char* localNow;
  };
  const Case cases[] = {
      {"UTC0", "9999-12-31T23:00:00"},
      {"JST-9", "9999-12-31T23:00:00"},
      {"EST5", "9999-12-31T18:00:00"},  // 23:00 UTC
      {"CET-1CEST,M3.5.0,M10.5.0/3", "9999-12-31T23:00:00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.zone);
    logs.clear();
    clock().SetTimeZone(c.zone);
    clock().JumpToLocal(c.localNow);
    manager->ResetNextRewardTime();
    const char* error = "";
    EXPECT_TRUE(DailyRewardManager::Unpack(PlayerPrefs::GetString(DailyRewardManager::NextRewardTimePPK), error))
        << error;
    EXPECT_FALSE(manager->CanRewardNow());
    EXPECT_EQ(manager->TimeUntilNextReward(), kHour - 1);
    EXPECT_EQ(Label(), "0:59:59");
    EXPECT_TRUE(logs.empty()) << logs[0];
    // The clock at the due time, the calendar's last moment (where a running clock stops).
    clock().AdvanceSeconds(static_cast<double>(manager->TimeUntilNextReward()) / engine::kTicksPerSecond);
    EXPECT_EQ(manager->TimeUntilNextReward(), 0);
    EXPECT_FALSE(manager->CanRewardNow());
    logs.clear();
  }
}

TEST_F(DailyReward, ALongUnreadableValueIsQuotedShortOnOneLine) {
  PlayerPrefs::SetString(DailyRewardManager::NextRewardTimePPK, "12\n" + std::string(5000, '9'));
  EXPECT_TRUE(manager->CanRewardNow());
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("\"12\\n" + std::string(77, '9') + "\"..."), std::string::npos) << logs[0];
  EXPECT_LT(logs[0].size(), 200u) << logs[0];
}

TEST_F(DailyReward, GiftsAreMultiplesOfFive) {
  manager->minRewardValue = manager->maxRewardValue = 53;
  EXPECT_EQ(manager->GetRandomReward(), 50);
  manager->minRewardValue = 50;
  manager->maxRewardValue = 100;
  std::set<int> seen;
  for (int i = 0; i < 3000; ++i) seen.insert(manager->GetRandomReward());
  EXPECT_EQ(seen, (std::set<int>{50, 55, 60, 65, 70, 75, 80, 85, 90, 95, 100}));
}

}  // namespace
