/*
 * Turns the phases of a round into screens. OnPhase, subscribed while the component is enabled,
 * switches the panels at once for Playing and starts a delayed coroutine for a game over, a
 * finished stage or a revive offer. OnUpdate polls what has no event here: coins, mute state, the
 * gift countdown and the last input device. The button handlers mostly pass the request on to the
 * managers, and a scene change goes through RunLoadingScene. Widgets are reached through handles
 * that are tested before use, so an empty one is skipped.
 */
#include "ui/UIManagerKnife.h"

#include <cctype>
#include <charconv>
#include <cmath>

#include "audio/SoundManager.h"
#include "core/GameManagerKnife.h"
#include "core/StateManager.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Text.h"
#include "platform/gui/TweenEvents.h"
#include "platform/i18n/Numbers.h"
#include "platform/i18n/Translate.h"
#include "platform/physics/Physics2D.h"
#include "services/AdmobAds.h"
#include "services/Authentication.h"

using engine::PlayerPrefs;
using knifeByTolvrin::CoinManager;
using knifeByTolvrin::SoundManager;
using knifeByTolvrin::StateManager;

namespace {
constexpr const char* kGameOverCounterKey = "GerFreeCoin";
constexpr float kFadeDuration = 1.0f;

// For handles to a component: switches the whole object that carries it, not just the component.
// An empty handle is ignored.
template <class T>
void Show(const engine::Handle<T>& handle, bool shown) {
  if (T* widget = handle.Get()) widget->gameObject().SetActive(shown);
}
// Object handles have no gameObject() step to take; overload resolution prefers this plain
// function to the template for them.
void Show(const engine::Handle<engine::GameObject>& handle, bool shown) {
  if (engine::GameObject* object = handle.Get()) object->SetActive(shown);
}

// Writes a number into a text without building a string.
// A number as the language writes it, alone or in a message naming it {count}.
// TRANSLATORS: the stage heading; {count} is the stage number.
constexpr const char* kStageHeading = engine::TrMark("Stage {count}");

// With a message the number fills its {count}, so 7 with kStageHeading reads "Stage 7" in English;
// without one the bare number is written. The text is set before returning because the formatted
// view may lie in the local buffer.
void SetNumber(const engine::Handle<engine::Text>& text, int value, const char* message = nullptr) {
  engine::Text* widget = text.Get();
  if (!widget) return;
  char buffer[engine::kNumberRoom];
  const std::string_view number = engine::FormatNumber(value, buffer);
  if (message)
    widget->SetMessage(message, {{"count", number}});
  else
    widget->SetText(number);
}

// Reads 0 when there is no StateManager, the same value as a counter that has not started.
int CurrentStage() { return StateManager::Instance() ? StateManager::Instance()->CurrentState() : 0; }

// The routine is started on the game manager, so it belongs to that component and not to this one.
// Without a manager nothing is loaded.
void RunLoadingScene(const std::string& sceneName, float delay) {
  if (GameManagerKnife* manager = GameManagerKnife::Instance())
    manager->StartRoutine(manager->LoadingScene(sceneName, delay));
}

const std::string& ActiveSceneName() { return engine::SceneManager::GetActiveScene().name(); }

void PlayTween(const engine::Handle<engine::GameObject>& object, std::string_view name) {
  if (engine::GameObject* o = object.Get())
    if (auto* tweens = o->GetComponent<engine::TweenEvents>()) tweens->Play(name);
}
}  // namespace

void UIManagerKnife::OnCreate() {
  // Set on the physics world as a whole, and before the template test, so a template applies it
  // too.
  if (engine::Physics2D* world = engine::Physics2D::Current()) world->queriesStartInColliders = false;
  if (gameObject().IsTemplate()) return;
  Claim();
}

void UIManagerKnife::OnDestroy() { Release(); }

void UIManagerKnife::OnEnable() {
  // The callback holds a bare `this`, so Stop in OnDisable must stay paired with this call.
  phase_.Start([this](GameState state) { OnPhase(state); });
}

