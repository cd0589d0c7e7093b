#pragma once
// The analytics controller: starts the analytics service when the scene starts and logs the
// game's events. Finished stages and restarts report "level_success"; the other operations
// are a ready vocabulary for screens that bind them.

#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

class Authentication : public engine::Component {
 public:
  static constexpr const char* EVENT_AD_REWARD_PROMPT = "ad_reward_prompt";
  static constexpr const char* EVENT_AD_REWARD_IMPRESSION = "ad_reward_impression";
  static constexpr const char* EVENT_LEVEL_FAIL = "level_fail";
  static constexpr const char* EVENT_LEVEL_SUCCESS = "level_success";
  static constexpr const char* EVENT_LEVEL_WRONG_ANSWER = "level_wrong_answer";
  static constexpr const char* EVENT_GAME_START = "game_start";
  static constexpr const char* EVENT_GAME_COMPLETE = "game_complete";
  static constexpr const char* PARAM_AD_UNIT_ID = "ad_unit_id";
  static constexpr const char* PARAM_ELAPSED_TIME_SEC = "elapsed_time_sec";
  static constexpr const char* PARAM_HINT_USED = "hint_used";
  static constexpr const char* PARAM_NUMBER_OF_ATTEMPTS = "number_of_attempts";
  static constexpr const char* PARAM_NUMBER_OF_CORRECT_ANSWERS = "number_of_correct_answers";
  static constexpr const char* SCREEN_MAIN = "main";
  static constexpr const char* SCREEN_GAME = "game";

  // The controller that started last.
  static Authentication* instance() { return instanceSlot().Get(); }

  std::string LEVELFAIL = "LevelFail";
  std::string LEVELCOMPLETE = "LevelComplete";
  // Settings: the provider named in the sign-up-method user property, the first name of setPro.
  std::string signUpProvider = "local";
  std::string playerFirstName = "Player";

  void SetScreen(const std::string& ScreenName);
  static void LogLevelSuccess(const std::string& levelName, int numberOfAttemps, int elapsedTimeInSec, bool hintUsed);
  static void LogLevelFail(const std::string& levelName, int numberOfAttempts, int elapsedTimeInSec, bool hintUsed);
  static void LogLevelStart(const std::string& levelName);
  static void LogLevelWrongAnswer(const std::string& levelName);
  static void LogGameStart();
  static void LogGameComplete(int numberOfCorrectAnswers);
  static void LogAdRewardPrompt(const std::string& adUnitId);
  static void LogAdRewardImpression(const std::string& adUnitId);
  static void SetScreenName(const std::string& screenName);
  void OnSelectLevel(const std::string& myEvent);
  void OnLevelFailed();
  void OnLevelComplete();
  void AnalyticsScore();
  void AnalyticsProgress();
  void AnalyticsGroupJoin();
  void AnalyticsLevelUp();
  void LogNamedEvent(const std::string& myEvent);
  void LogLevelUpEvent();
  void setPro();

  void OnStart() override;

 private:
  void InitializeAnalytics();
  // This run's instance (engine::RunContext): a second run in one process never sees it.
  static engine::Handle<Authentication>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<Authentication>>();
  }
};
