#pragma once
// The knife collection screen: builds the grid from the collection's list, shows the current
// entry in two previews (tinted by whether it is usable) with its price and the buy/select
// button, buys and selects knives, shows the coin count, pays 100 coins for a watched video,
// opens and closes its three pop-ups by their tween events and turns the rays behind the
// preview. One lives in the collection scene; its entries find it through Instance().
//
// The video for coins pays once per cooldown: the moment it may pay again is stored (a UTC
// moment, so a change of zone moves nothing) and the button shows the time left until then and
// takes no press. A clock turned back never makes the wait longer than the cooldown, and a
// stored value that cannot be read counts as no wait (said once in the log).

#include "platform/base/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/RunContext.h"
#include "platform/render/Sprite.h"

namespace engine {
class GameObject;
class Image;
class ParticleSystem;
class SpriteRenderer;
class Text;
}  // namespace engine

class CharacterInfo;

class CharacterHandler : public engine::Component {
 public:
  // The reward tag that routes a watched video to this screen.
  static constexpr const char* kRewardTag = "rewardForExtraCapsule";
  static constexpr int kVideoReward = 100;
  static constexpr const char* kVideoDueKey = "knife_COIN_VIDEO_TIME";

  static CharacterHandler* Instance() { return instanceSlot().Get(); }

  // --- scene settings ---
  engine::Color lockedColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Color unlockedColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Handle<engine::SpriteRenderer> selectedKnife;  // the large preview
  engine::Handle<engine::Image> selectedKnifeMy;         // the second preview
  engine::Handle<engine::ParticleSystem> unlockedParticle;
  engine::Handle<engine::GameObject> contentGrid;
  engine::Handle<engine::Text> totalCoinTxt;
  engine::Handle<engine::Text> characterPriceTxt;
  engine::Handle<engine::GameObject> characterPriceUI;
  engine::Handle<engine::GameObject> unlockBtn;
  engine::Handle<engine::Text> buyText;
  engine::Handle<engine::GameObject> watchVideoBtn;
  engine::Handle<engine::Text> watchVideoTxt;  // "+100", or the time left until the video pays again
  float videoCooldownSeconds = 600.0f;
  engine::Handle<engine::GameObject> rewardCoinPopUp;
  engine::Handle<engine::GameObject> notEnoghCoinPopUp;
  engine::Handle<engine::GameObject> NoInternetPanel;
  engine::Handle<engine::GameObject> raysObject;
  // Presentation beside the previews: the current knife's name, and the coin icon of the
  // price display, shown only while there is a price to read.
  engine::Handle<engine::Text> knifeNameTxt;
  engine::Handle<engine::GameObject> priceCoinIcon;
  // The large preview stands centred on this world point whatever its picture's pivot.
  engine::Vec2 previewCentre{};
  // The grid tile's background, and the one of the selected knife's tile.
  const engine::Sprite* tileSprite = nullptr;
  const engine::Sprite* selectedTileSprite = nullptr;

  // The current entry: the one the previews show and the buttons act on.
  engine::Handle<CharacterInfo> selectedCharInfo;
  float rotateflg = 0.0f;

  // --- button actions ---
  void UnlockBtn();
  void SelectBtn();
  void BackBtn();
  void watchVideoForFreeCoin();
  void OpenNotEnoughApple();
  void CloseNotEnoughApple();
  void OpenCoinRewardedPopUp();
  void CloseCoinRewardedPopUp();
  void CloseNoInternetPopUp();
  void PlayButtonSound();

  // Makes `charInfor` the current entry and shows `sp` on both previews; an unlocked knife is
  // selected at once.
  void SetSelectedKnife(const engine::Sprite* sp, CharacterInfo& charInfor);
  // The reward of a watched video with this screen's tag: 100 coins, once per cooldown.
  void ReviveSuccess_and_Add_Extra_capsule();
  // Seconds until the video pays again (0: it pays now).
  double VideoWaitSeconds();

  engine::Routine PlayUnlockedParticle();

  void OnCreate() override;
  void OnDestroy() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ShowCoins();
  void ShowPreview(const engine::Sprite* sp);
  // Marks the selected knife's tile in the grid.
  void ShowSelection();
  void ShowVideoButton();
  std::string reportedBadValue_;  // the unreadable stored due time already reported

  // This run's instance (engine::RunContext): a second run in one process never sees it.

  static engine::Handle<CharacterHandler>& instanceSlot() {
    return engine::RunContext::Current().Get<engine::Handle<CharacterHandler>>();
  }
};