void UIManagerKnife::OnDisable() { phase_.Stop(); }

// Sets the first screen. After a restart the play screen opens directly; otherwise the home page
// opens with the game-over widgets hidden and the gift button moved to its home place.
void UIManagerKnife::OnStart() {
  engine::Device::screenSleep().KeepScreenOn(true);
  if (CharacterManager* characters = CharacterManager::Instance()) {
    const int index = characters->SelectedIndex();
    // The index comes from another manager, so it is checked against the list; outside it,
    // selectedCharInfo and the knife picture keep what the scene gave them.
    if (index >= 0 && index < static_cast<int>(characters->characters.size())) {
      selectedCharInfo = characters->characters[index];
      engine::GameObject* entry = selectedCharInfo.Get();
      if (entry && !entry->children().empty()) {
        // The knife's picture is expected on the entry's first child; reordering the children
        // changes which sprite is shown.
        const auto* image = entry->children().front()->GetComponent<engine::Image>();
        if (image && knifeImg) knifeImg->sprite = image->sprite;
      }
    }
  }
  Show(reviveUI, false);
  if (GameManagerKnife::IsRestart()) {
    Show(gameplayUI, true);
    Show(gameOverUI, false);
    Show(HomeScreenUI, false);
  } else {
    Show(gameplayUI, false);
    Show(gameOverUI, false);
    Show(HomeScreenUI, true);
    Show(shareImage, false);
    Show(highestStateTxt, false);
    Show(restartBtn, false);
    Show(shareBtn, false);
    Show(playBtn, true);
    PlaceGiftButton(giftBtnHomePlace);
  }
}

void UIManagerKnife::PlaceGiftButton(const engine::Handle<engine::GameObject>& place) {
  engine::Button* button = dailyRewardBtn.Get();
  engine::GameObject* parent = place.Get();
  if (!button || !parent) return;
  engine::GameObject& object = button->gameObject();
  if (object.parent() != parent) object.transform().SetParent(&parent->transform(), false);
  if (auto* rect = object.GetComponent<engine::RectTransform>()) {
    // Both anchors at the parent's middle and a zero offset centre the button, whatever place it
    // came from.
    rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
    rect->anchoredPosition = {0.0f, 0.0f};
  }
}

// Playing acts at once, while the delayed phases leave the current screen up until their coroutine
// has waited. Prepare changes nothing.
void UIManagerKnife::OnPhase(GameState state) {
  switch (state) {
    case GameState::Playing: {
      Show(gameOverUI, false);
      Show(HomeScreenUI, false);
      Show(reviveUI, false);
      Show(gameplayUI, true);
      GameManagerKnife* manager = GameManagerKnife::Instance();
      // A boss stage swaps the stage and coin displays for the banner and its rays. Both branches
      // set all four, so nothing is left over from the stage before.
      if (manager && manager->IsBossState()) {
        Show(stateUI, false);
        Show(coinUI, false);
        Show(bossFightUI, true);
        Show(RaysbossFight, true);
      } else {
        Show(bossFightUI, false);
        Show(RaysbossFight, false);
        Show(coinUI, true);
        Show(stateUI, true);
        if (StateManager* states = StateManager::Instance()) {
          // A counter at 0 is moved on before the headings are written, so the first stage is not
          // announced as stage 0.
          if (states->CurrentState() == 0) states->AddState(1);
        }
        SetNumber(stateTxt, CurrentStage(), kStageHeading);
        SetNumber(stateTxt1, CurrentStage(), kStageHeading);
      }
      // Taken after the step above, so the reports name the stage the player saw in the heading.
      playedStage_ = CurrentStage();
      StartRoutine(FadingOutGameplayPanel());
      break;
    }
    case GameState::GameOver:
      StartRoutine(ShowGameOverUI(0.5f));
      break;
    case GameState::FinishState:
      StartRoutine(FadingInGameplayPanel(1.5f));
      break;
    case GameState::Revive:
      StartRoutine(ShowReviveUI(0.5f));
      break;
    case GameState::Prepare:
      break;
  }
}

