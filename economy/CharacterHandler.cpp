/*
 * Runs the knife collection screen: it fills a grid with copies of the collection's entries,
 * previews one knife, and lets the player select it, buy it or earn coins from a video. A shown
 * knife goes through SetSelectedKnife, which selects it if it is unlocked and otherwise offers its
 * price; UnlockBtn comes back to the same method after a purchase. The video cooldown lives in the
 * preferences as a due time, read again each frame for the button and once more before a reward is
 * paid.
 */
#include "economy/CharacterHandler.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "audio/SoundManager.h"
#include "economy/CharacterInfo.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "platform/base/Log.h"
#include "platform/device/Clock.h"
#include "platform/engine/Access.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/engine/Time.h"
#include "platform/gui/Button.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/gui/TweenEvents.h"
#include "platform/i18n/Numbers.h"
#include "platform/i18n/Translate.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "services/AdmobAds.h"
#include "services/RewardedVideo.h"

using knifeByTolvrin::CoinManager;
using knifeByTolvrin::SoundManager;

namespace {

constexpr const char* kGameSceneName = "knifegame";

// An empty handle is skipped, so a scene may leave out an object this screen refers to.
void SetActive(const engine::Handle<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void PlayTween(const engine::Handle<engine::GameObject>& object, std::string_view name) {
  if (engine::GameObject* o = object.Get())
    if (auto* tweens = o->GetComponent<engine::TweenEvents>()) tweens->Play(name);
}

void Open(const engine::Handle<engine::GameObject>& popUp, std::string_view tween) {
  SetActive(popUp, true);
  PlayTween(popUp, tween);
}

void SetNumber(engine::Text* text, int value) {
  if (!text) return;
  char buffer[engine::kNumberRoom];
  text->SetText(engine::FormatNumber(value, buffer));
}

bool IsOpen(const engine::Handle<engine::GameObject>& popUp) {
  const engine::GameObject* o = popUp.Get();
  return o && o->activeSelf();
}

// Without a wallet the balance reads 0, so a locked knife with a price above 0 counts as too dear.
int Coins() { return CoinManager::Instance() ? CoinManager::Instance()->currentCoins : 0; }

}  // namespace

void CharacterHandler::OnCreate() {
  if (!instanceSlot()) instanceSlot() = this;
}

// Only the holder clears the slot, so destroying a second handler leaves the first one registered.
void CharacterHandler::OnDestroy() {
  if (instanceSlot() == this) instanceSlot().Reset();
}

void CharacterHandler::OnStart() {
  CharacterManager* characters = CharacterManager::Instance();
  engine::GameObject* grid = contentGrid.Get();
  if (characters && grid) {
    for (std::size_t i = 0; i < characters->characters.size(); ++i) {
      const engine::GameObject* entry = characters->characters[i].Get();
      // A skipped entry does not shift the numbering: if entry 1 is gone, the next copy still gets
      // 2, its index in the list, which is what SelectedIndex is compared with.
      if (!entry) continue;
      // The list's entries are inactive; their copies in the grid are what the player sees.
      engine::GameObject* copy = engine::Instantiate(*entry, nullptr);
      copy->transform().SetParent(&grid->transform(), false);
      copy->SetActive(true);
      if (auto* info = copy->GetComponent<CharacterInfo>()) info->characterSequenceNumber = static_cast<int>(i);
    }
    const int index = characters->SelectedIndex();
    // With an index outside the list, the preview, the name and selectedCharInfo stay as they
    // were.
    if (index >= 0 && index < static_cast<int>(characters->characters.size())) {
      if (engine::GameObject* record = characters->characters[index].Get()) {
        if (auto* info = record->GetComponent<CharacterInfo>()) {
          // Until SetSelectedKnife is called, the selection points at the list's own record, not
          // at its copy in the grid.
          selectedCharInfo = info;
          const engine::Image* picture = info->Picture();
          const engine::Sprite* sprite = picture ? picture->sprite : nullptr;
          ShowPreview(sprite);
          if (engine::Text* name = knifeNameTxt.Get()) name->SetMessage(info->UnlockKey());
        }
      }
    }
  }
  ShowCoins();
  ShowSelection();
  ShowVideoButton();
  if (engine::ParticleSystem* particle = unlockedParticle.Get()) particle->gameObject().SetActive(false);
}

// Sprites are placed by their pivot, so the object is shifted to bring the picture's middle onto
// previewCentre. With pivot.y 0, a height of 2 and a scale of 1.5, up is -0.5 * 2 * 1.5 = -1.5,
// and the object sits 1.5 below the centre. A centred pivot needs no shift. A null sprite empties
// the preview and leaves its position alone.
void CharacterHandler::ShowPreview(const engine::Sprite* sp) {
  if (engine::SpriteRenderer* preview = selectedKnife.Get()) {
    preview->sprite = sp;
    if (sp) {
      const float scale = preview->transform().localScale().y;
      const float up = (sp->pivot.y - 0.5f) * sp->WorldSize().y * scale;
      const float right = (sp->pivot.x - 0.5f) * sp->WorldSize().x * scale;
      preview->transform().SetPosition({previewCentre.x + right, previewCentre.y + up, 0.0f});
    }
  }
  if (engine::Image* preview = selectedKnifeMy.Get()) preview->sprite = sp;
}

// Repaints every tile rather than just the two that changed, so it can run after any change of
// selection. Without a selectedTileSprite the chosen tile keeps the plain picture.
void CharacterHandler::ShowSelection() {
  engine::GameObject* grid = contentGrid.Get();
  CharacterManager* characters = CharacterManager::Instance();
  if (!grid || !characters || !tileSprite) return;
  const int selected = characters->SelectedIndex();
  for (const auto& child : grid->children()) {
    const auto* info = child->GetComponent<CharacterInfo>();
    auto* tile = child->GetComponent<engine::Image>();
    if (!info || !tile) continue;
    const bool chosen = info->characterSequenceNumber == selected && selectedTileSprite;
    tile->sprite = chosen ? selectedTileSprite : tileSprite;
  }
}

void CharacterHandler::OnUpdate() {
  // The back key closes the pop-up on top, or leaves the collection.
  if (engine::Input::GetBackPressed()) {
    // The checks form an order of precedence: one press closes one pop-up, and the scene is left
    // only when none of the three is open.
    if (IsOpen(rewardCoinPopUp)) {
      CloseCoinRewardedPopUp();
    } else if (IsOpen(notEnoghCoinPopUp)) {
      CloseNotEnoughApple();
    } else if (IsOpen(NoInternetPanel)) {
      CloseNoInternetPopUp();
    } else {
      BackBtn();
    }
  }
  // Runs each frame so that the countdown moves and the button comes back to life once the wait
  // ends.
  ShowVideoButton();
  // Only the sign of the axis counts: the rays turn at 60 degrees a second, clockwise on screen.
  rotateflg -= 0.2f;
  if (engine::Access::ReduceMotion()) return;  // the rays stand still with reduced motion
  // Scaled by the frame time, so the speed does not depend on the frame rate: with rotateflg below
  // zero, a 0.02 s frame turns the rays by -1.2 degrees.
  const float degrees = 60.0f * engine::Time::DeltaTime() * (rotateflg < 0.0f ? -1.0f : 1.0f);
  if (engine::GameObject* rays = raysObject.Get()) rays->transform().Rotate(degrees);
}

void CharacterHandler::ShowCoins() { SetNumber(totalCoinTxt.Get(), Coins()); }

// Showing an unlocked knife also selects it, through SelectBtn, with the button sound. A locked
// one changes only the preview and the price, and the stored selection stays with the earlier
// knife.
void CharacterHandler::SetSelectedKnife(const engine::Sprite* sp, CharacterInfo& charInfor) {
  selectedCharInfo = &charInfor;
  ShowPreview(sp);
  engine::SpriteRenderer* preview = selectedKnife.Get();
  engine::Image* preview2 = selectedKnifeMy.Get();
  if (engine::Text* name = knifeNameTxt.Get()) name->SetMessage(charInfor.UnlockKey());
  if (charInfor.IsUnlocked()) {
    if (preview) preview->color = unlockedColor;
    if (preview2) preview2->color = unlockedColor;
    SetActive(characterPriceUI, true);
    if (engine::Text* price = characterPriceTxt.Get()) price->SetText("");
    SetActive(priceCoinIcon, false);
    if (engine::Text* label = buyText.Get()) label->SetMessage(engine::TrMark("Select"));
    SelectBtn();
    return;
  }
  if (preview) preview->color = lockedColor;
  if (preview2) preview2->color = lockedColor;
  SetActive(characterPriceUI, true);
  SetNumber(characterPriceTxt.Get(), charInfor.characterPrice);
  SetActive(priceCoinIcon, true);
  if (engine::Text* label = buyText.Get()) label->SetMessage(engine::TrMark("BUY"));
  if (Coins() >= charInfor.characterPrice) SetActive(unlockBtn, true);
}

void CharacterHandler::SelectBtn() {
  PlayButtonSound();
  // The handle may be empty; then the sound plays and the tiles are repainted, but the stored
  // selection is kept.
  CharacterInfo* current = selectedCharInfo.Get();
  if (CharacterManager* characters = CharacterManager::Instance(); characters && current)
    characters->SetSelectedIndex(current->characterSequenceNumber);
  ShowSelection();
}

// A refusal from Unlock is shown as too few coins, and nothing else on the screen changes. After a
// success SetSelectedKnife is run again, so that a knife now reading as unlocked gets its new
// colour and label and becomes the selected one.
void CharacterHandler::UnlockBtn() {
  CharacterInfo* current = selectedCharInfo.Get();
  if (!current) return;
  if (!current->Unlock()) {
    OpenNotEnoughApple();
    return;
  }
  SoundManager::Play(&SoundManager::unlock);
  StartRoutine(PlayUnlockedParticle());
  // The sprite already on show is handed back in, so the picture stays the same while the texts
  // and colours around it change.
  const engine::SpriteRenderer* preview = selectedKnife.Get();
  SetSelectedKnife(preview ? preview->sprite : nullptr, *current);
  const engine::Image* preview2 = selectedKnifeMy.Get();
  SetSelectedKnife(preview2 ? preview2->sprite : nullptr, *current);
  current->UpdateKnifeImg();
  ShowCoins();
}

engine::Routine CharacterHandler::PlayUnlockedParticle() {
  engine::ParticleSystem* particle = unlockedParticle.Get();
  if (!particle) co_return;
  particle->gameObject().SetActive(true);
  particle->Play();
  co_await engine::WaitForSeconds(particle->startLifetimeMultiplier());
  // The handle is looked up again because the particle system may have been destroyed during the
  // wait; the pointer taken before it must not be used here.
  if (engine::ParticleSystem* still = unlockedParticle.Get()) still->gameObject().SetActive(false);
}

void CharacterHandler::BackBtn() {
  PlayButtonSound();
  engine::SceneManager::LoadScene(kGameSceneName);
}

void CharacterHandler::watchVideoForFreeCoin() {
  if (engine::Device::network().Reachability() == engine::NetworkReachability::NotReachable) {
    Open(NoInternetPanel, "NoInternetPanelOpen");
    return;
  }
  // A press during the cooldown is ignored without a message; the label already shows the time
  // left.
  if (VideoWaitSeconds() > 0.0) return;
  // The video pays when it closes, through the controller's reward for this tag.
  if (AdmobAds* ads = AdmobAds::instance()) {
    // The tag must be in place before Show, since the reward is chosen by it.
    ads->SendRewardsFor = AdmobAds::kRewardForExtraCapsule;
    if (ads->rewardedAd) ads->rewardedAd->Show();
  }
}

// Seconds until the next video may pay, 0 when it may pay now. An absent or unreadable due time
// counts as 0.
double CharacterHandler::VideoWaitSeconds() {
  const std::string_view stored = engine::PlayerPrefs::GetStringView(kVideoDueKey, "");
  if (stored.empty()) return 0.0;
  const char* error = "";
  const std::optional<knifeByTolvrin::DateTime> due = knifeByTolvrin::DailyRewardManager::Unpack(stored, error);
  if (!due) {
    // This runs every frame, so a bad value is remembered and logged once; a different bad value
    // is logged again.
    if (reportedBadValue_ != stored) {
      reportedBadValue_ = stored;
      engine::LogWarning(std::string("coin video: ") + kVideoDueKey + " holds " + engine::QuoteForLog(stored) + ", " +
                         error + "; the video pays now");
    }
    return 0.0;
  }
  const double left =
      static_cast<double>(due->ticks - engine::Device::clock().UtcNowTicks()) / static_cast<double>(engine::kTicksPerSecond);
  // A due time in the past gives 0, and one too far ahead, as after the clock was set back, reads
  // as one cooldown. With a cooldown of 300, 90 seconds left stays 90 and 1000 becomes 300.
  return std::clamp(left, 0.0, static_cast<double>(videoCooldownSeconds));
}

void CharacterHandler::ShowVideoButton() {
  const double wait = VideoWaitSeconds();
  if (engine::GameObject* object = watchVideoBtn.Get())
    if (auto* button = object->GetComponent<engine::Button>()) button->interactable = wait <= 0.0;
  engine::Text* label = watchVideoTxt.Get();
  if (!label) return;
  if (wait <= 0.0) {
    label->SetText("+100");
    return;
  }
  // Minutes and seconds left, rounded up, so the wait never reads 0:00.
  const auto seconds = static_cast<long long>(std::ceil(wait));
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld:%02lld", seconds / 60, seconds % 60);
  // snprintf returns a negative number on failure, which would turn into a huge length; the max
  // makes it an empty label.
  label->SetText(std::string_view(buffer, static_cast<std::size_t>(std::max(n, 0))));
}

void CharacterHandler::ReviveSuccess_and_Add_Extra_capsule() {
  // A second reward inside the cooldown (a video shown twice somehow) pays nothing.
  if (VideoWaitSeconds() > 0.0) return;
  // Rounded to whole seconds first, so the due time is worked out in integer ticks.
  const std::int64_t cooldown = static_cast<std::int64_t>(std::llround(videoCooldownSeconds)) * engine::kTicksPerSecond;
  engine::PlayerPrefs::SetString(
      kVideoDueKey, knifeByTolvrin::DailyRewardManager::Pack(
                        {engine::Device::clock().UtcNowTicks() + cooldown, knifeByTolvrin::DateTime::Kind::Utc}));
  // The new due time is saved before the coins are added, so an interruption between the two
  // cannot leave a paid reward without its cooldown.
  engine::PlayerPrefs::Save();
  SetActive(watchVideoBtn, false);
  PlayTween(notEnoghCoinPopUp, "NotEnoughAppleClose");
  if (CoinManager* wallet = CoinManager::Instance()) wallet->AddCoins(kVideoReward);
  // Comes after AddCoins so that the total shown includes the reward.
  ShowCoins();
  Open(rewardCoinPopUp, "FreeCoinPanelOpen");
}

void CharacterHandler::OpenNotEnoughApple() { Open(notEnoghCoinPopUp, "NotEnoughAppleOpen"); }
// Closing only plays the tween; the pop-up is not deactivated here, and IsOpen stays true for as
// long as it is active.
void CharacterHandler::CloseNotEnoughApple() { PlayTween(notEnoghCoinPopUp, "NotEnoughAppleClose"); }
void CharacterHandler::OpenCoinRewardedPopUp() { Open(rewardCoinPopUp, "FreeCoinPanelOpen"); }
void CharacterHandler::CloseCoinRewardedPopUp() { PlayTween(rewardCoinPopUp, "FreeCoinPanelClose"); }
void CharacterHandler::CloseNoInternetPopUp() { PlayTween(NoInternetPanel, "NoInternetPanelClose"); }

void CharacterHandler::PlayButtonSound() { SoundManager::Play(&SoundManager::button); }
