#pragma once
// The screen manager of the game scene: switches the home, play, game-over and settings screens
// when the phase changes, writes the texts that change during play (stage, coins, best stage),
// colours the knife counter, shows the boss banner and runs the fades between stages. It also
// carries the handlers of the home-screen and game-over controls, and runs the revive offer: the
// revive screen with its five-second countdown, the request for the rewarded video, the two
// ways of declining, the no-internet pop-up and the confirmation that continues the round. It
// holds no game rules.

#include <string>
#include <vector>

#include "core/PhaseListener.h"
#include "core/RoundParts.h"
#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Translate.h"
#include "platform/sound/AudioSource.h"

class UIManagerKnife : public RoundScreens {
 public:
  static UIManagerKnife* Instance() { return dynamic_cast<UIManagerKnife*>(RoundScreens::Instance()); }

  // --- scene settings: the widgets of the screens ---
  engine::Handle<engine::GameObject> gameplayUI;
  engine::Handle<engine::GameObject> stateUI;
  engine::Handle<engine::Text> stateTxt;
  engine::Handle<engine::Text> stateTxt1;
  engine::Handle<engine::GameObject> coinUI;
  engine::Handle<engine::Text> coinsTxt;
  engine::Handle<engine::Text> coinsTxt1;
  engine::Handle<engine::Text> coinsTxt2;
  engine::Handle<engine::GameObject> bossFightUI;
  engine::Handle<engine::GameObject> RaysbossFight;
  engine::Handle<engine::Text> bossNameTxt;
  engine::Handle<engine::GameObject> knifeCountUI;
  engine::Handle<engine::Image> gameplayPanel;
  engine::Handle<engine::GameObject> reviveUI;
  engine::Handle<engine::Image> reviveCoverImg;
  engine::Handle<engine::Text> txtTimer;
  engine::Handle<engine::AudioSource> countDownAudio;
  engine::Handle<engine::GameObject> NoInternetPanel;
  engine::Handle<engine::GameObject> HomeScreenUI;
  engine::Handle<engine::GameObject> gameOverUI;
  engine::Handle<engine::Text> gameNameTxt;
  engine::Handle<engine::Text> highestStateTxt;
  engine::Handle<engine::RawImage> shareImage;
  engine::Handle<engine::Button> dailyRewardBtn;
  engine::Handle<engine::Text> dailyRewardText;
  engine::Handle<engine::GameObject> playBtn;
  engine::Handle<engine::GameObject> restartBtn;
  engine::Handle<engine::GameObject> shareBtn;
  engine::Handle<engine::GameObject> soundOnBtn;
  engine::Handle<engine::GameObject> soundOffBtn;
  engine::Handle<engine::GameObject> homepage;
  engine::Handle<engine::GameObject> settingpage;
  std::vector<engine::Handle<engine::GameObject>> bottomBtns;
  engine::Handle<engine::Image> knifeImg;
  engine::Handle<engine::GameObject> raysObject;
  engine::Handle<engine::GameObject> raysObject1;
  engine::Handle<engine::GameObject> FreeCoinPanel;
  engine::Handle<engine::GameObject> exitPopUp;
  // The home screen's hint, worded for the input the player last used (a mouse names the
  // keyboard too, as a desktop player has both at hand).
  engine::Handle<engine::Text> hintTxt;
  static constexpr const char* kDesktopHint = engine::TrMark("CLICK OR PRESS SPACE TO THROW");
  static constexpr const char* kTouchHint = engine::TrMark("TAP ANYWHERE TO THROW");
  static constexpr const char* kKeyboardHint = engine::TrMark("PRESS SPACE TO THROW");
  static constexpr const char* kControllerHint = engine::TrMark("PRESS A TO THROW");
  // Where the daily gift button stands on the home page and on the game-over screen: the one
  // button moves to whichever of the two screens shows it.
  engine::Handle<engine::GameObject> giftBtnHomePlace;
  engine::Handle<engine::GameObject> giftBtnGameOverPlace;
  // "+60" over the gift coins while they burst, so the empty screen reads as a reward. Its
  // object may carry the tween event "GiftAmountShow".
  engine::Handle<engine::Text> giftAmountTxt;

  // Collection entry of the selected knife, looked up before the first frame.
  engine::Handle<engine::GameObject> selectedCharInfo;

  // --- screens ---
  void UpdateKnifesImg(int knifeCount, engine::Color disableColor, engine::Color enableColor) override;
  void SetStageHeading(const std::string& text) override;
  void SetBossName(const std::string& name) override;
  void DisableGameOverUI();
  void ResetAnimationPosition();

  // --- controls ---
  void PlayBtn();
  void RestartBtn(float delay);
  void HomeBtn();
  void BackTo_HomePage();
  // Opens the knife collection.
  void CharacterBtn();
  void SettingBtn();
  void BackBtn();
  void ToggleSound();
  void ToggleMusic();
  void PlayButtonSound();
  void UpdateMuteButtons();
  void DailyRewardBtn();
  void FreeCoinFirstTime();
  void FreeCoinFirstTimeClose();
  void Exit_Yes();
  void Exit_No();
  // The back key: on the home screen it asks whether to leave the game.
  void OpenExitPopUp();
  void DisableAllUI_GiftBtnClicked() override;
  engine::Routine DisableAllUI_GiftBtnClickedCourutine();

  // --- the revive offer ---
  engine::Routine ShowReviveUI(float delay);
  engine::Routine ReviveCountDown();
  void ReviveBtn();
  void NoThanksBtn_Clicked();
  void SkipBtn();
  void CloseNoInternetPopUp();
  // The video was watched: the round goes on, whatever the phase is now.
  void ReviveSuccessful_And_Level_NotFailed();

  engine::Routine ShowGameOverUI(float delay);
  engine::Routine FadingOutGameplayPanel();
  engine::Routine FadingInGameplayPanel(float delay);
  engine::Routine DisableAndEnableGameOverUI();

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void OnPhase(GameState state);
  void ReportLevelComplete();
  void UpdateRays();
  void UpdateDailyRewardButton();
  // Hides the game-over, home, revive, play screens and the settings page, in this order.
  void HideAllScreens();
  // Moves the daily gift button into `place`, centred there.
  void PlaceGiftButton(const engine::Handle<engine::GameObject>& place);

  float rotateflg = 0.0f;
  // The boss of a boss stage, in capitals: the game-over screen's heading after losing to it.
  std::string bossHeading_;
  // The stage of the round being played, kept for the reports after it ends (a lost round
  // resets the stage counter before the player presses restart).
  int playedStage_ = 0;
  PhaseListener phase_;
  engine::RoutineId reviveCountDown_;
};