void UIManagerKnife::OnUpdate() {
  if (engine::Input::GetBackPressed()) OpenExitPopUp();
  UpdateMuteButtons();
  if (engine::Text* hint = hintTxt.Get()) {
    // Asked afresh each frame, so the hint changes as soon as the player picks up another device.
    switch (engine::Input::LastDevice()) {
      case engine::InputDevice::Touch:
        hint->SetMessage(kTouchHint);
        break;
      case engine::InputDevice::Keyboard:
        hint->SetMessage(kKeyboardHint);
        break;
      case engine::InputDevice::Controller:
        hint->SetMessage(kControllerHint);
        break;
      case engine::InputDevice::Mouse:
        hint->SetMessage(kDesktopHint);
        break;
    }
  }
  const int coins = CoinManager::Instance() ? CoinManager::Instance()->currentCoins : 0;
  SetNumber(coinsTxt, coins);
  SetNumber(coinsTxt1, coins);
  SetNumber(coinsTxt2, coins);
  UpdateDailyRewardButton();
  UpdateRays();
}

void UIManagerKnife::UpdateDailyRewardButton() {
  knifeByTolvrin::DailyRewardManager* rewards = knifeByTolvrin::DailyRewardManager::Instance();
  if (!rewards) return;
  engine::Button* button = dailyRewardBtn.Get();
  engine::Text* label = dailyRewardText.Get();
  // The gift is due: the label invites the player and the button accepts presses. This returns
  // early so that the countdown below does not overwrite the label.
  if (rewards->CanRewardNow()) {
    if (label) label->SetMessage(engine::TrMark("Grap\nGift"));
    if (button) button->interactable = true;
    return;
  }
  // "Wait for" over the hours, minutes and seconds left (days are not shown), as the language
  // writes a countdown. Each part is read afresh.
  char buffer[engine::kNumberRoom];
  const std::string_view time =
      engine::FormatCountdown(knifeByTolvrin::SplitSpan(rewards->TimeUntilNextReward()).hours,
                              knifeByTolvrin::SplitSpan(rewards->TimeUntilNextReward()).minutes,
                              knifeByTolvrin::SplitSpan(rewards->TimeUntilNextReward()).seconds, buffer);
  // TRANSLATORS: the daily gift's button while the gift is not due yet; {time} is the time left.
  if (label) label->SetMessage(engine::TrMark("Wait for\n{time}"), {{"time", time}});
  // DailyRewardBtn does not ask CanRewardNow itself; it relies on this flag to keep presses out
  // until the gift is due.
  if (button) button->interactable = false;
}

void UIManagerKnife::UpdateRays() {
  rotateflg -= 0.2f;
  // With reduced motion the rays stand still.
  if (engine::Access::ReduceMotion()) return;
  // The speed is 60 degrees a second at any frame rate: a frame of 0.02 s turns the rays by 1.2
  // degrees.
  const float degrees = 60.0f * engine::Time::DeltaTime() * (rotateflg < 0.0f ? -1.0f : 1.0f);
  if (engine::GameObject* rays = raysObject.Get()) rays->transform().Rotate(degrees);
  if (engine::GameObject* rays = raysObject1.Get()) rays->transform().Rotate(degrees);
}

// The last `knifeCount` icons get the enabled colour and those before them the disabled one. With
// 8 icons and 3 knives k is 5, so icons 0 to 4 are disabled and 5 to 7 enabled. A count above the
// number of icons makes k negative and enables them all.
void UIManagerKnife::UpdateKnifesImg(int knifeCount, engine::Color disableColor, engine::Color enableColor) {
  engine::GameObject* container = knifeCountUI.Get();
  if (!container) return;
  const auto& children = container->children();
  const int n = static_cast<int>(children.size());
  const int k = n - knifeCount;
  for (int i = 0; i < n; ++i) {
    if (auto* image = children[i]->GetComponent<engine::Image>()) image->color = i < k ? disableColor : enableColor;
  }
}

