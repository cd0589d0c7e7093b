/*
 * Sends the game's analytics through one small helper, Send, which passes an event name and its
 * parameters to the analytics service. Starting the component registers it as the current instance
 * and asks the service to check its dependencies; only an available result turns collection on and
 * sets the sign-up property. The logging methods do not look at that result, and the static ones
 * need no component at all.
 */
#include "services/Authentication.h"

#include <vector>

#include "platform/analytics/Analytics.h"
#include "platform/base/Log.h"
#include "platform/engine/Services.h"

using engine::AnalyticsParameter;
namespace names = engine::analytics_names;

namespace {

engine::AnalyticsService& Service() { return engine::Analytics::service(); }

// Leaving out the parameters sends the event with an empty list.
void Send(const char* event, std::vector<AnalyticsParameter> parameters = {}) { Service().LogEvent(event, parameters); }

// Single-precision constants are sent widened to double, as the service receives them.
double Widened(float value) { return static_cast<double>(value); }

// Shared by success and failure so both events carry the same four parameters. Two attempts in 31
// seconds with a hint go out as 2, 31 and 1: the counts are widened to 64 bits and the flag
// becomes 1 or 0.
std::vector<AnalyticsParameter> LevelParameters(const std::string& levelName, int attempts, int seconds,
                                                bool hintUsed) {
  return {{names::kParameterLevelName, levelName},
          {Authentication::PARAM_NUMBER_OF_ATTEMPTS, std::int64_t{attempts}},
          {Authentication::PARAM_ELAPSED_TIME_SEC, std::int64_t{seconds}},
          {Authentication::PARAM_HINT_USED, std::int64_t{hintUsed ? 1 : 0}}};
}

}  // namespace

void Authentication::OnStart() {
  instanceSlot() = this;
  // The answer comes through a callback, so it holds a handle and not `this`; a controller
  // destroyed meanwhile is skipped.
  engine::Handle<Authentication> self(this);
  Service().CheckAndFixDependencies([self](engine::AnalyticsDependencyStatus status) {
    if (status == engine::AnalyticsDependencyStatus::Available) {
      if (self) self->InitializeAnalytics();
    } else {
      // Needs no live controller, so the failure is logged even when the component is gone.
      // Collection is not enabled on this path.
      engine::LogError(std::string("Could not resolve all analytics dependencies: ") +
                       engine::AnalyticsDependencyStatusName(status));
    }
  });
}

void Authentication::InitializeAnalytics() {
  engine::LogDebug("Enabling data collection.");
  Service().SetCollectionEnabled(true);
  engine::LogDebug("Set user properties.");
  // Reads signUpProvider when the dependency check succeeds, so a change made after that does not
  // reach the service from here.
  Service().SetUserProperty(names::kUserPropertySignUpMethod, signUpProvider);
}

// Sends nothing; callers may pass any name without effect.
void Authentication::SetScreen(const std::string&) {}

void Authentication::LogLevelSuccess(const std::string& levelName, int numberOfAttemps, int elapsedTimeInSec,
                                     bool hintUsed) {
  Send(EVENT_LEVEL_SUCCESS, LevelParameters(levelName, numberOfAttemps, elapsedTimeInSec, hintUsed));
}

void Authentication::LogLevelFail(const std::string& levelName, int numberOfAttempts, int elapsedTimeInSec,
                                  bool hintUsed) {
  Send(EVENT_LEVEL_FAIL, LevelParameters(levelName, numberOfAttempts, elapsedTimeInSec, hintUsed));
}

void Authentication::LogLevelStart(const std::string& levelName) {
  // Uses the service's own name for the event, while success and failure use names declared in
  // this class.
  Send(names::kEventLevelStart, {{names::kParameterLevelName, levelName}});
}

void Authentication::LogLevelWrongAnswer(const std::string& levelName) {
  Send(EVENT_LEVEL_WRONG_ANSWER, {{names::kParameterLevelName, levelName}});
}

void Authentication::LogGameStart() { Send(EVENT_GAME_START); }

void Authentication::LogGameComplete(int numberOfCorrectAnswers) {
  Send(EVENT_GAME_COMPLETE, {{PARAM_NUMBER_OF_CORRECT_ANSWERS, std::int64_t{numberOfCorrectAnswers}}});
}

void Authentication::LogAdRewardPrompt(const std::string& adUnitId) {
  Send(EVENT_AD_REWARD_PROMPT, {{PARAM_AD_UNIT_ID, adUnitId}});
}

void Authentication::LogAdRewardImpression(const std::string& adUnitId) {
  Send(EVENT_AD_REWARD_IMPRESSION, {{PARAM_AD_UNIT_ID, adUnitId}});
}

void Authentication::SetScreenName(const std::string&) {}

// Reports the choice as a search event with the given text as its term. OnLevelFailed and
// OnLevelComplete use the same event, so the three differ only in that term.
void Authentication::OnSelectLevel(const std::string& myEvent) {
  Send(names::kEventSearch, {{names::kParameterSearchTerm, myEvent}});
}

// The term is an instance field, not a constant, so it can be changed per component.
void Authentication::OnLevelFailed() { Send(names::kEventSearch, {{names::kParameterSearchTerm, LEVELFAIL}}); }

void Authentication::OnLevelComplete() { Send(names::kEventSearch, {{names::kParameterSearchTerm, LEVELCOMPLETE}}); }

// One call sends two separate events, the score first and then the progress.
void Authentication::AnalyticsScore() {
  engine::LogDebug("Logging a post-score event.");
  Send(names::kEventPostScore, {{names::kParameterScore, std::int64_t{42}}});
  Send("custom_progress_event", {{"percent", Widened(0.4f)}});
}

void Authentication::AnalyticsProgress() {
  engine::LogDebug("Logging a progress event.");
  // Widening keeps the float's rounding: 0.4f goes out as about 0.400000006, not as the double
  // 0.4.
  Send("progress", {{"percent", Widened(0.4f)}});
}

void Authentication::AnalyticsGroupJoin() {
  engine::LogDebug("Logging a group join event.");
  Send(names::kEventJoinGroup, {{names::kParameterGroupId, std::string("spoon_welders")}});
}

void Authentication::AnalyticsLevelUp() {
  engine::LogDebug("Logging a level up event.");
  Send(names::kEventLevelUp, {{names::kParameterLevel, std::int64_t{5}},
                              {names::kParameterCharacter, std::string("mrspoon")},
                              {"hit_accuracy", Widened(3.14f)}});
}

// The caller's text becomes the event name itself, with no parameters, unlike OnSelectLevel, which
// sends its text as a value.
void Authentication::LogNamedEvent(const std::string& myEvent) {
  Send(myEvent.c_str());
  engine::LogDebug("Logging a login event.");
}

void Authentication::LogLevelUpEvent() {
  // The same event name as in AnalyticsLevelUp, but without level, character or accuracy.
  Send(names::kEventLevelUp);
  engine::LogDebug("Logging a login event.");
}

// Sets user properties and logs no event. The name is read from playerFirstName at the call, so
// that field must be filled in beforehand.
void Authentication::setPro() {
  Service().SetUserProperty("name", playerFirstName);
  Service().SetUserProperty("gender", "male");
}
