/*
 * Runs the sign-in component against a recording analytics service and checks what reaches it. The
 * fixture hands the recorder to the engine before any component exists, and the first frame then
 * makes the component check the service's status. An available service gets collection switched on
 * and one user property; an unavailable one gets an error line in the log and nothing else. Level
 * results are sent afterwards through a static call.
 */
#include <gtest/gtest.h>

#include "platform/analytics/recording/RecordingAnalytics.h"
#include "platform/engine/GameObject.h"
#include "services/Authentication.h"
#include "support/EngineFixture.h"

namespace {

class AuthenticationTest : public testing_support::EngineFixture {
 protected:
  AuthenticationTest() {
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // The pointer is taken before the move, since the engine owns the recorder from then on. It
    // must not be used after the engine is gone.
    analytics = recording.get();
    eng().SetAnalytics(std::move(recording));
  }
  Authentication* Start() {
    auto* a = engine::GameObject::Create("Authentication")->AddComponent<Authentication>();
    Frames(1);
    return a;
  }
  engine::RecordingAnalytics* analytics;
};

TEST_F(AuthenticationTest, StartEnablesCollectionWithTheSignUpProperty) {
  Start();
  EXPECT_TRUE(analytics->collecting);
  ASSERT_EQ(analytics->userProperties.size(), 1u);
  EXPECT_EQ(analytics->userProperties[0].first, "sign_up_method");
  EXPECT_TRUE(Logged("Enabling data collection."));
  EXPECT_NE(Authentication::instance(), nullptr);
}

TEST_F(AuthenticationTest, UnavailableServiceLogsAnErrorAndSetsNothing) {
  // Has to come before the start, whose first frame reads the status.
  analytics->status = engine::AnalyticsDependencyStatus::UnavailableMissing;
  Start();
  EXPECT_FALSE(analytics->collecting);
  EXPECT_TRUE(analytics->userProperties.empty());
  EXPECT_TRUE(Logged("Could not resolve all analytics dependencies: UnavailableMissing"));
}

TEST_F(AuthenticationTest, LevelSuccessSendsItsFourParametersInOrder) {
  Start()->SetScreen("Level Complete 3");
  EXPECT_TRUE(analytics->events.empty()) << "a screen name sends nothing";
  Authentication::LogLevelSuccess("ImpossibleLevelCompleteEvent 3", 1, 1, true);
  // Differs from the first call only in the hint flag, which must arrive as the integer 1 for true
  // and 0 for false.
  Authentication::LogLevelSuccess("ImpossibleLevelCompleteEvent 3", 1, 1, false);
  ASSERT_EQ(analytics->events.size(), 2u);
  const auto& p = analytics->events[0].parameters;
  EXPECT_EQ(analytics->events[0].name, "level_success");
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(p[0].name, "level_name");
  EXPECT_EQ(std::get<std::string>(p[0].value), "ImpossibleLevelCompleteEvent 3");
  EXPECT_EQ(p[1].name, "number_of_attempts");
  EXPECT_EQ(std::get<std::int64_t>(p[1].value), 1);
  EXPECT_EQ(p[2].name, "elapsed_time_sec");
  EXPECT_EQ(p[3].name, "hint_used");
  EXPECT_EQ(std::get<std::int64_t>(p[3].value), 1);
  EXPECT_EQ(std::get<std::int64_t>(analytics->events[1].parameters[3].value), 0);
}

}  // namespace