void UIManagerKnife::SetStageHeading(const std::string& text) {
  // Only stateTxt1 takes the heading; OnPhase writes the stage number into the same text, and
  // ShowGameOverUI replaces it after a boss stage.
  if (stateTxt1) stateTxt1->SetMessage(text);
}

void UIManagerKnife::SetBossName(const std::string& name) {
  // The banner always reads the same; the name heads the game-over screen if the boss wins.
  if (bossNameTxt) bossNameTxt->SetMessage(engine::TrMark("BOSS FIGHT"));
  // The catalogue holds the bosses' names in capitals (taken from the stage settings), as the
  // heading shows them: a translation writes its own capitals.
  bossHeading_ = name;
  // The cast to unsigned char is required: toupper is undefined for negative values, which bytes
  // outside ASCII can have where char is signed.
  for (char& c : bossHeading_) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

namespace {
// One frame of a cover fade: advances the time and colours the panel; false once it is over.
struct FadeState {
  engine::Color start;
  engine::Color end;
  float t = 0.0f;
};

// Starts from the colour the image has now and changes only its alpha, so a half-finished fade is
// picked up without a jump.
FadeState BeginFade(engine::Image& image, float targetAlpha) {
  image.gameObject().SetActive(true);
  FadeState fade{image.color, image.color};
  fade.end.a = targetAlpha;
  return fade;
}

// Tests the time before advancing it, so the frame that passes the end still paints the exact
// target colour through Clamp01. With frames of 0.25 s, four calls paint and the fifth returns
// false. A null image skips the painting, but time still runs, so the caller's loop ends.
bool FadeStep(engine::Image* image, FadeState& fade) {
  if (fade.t >= kFadeDuration) return false;
  fade.t += engine::Time::DeltaTime();
  if (image) image->color = engine::Lerp(fade.start, fade.end, engine::Clamp01(fade.t / kFadeDuration));
  return true;
}
}  // namespace

engine::Routine UIManagerKnife::FadingOutGameplayPanel() {
  if (!gameplayPanel) co_return;
  // Play going on after a revive: the cover is clear already and stays away.
  if (gameplayPanel->color.a <= 0.0f) {
    Show(gameplayPanel, false);
    co_return;
  }
  FadeState fade = BeginFade(*gameplayPanel, 0.0f);
  while (FadeStep(gameplayPanel.Get(), fade)) co_await engine::WaitForNextFrame();
  // The alpha stays at 0 after this, which is what makes the next Playing phase take the early
  // exit above.
  Show(gameplayPanel, false);
}

// Ends a finished stage: waits, covers the screen in one second, then loads the active scene
// again. From OnPhase that is 1.5 s plus 1 s. Without a cover panel the fade is skipped, but the
// load still happens.
engine::Routine UIManagerKnife::FadingInGameplayPanel(float delay) {
  co_await engine::WaitForSeconds(delay);
  if (gameplayPanel) {
    FadeState fade = BeginFade(*gameplayPanel, 1.0f);
    while (FadeStep(gameplayPanel.Get(), fade)) co_await engine::WaitForNextFrame();
  }
  RunLoadingScene(ActiveSceneName(), 0.0f);
  ReportLevelComplete();
}

void UIManagerKnife::ReportLevelComplete() {
  // The stage just played; no one writes a stored level number, and after a lost round the
  // counter already reads 0.
  if (Authentication* analytics = Authentication::instance())
    analytics->SetScreen("Level Complete " + std::to_string(playedStage_));
  // A static call outside the test above, so the event is logged even when no Authentication
  // instance exists.
  Authentication::LogLevelSuccess("ImpossibleLevelCompleteEvent " + std::to_string(playedStage_), 1, 1, true);
}

// --- the revive offer ---

namespace {
constexpr float kReviveSeconds = 5.0f;

// The nearest whole number; a value exactly halfway goes to the even neighbour (4.5 reads 4,
// 0.5 reads 0), so the last half second reads 0.
float RoundHalfToEven(float value) {
  const float below = std::floor(value);
  const float rest = value - below;
  if (rest > 0.5f) return below + 1.0f;
  if (rest < 0.5f) return below;
  // Halfway case: 3.5 has the odd 3 below it and gives 4, while 2.5 has the even 2 below it and
  // gives 2.
  return std::fmod(below, 2.0f) == 0.0f ? below : below + 1.0f;
}

void StopTicking(const engine::Handle<engine::AudioSource>& tick) {
  if (engine::AudioSource* source = tick.Get()) source->Stop();
}
}  // namespace

engine::Routine UIManagerKnife::ShowReviveUI(float delay) {
  co_await engine::WaitForSeconds(delay);
  // The screen must be up before the countdown starts, because ReviveCountDown ends as soon as it
  // finds the screen inactive. The id is kept so that a successful revive can stop it.
  Show(reviveUI, true);
  reviveCountDown_ = StartRoutine(ReviveCountDown());
}

// Runs the offer frame by frame. It ends in one of three ways: time runs out and the round is
// lost, the screen is hidden and it leaves quietly, or ReviveSuccessful_And_Level_NotFailed stops
// it from outside.
engine::Routine UIManagerKnife::ReviveCountDown() {
  float time = kReviveSeconds;
  if (engine::AudioSource* tick = countDownAudio.Get()) {
    // The mute state is read once, when the ticking starts.
    tick->SetMute(SoundManager::Instance() && SoundManager::Instance()->IsMuted());
    tick->Play();
  }
  while (time > 0.0f) {
    // Hidden by any means (declined, another screen): the offer is over, and this is not a loss.
    const engine::GameObject* screen = reviveUI.Get();
    if (!screen || !screen->activeInHierarchy()) co_return;
    time -= engine::Time::DeltaTime();
    // The ring empties with the time: 2 s left of 5 gives a fill of 0.4.
    if (engine::Image* ring = reviveCoverImg.Get()) ring->fillAmount = time / kReviveSeconds;
    const float shown = RoundHalfToEven(time);
    // The last frame can overshoot zero: -0.2 rounds to 0 and is shown, but -0.7 rounds to -1 and
    // is left out, so no negative number appears.
    if (shown >= 0.0f) SetNumber(txtTimer, static_cast<int>(shown));
    co_await engine::WaitForNextFrame();
  }
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->GameOver();
  StopTicking(countDownAudio);
}

// Only asks for the video; the round goes on through ReviveSuccessful_And_Level_NotFailed. Without
// a network the pop-up opens instead.
void UIManagerKnife::ReviveBtn() {
  if (engine::Device::network().Reachability() != engine::NetworkReachability::NotReachable) {
    if (AdmobAds* ads = AdmobAds::instance()) {
      // The purpose is set before the ad is shown, so that it is in place when the reward arrives.
      ads->SendRewardsFor = AdmobAds::kRewardForReviveLevel;
      ads->ShowRewardedAd();
    }
    return;
  }
  Show(NoInternetPanel, true);
  PlayTween(NoInternetPanel, "NoInternetPanelOpen");
}

void UIManagerKnife::NoThanksBtn_Clicked() {
  // Hidden before GameOver, so the countdown finds the screen inactive and does not report a
  // second loss.
  Show(reviveUI, false);
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->GameOver();
  if (AdmobAds* ads = AdmobAds::instance()) ads->ShowInterstitialAd();
}

// Declines like NoThanksBtn_Clicked, but without the interstitial ad.
void UIManagerKnife::SkipBtn() {
  Show(reviveUI, false);
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->GameOver();
}

void UIManagerKnife::CloseNoInternetPopUp() { PlayTween(NoInternetPanel, "NoInternetPanelClose"); }

void UIManagerKnife::ReviveSuccessful_And_Level_NotFailed() {
  StopTicking(countDownAudio);
  // The countdown is stopped before the round continues; left running, it could still reach zero
  // and call GameOver.
  StopRoutine(reviveCountDown_);
  reviveCountDown_ = {};
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->SetContinueGame();
  Show(reviveUI, false);
}

// Replaces the play screen with the game-over screen after the delay, shows the best stage and
// brings the gift button over from the home page.
engine::Routine UIManagerKnife::ShowGameOverUI(float delay) {
  co_await engine::WaitForSeconds(delay);
  Show(gameplayUI, false);
  Show(gameOverUI, true);
  Show(gameNameTxt, false);
  // "BOSS FIGHT" is a heading for play; lost to a boss, the screen names the boss instead.
  if (GameManagerKnife* manager = GameManagerKnife::Instance(); manager && manager->IsBossState())
    if (engine::Text* title = stateTxt1.Get()) title->SetMessage(bossHeading_.empty() ? engine::TrMark("BOSS STAGE") : bossHeading_);
  Show(highestStateTxt, true);
  SetNumber(highestStateTxt, StateManager::Instance() ? StateManager::Instance()->HighestState() : 0);
  Show(restartBtn, true);
  PlaceGiftButton(giftBtnGameOverPlace);
  Show(dailyRewardBtn, true);
  Show(shareImage, true);
  // The stored counter runs 1, 2, 3, 4 and then 1 again: a 4 is first set to 0, and the line below
  // adds one.
  if (PlayerPrefs::GetInt(kGameOverCounterKey, 0) == 4) PlayerPrefs::SetInt(kGameOverCounterKey, 0);
  PlayerPrefs::SetInt(kGameOverCounterKey, PlayerPrefs::GetInt(kGameOverCounterKey, 0) + 1);
}

void UIManagerKnife::HideAllScreens() {
  Show(gameOverUI, false);
  Show(HomeScreenUI, false);
  Show(reviveUI, false);
  Show(gameplayUI, false);
  Show(settingpage, false);
}

void UIManagerKnife::DisableGameOverUI() { StartRoutine(DisableAndEnableGameOverUI()); }

// Clears the screen for three seconds, then brings back the game-over screen alone; the other
// screens stay hidden.
engine::Routine UIManagerKnife::DisableAndEnableGameOverUI() {
  HideAllScreens();
  co_await engine::WaitForSeconds(3.0f);
  Show(gameOverUI, true);
}

void UIManagerKnife::ResetAnimationPosition() {
  for (const auto& handle : bottomBtns) {
    engine::GameObject* button = handle.Get();
    if (!button) continue;
    if (auto* rect = button->GetComponent<engine::RectTransform>()) {
      // Only the height changes; each button keeps its own horizontal place in the row.
      rect->anchoredPosition = {rect->anchoredPosition.x, -180.0f};
    } else {
      const engine::Vec3 p = button->transform().position();
      button->transform().SetPosition({p.x, -180.0f, 0.0f});
    }
  }
  if (engine::GameObject* play = playBtn.Get()) play->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
}

// --- controls ---

void UIManagerKnife::PlayBtn() {
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) {
    // The phase change is what switches the panels, through OnPhase; this handler shows and hides
    // nothing itself.
    manager->SetGameState(GameState::Playing);
    manager->MoveKnifeToKnifePosition();
  }
}

void UIManagerKnife::RestartBtn(float delay) {
  GameManagerKnife::paggingCount() = 0;
  RunLoadingScene(ActiveSceneName(), delay);
  ReportLevelComplete();
}

// Switches panels in place without loading a scene. The gift button is moved first, as the
// game-over screen that may hold it is hidden below.
void UIManagerKnife::HomeBtn() {
  GameManagerKnife::paggingCount() = 0;
  PlaceGiftButton(giftBtnHomePlace);
  Show(HomeScreenUI, true);
  Show(gameOverUI, false);
  Show(gameplayUI, false);
  Show(reviveUI, false);
}

void UIManagerKnife::BackTo_HomePage() {
  // This only starts a routine and returns, so HomeBtn shows the home page while the load waits
  // out its half second.
  RunLoadingScene(ActiveSceneName(), 0.5f);
  HomeBtn();
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->HomePageClick();
}

void UIManagerKnife::CharacterBtn() {
  GameManagerKnife::paggingCount() = 0;
  // The stage counter is reset before leaving, so a visit to the collection gives up the current
  // run of stages.
  if (StateManager* states = StateManager::Instance()) states->ResetState();
  RunLoadingScene("Character", 0.2f);
}

void UIManagerKnife::SettingBtn() {
  if (engine::GameObject* page = settingpage.Get()) page->SetActive(!page->activeSelf());
}

void UIManagerKnife::BackBtn() {
  Show(homepage, true);
  Show(settingpage, false);
}

void UIManagerKnife::ToggleSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->ToggleMute();
}

void UIManagerKnife::ToggleMusic() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->ToggleMusic();
}

void UIManagerKnife::PlayButtonSound() {
  if (SoundManager* sounds = SoundManager::Instance()) sounds->PlaySound(sounds->button, true, 1.0f);
}

// Shows exactly one of the two buttons. Without a SoundManager the sound counts as on.
void UIManagerKnife::UpdateMuteButtons() {
  const bool muted = SoundManager::Instance() && SoundManager::Instance()->IsMuted();
  Show(soundOnBtn, !muted);
  Show(soundOffBtn, muted);
}

void UIManagerKnife::DailyRewardBtn() {
  knifeByTolvrin::DailyRewardManager* rewards = knifeByTolvrin::DailyRewardManager::Instance();
  GameManagerKnife* manager = GameManagerKnife::Instance();
  // Both managers are needed before anything changes; otherwise the waiting time would start again
  // with no coins paid out.
  if (!rewards || !manager) return;
  rewards->ResetNextRewardTime();
  const int amount = rewards->GetRandomReward();
  // An amount of 60 reads "+60". The text is filled before it is shown, so an older amount does
  // not appear.
  SetNumber(giftAmountTxt, amount, engine::TrMark("+{count}"));
  Show(giftAmountTxt, true);
  if (engine::Text* label = giftAmountTxt.Get())
    if (auto* tweens = label->gameObject().GetComponent<engine::TweenEvents>()) tweens->Play("GiftAmountShow");
  manager->CreateCoinsForReward(amount, 0.5f);
}

void UIManagerKnife::FreeCoinFirstTime() {
  Show(FreeCoinPanel, true);
  PlayTween(FreeCoinPanel, "FreeCoinPanelOpen");
  // Stored as soon as the panel opens, not when the player closes it.
  PlayerPrefs::SetInt("_isFreeCoinFirstTime", 1);
}

void UIManagerKnife::FreeCoinFirstTimeClose() { PlayTween(FreeCoinPanel, "FreeCoinPanelClose"); }

void UIManagerKnife::OpenExitPopUp() {
  engine::GameObject* home = HomeScreenUI.Get();
  engine::GameObject* popUp = exitPopUp.Get();
  // Asks only on the home screen and only once: a second back press while the pop-up is open does
  // nothing.
  if (!home || !home->activeSelf() || !popUp || popUp->activeSelf()) return;
  popUp->SetActive(true);
  PlayTween(exitPopUp, "ExitPanelOpen");
  // No knife leaves while the question is open.
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->disableTouch = true;
}

void UIManagerKnife::Exit_Yes() { engine::Application::Quit(); }

void UIManagerKnife::Exit_No() {
  PlayTween(exitPopUp, "ExitPanelClose");
  // Gives touch back after OpenExitPopUp took it; without this line throwing would stay blocked
  // once the player chose to stay.
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->disableTouch = false;
}

void UIManagerKnife::DisableAllUI_GiftBtnClicked() { StartRoutine(DisableAllUI_GiftBtnClickedCourutine()); }

// Leaves the screen empty for three seconds, then starts a delayed reload and resets the paging
// count and the stage, so the game comes back on the home page.
engine::Routine UIManagerKnife::DisableAllUI_GiftBtnClickedCourutine() {
  HideAllScreens();
  co_await engine::WaitForSeconds(3.0f);
  RunLoadingScene(ActiveSceneName(), 1.0f);
  GameManagerKnife::paggingCount() = 0;
  if (StateManager* states = StateManager::Instance()) states->ResetState();
  if (GameManagerKnife* manager = GameManagerKnife::Instance()) manager->HomePageClick();
}
