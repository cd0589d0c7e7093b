// The knife collection screen in its own scene: buying, picking and selecting knives, the video
// reward, the pop-ups and the rays, with the shipped knife list.

#include <cmath>
#include <gtest/gtest.h>

#include "economy/CharacterHandler.h"
#include "economy/CharacterInfo.h"
#include "economy/CharacterManager.h"
#include "economy/CoinManager.h"
#include "economy/DailyRewardManager.h"
#include "platform/device/Clock.h"
#include "platform/ads/scripted/ScriptedAdService.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedNetwork.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/gui/Image.h"
#include "platform/gui/Text.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "services/AdmobAds.h"
#include "support/GameFixture.h"

namespace {

using knifeByTolvrin::CoinManager;
using testing_support::GameFixture;

// The members are public because the case table's lambdas reach them through a plain
// CharacterHandlerTest reference, which protected access would not allow even inside a test body.
class CharacterHandlerTest : public GameFixture {
 public:
  // Opens the collection with `coins` in the wallet.
  void Open(int coins) {
    eng().LoadSceneNow(kCharacterSceneName);
    Frames(2);
    ASSERT_NE(Handler(), nullptr);
    // Set once the scene has started, so nothing done to the wallet during loading can replace the
    // amount. This writes the field directly, so a test that checks the total's text has to
    // trigger a change through the handler first.
    CoinManager::Instance()->currentCoins = coins;
  }
  CharacterHandler* Handler() { return CharacterHandler::Instance(); }
  int Coins() { return CoinManager::Instance()->currentCoins; }
  // The grid's copy of the knife at `index`.
  CharacterInfo& Entry(int index) {
    // The index is not checked, and the reference belongs to the open screen: fetch it again after
    // another scene load. Grid position equals list position, which the first test below confirms.
    return *Handler()->contentGrid->children()[static_cast<std::size_t>(index)]->GetComponent<CharacterInfo>();
  }
  // Plays of a sound since the current case began.
  int PlaysOf(const std::string& name) {
    int n = 0;
    // Each comparison adds 0 or 1. The list of plays grows through the whole test, so counting
    // starts at the mark in playsBefore.
    for (std::size_t i = playsBefore; i < Plays().size(); ++i) n += Plays()[i].clip == name;
    return n;
  }
  std::size_t playsBefore = 0;
  // An empty handle counts as not shown, so a check for hidden also passes when the object is
  // gone.
  bool Shown(const engine::Handle<engine::GameObject>& object) { return object && object->activeSelf(); }
  int Selected() { return CharacterManager::Instance()->SelectedIndex(); }
};

TEST_F(CharacterHandlerTest, TheGridHoldsEveryKnifeInOrderWithUpperCaseNames) {
  Open(0);
  const auto& list = CharacterManager::Instance()->characters;
  ASSERT_GE(list.size(), 16u);
  // This has to stop the test on failure, because the loop below indexes the grid by the size of
  // the list.
  ASSERT_EQ(Handler()->contentGrid->children().size(), list.size());
  for (int i = 0; i < static_cast<int>(list.size()); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(Entry(i).characterSequenceNumber, i);
    // UnlockKey upper-cases the name, so the two are equal just when the entry's name is in upper
    // case already.
    EXPECT_EQ(Entry(i).characterName, Entry(i).UnlockKey());
    EXPECT_EQ(Entry(i).Picture()->color, Entry(i).IsUnlocked() ? engine::Color::White() : engine::Color(0, 0, 0, 1))
        << "locked knives are black silhouettes";
  }
  EXPECT_EQ(Entry(0).txt->text(), "Unlocked");
  EXPECT_EQ(Entry(1).txt->text(), std::to_string(Entry(1).characterPrice));
  // Until a pick, the current entry is the list's own record of the selected knife.
  EXPECT_EQ(Handler()->selectedCharInfo.Get(), list[0]->GetComponent<CharacterInfo>());
}

// The collection's edge cases, each from a fresh collection screen.
TEST_F(CharacterHandlerTest, BuyingPickingAndSelecting) {
  // One row of the table: act runs on a freshly opened screen, one frame follows, then check looks
  // at the result. Both receive the fixture as an argument since the lambdas capture nothing.
  struct Case {
    const char* name;
    int coins;
    std::function<void(CharacterHandlerTest&)> act;
    std::function<void(CharacterHandlerTest&)> check;
  };
  const Case cases[] = {
      {"an exact price buys and leaves 0", 0,
       [](CharacterHandlerTest& t) {
         // The price is known once the grid exists, so the row opens with 0 coins and fills the
         // wallet here. A balance equal to the price must be enough.
         CoinManager::Instance()->currentCoins = t.Entry(1).characterPrice;
         t.Entry(1).HandleOnClick();
         t.Handler()->UnlockBtn();
       },
       [](CharacterHandlerTest& t) {
         EXPECT_EQ(t.Coins(), 0);
         EXPECT_EQ(t.Handler()->totalCoinTxt->text(), "0");
         EXPECT_EQ(t.Entry(1).txt->text(), "Unlocked");
         EXPECT_FALSE(t.Entry(1).appleimage->activeSelf());
         EXPECT_EQ(t.PlaysOf("unlock"), 1);
       }},
      {"the stored flag is the upper-cased name", 1000,
       [](CharacterHandlerTest& t) {
         t.Entry(2).characterName = "Cleaver";  // the case an entry was given in does not matter
         t.Entry(2).HandleOnClick();
         t.Handler()->UnlockBtn();
       },
       [](CharacterHandlerTest&) {
         EXPECT_EQ(engine::PlayerPrefs::GetInt("CLEAVER", 0), 1);
         EXPECT_FALSE(engine::PlayerPrefs::HasKey("Cleaver"));
       }},
      {"picking an unlocked knife selects and stores it", 0,
       [](CharacterHandlerTest& t) {
         // The flag is written after the grid was built, so the click has to notice an unlock that
         // the entry did not have when it was created.
         engine::PlayerPrefs::SetInt(t.Entry(3).UnlockKey(), 1);
         t.Entry(3).HandleOnClick();
       },
       [](CharacterHandlerTest& t) {
         EXPECT_EQ(t.Selected(), 3);
         EXPECT_EQ(t.Handler()->buyText->text(), "Select");
         EXPECT_EQ(t.Handler()->selectedKnife->color, t.Handler()->unlockedColor);
         EXPECT_EQ(t.PlaysOf("button"), 1);
       }},
      {"picking a locked knife only previews it", 0, [](CharacterHandlerTest& t) { t.Entry(4).HandleOnClick(); },
       [](CharacterHandlerTest& t) {
         // Two selections are kept apart here: SelectedIndex stays on knife 0, the one in use,
         // while selectedCharInfo moves to the entry being looked at.
         EXPECT_EQ(t.Selected(), 0);
         EXPECT_EQ(t.Handler()->selectedCharInfo.Get(), &t.Entry(4));
         EXPECT_EQ(t.Handler()->buyText->text(), "BUY");
         EXPECT_EQ(t.Handler()->characterPriceTxt->text(), std::to_string(t.Entry(4).characterPrice));
         EXPECT_EQ(t.Handler()->selectedKnife->sprite, t.Entry(4).Picture()->sprite);
         EXPECT_EQ(t.Handler()->selectedKnife->color, t.Handler()->lockedColor);
         EXPECT_EQ(t.Handler()->selectedKnifeMy->color, t.Handler()->lockedColor);
       }},
      {"after a purchase the bought knife is selected", 5000,
       [](CharacterHandlerTest& t) {
         // The click must come first, as UnlockBtn takes no argument and acts on the entry picked
         // last.
         t.Entry(5).HandleOnClick();
         t.Handler()->UnlockBtn();
       },
       [](CharacterHandlerTest& t) {
         EXPECT_EQ(t.Selected(), 5);
         EXPECT_EQ(t.Coins(), 5000 - t.Entry(5).characterPrice);
         EXPECT_EQ(t.Entry(5).Picture()->color, engine::Color::White());
       }},
      {"not enough coins opens the pop-up and charges nothing", 10,
       [](CharacterHandlerTest& t) {
         t.Entry(6).HandleOnClick();
         t.Handler()->UnlockBtn();
       },
       [](CharacterHandlerTest& t) {
         EXPECT_EQ(t.Coins(), 10);
         EXPECT_TRUE(t.Shown(t.Handler()->notEnoghCoinPopUp));
         // Checks that the key is absent, not merely 0: a refused purchase must write no flag at
         // all.
         EXPECT_FALSE(engine::PlayerPrefs::HasKey(t.Entry(6).UnlockKey()));
         EXPECT_EQ(t.Selected(), 0);
         EXPECT_EQ(t.PlaysOf("unlock"), 0);
       }},
      {"UnlockBtn on an unlocked knife charges nothing but plays and selects", 300,
       [](CharacterHandlerTest& t) {
         engine::PlayerPrefs::SetInt(t.Entry(7).UnlockKey(), 1);
         t.Entry(7).HandleOnClick();
         t.Handler()->UnlockBtn();
       },
       [](CharacterHandlerTest& t) {
         EXPECT_EQ(t.Coins(), 300);
         EXPECT_EQ(t.Selected(), 7);
         // The sound and the effect belong to the button press, not to the payment, so they are
         // expected although the balance stays at 300.
         EXPECT_EQ(t.PlaysOf("unlock"), 1);
         EXPECT_TRUE(t.Handler()->unlockedParticle->gameObject().activeSelf());
         EXPECT_GT(t.Handler()->unlockedParticle->particleCount(), 0u);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case buys another knife, so only the selection needs resetting.
    engine::PlayerPrefs::SetInt(CharacterManager::Selected_Character_Key, 0);
    Open(c.coins);
    // Marked after Open, so neither the plays of earlier rows nor those of loading the screen are
    // counted. Without it the first row's "unlock" would still count in the row that expects 0.
    playsBefore = Plays().size();
    c.act(*this);
    Frames(1);
    c.check(*this);
  }
}

TEST_F(CharacterHandlerTest, TheUnlockEffectEndsAfterItsLifetime) {
  Open(0);
  Handler()->UnlockBtn();  // the selected, free knife: nothing is charged
  Frames(1);
  engine::ParticleSystem* effect = Handler()->unlockedParticle.Get();
  ASSERT_TRUE(effect->gameObject().activeSelf());
  // The extra tenth of a second keeps the check clear of the frame on which the lifetime runs out.
  Seconds(effect->startLifetimeMultiplier() + 0.1f);
  EXPECT_FALSE(effect->gameObject().activeSelf());
}

TEST_F(CharacterHandlerTest, AVideoRewardAddsOneHundredOnceAndHidesTheButton) {
  Open(20);
  Handler()->OpenNotEnoughApple();
  Frames(20);
  // Calls the reward directly, without an advertisement, so this test covers just the payment and
  // the pop-ups: 20 + 100 = 120.
  Handler()->ReviveSuccess_and_Add_Extra_capsule();
  EXPECT_EQ(Coins(), 120);
  EXPECT_EQ(Handler()->totalCoinTxt->text(), "120");
  EXPECT_FALSE(Shown(Handler()->watchVideoBtn));
  EXPECT_TRUE(Shown(Handler()->rewardCoinPopUp));
  Frames(30);
  EXPECT_FALSE(Shown(Handler()->notEnoghCoinPopUp)) << "its close tween hides it";
  // Read again after the frames in which the pop-up closes, so a payment repeated by the closing
  // would show up as 220.
  EXPECT_EQ(Coins(), 120);
}

// The stored moment the video pays again, read with care: a clock turned back waits no longer
// than the cooldown, and what cannot be read is no wait.
TEST_F(CharacterHandlerTest, TheVideosWaitIsBoundedByItsCooldown) {
  Open(0);
  const std::int64_t now = engine::Device::clock().UtcNowTicks();
  // Packs a moment through DailyRewardManager, so the rows hold text in the format the reader
  // expects.
  const auto at = [](std::int64_t ticks) {
    return knifeByTolvrin::DailyRewardManager::Pack({ticks, knifeByTolvrin::DateTime::Kind::Utc});
  };
  const struct {
    const char* name;
    std::string stored;
    double wait;
  } cases[] = {
      {"none stored", "", 0.0},
      {"five minutes to go", at(now + 300 * engine::kTicksPerSecond), 300.0},
      {"passed", at(now - engine::kTicksPerSecond), 0.0},
      {"the clock was turned back a day", at(now + engine::kTicksPerDay), Handler()->videoCooldownSeconds},
      {"unreadable", "soon", 0.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    engine::PlayerPrefs::SetString(CharacterHandler::kVideoDueKey, c.stored);
    // The screen is opened once for all rows, so the wait has to be worked out from the stored
    // text on each call. A due time 300 seconds ahead gives 300, one a second ago gives 0 and not
    // -1, and one a day ahead is cut to the cooldown.
    EXPECT_NEAR(Handler()->VideoWaitSeconds(), c.wait, 1e-3);
  }
}

// The watch-video button through the advertising controller of the collection scene: the video
// is shown, and its close pays 100 coins once (the tag is cleared before the reward).
TEST_F(CharacterHandlerTest, TheVideoButtonShowsTheRewardedVideoAndItsClosePaysOnce) {
  // The service is created and set to fill before Open, because the scene's controller asks for
  // its video while starting.
  engine::ScriptedAdService service;
  service.autoFill = true;
  Open(20);
  Frames(3);  // the collection's controller starts and its rewarded video loads
  ASSERT_TRUE(AdmobAds::RewardedAdLoaded());
  Handler()->watchVideoForFreeCoin();
  Frames(1);
  EXPECT_EQ(Coins(), 20) << "nothing is paid while the video plays";
  // The reward is earned first and the close follows; the balance is read after both, once the
  // frames have let the payment through.
  service.EarnReward();
  service.Close();
  Frames(60);
  EXPECT_EQ(Coins(), 120);
  EXPECT_FALSE(Shown(Handler()->watchVideoBtn));
  EXPECT_TRUE(Shown(Handler()->rewardCoinPopUp));
  // No new video was shown, so this close has nothing to pay for; a tag left standing would bring
  // the balance to 220.
  service.Close();
  Frames(60);
  EXPECT_EQ(Coins(), 120) << "a second close pays nothing";
}

TEST_F(CharacterHandlerTest, WithoutANetworkTheVideoButtonOpensTheNoInternetPopUp) {
  Open(0);
  // The network goes away after the screen has opened, so the button must look at it when pressed.
  // The panel is expected at once, with no frame in between, while closing is given 30 frames.
  eng().devices().simulated.network->SetReachability(engine::NetworkReachability::NotReachable);
  Handler()->watchVideoForFreeCoin();
  EXPECT_TRUE(Shown(Handler()->NoInternetPanel));
  Handler()->CloseNoInternetPopUp();
  Frames(30);
  EXPECT_FALSE(Shown(Handler()->NoInternetPanel));
  EXPECT_EQ(Coins(), 0);
}

TEST_F(CharacterHandlerTest, TheRaysTurnAtSixtyDegreesASecondHoweverLongTheScreenIsOpen) {
  Open(0);
  engine::GameObject& rays = *Handler()->raysObject;
  auto turnOver = [&](float seconds) {
    const float before = rays.transform().localEulerAngles().z;
    Seconds(seconds);
    // Turning clockwise lowers z, which wraps at 0. From 10 to 310 the difference is -300; adding
    // 720 gives 420, and the remainder by 360 is the 60 degrees turned. Full turns are lost, so
    // measure spans shorter than one turn.
    return std::fmod(before - rays.transform().localEulerAngles().z + 720.0f, 360.0f);
  };
  // At 60 degrees a second, 1.5 degrees allow for 0.025 seconds of frame rounding.
  EXPECT_NEAR(turnOver(1.0f), 60.0f, 1.5f);
  // Half a minute is five full turns, long enough for a speed that builds up with time to show in
  // the next measurement.
  Seconds(30.0f);
  EXPECT_NEAR(turnOver(1.0f), 60.0f, 1.5f) << "still the same speed, clockwise";
}

TEST_F(CharacterHandlerTest, BackLoadsTheGameSceneWithTheNewKnife) {
  ReachHome();
  ASSERT_TRUE(Press("CharacterBtn"));
  Seconds(0.3f);
  Frames(2);
  ASSERT_EQ(eng().ActiveScene().name(), kCharacterSceneName);
  // The purse has to cover the price of knife 2, or UnlockBtn would leave the old knife selected.
  CoinManager::Instance()->currentCoins = 1000;
  Entry(2).HandleOnClick();
  Handler()->UnlockBtn();
  ASSERT_TRUE(Press("BackBtn"));
  Frames(3);
  ASSERT_EQ(eng().ActiveScene().name(), kGameSceneName);
  Frames(30);
  // The picture comes from the manager's list, since the grid entry clicked above belonged to the
  // collection scene, which has been left by now.
  const engine::Sprite* cleaver =
      CharacterManager::Instance()->characters[2]->GetComponent<CharacterInfo>()->Picture()->sprite;
  ASSERT_NE(Game()->dynamicKnifePrefab.Get(), nullptr);
  EXPECT_EQ(Game()->dynamicKnifePrefab->GetComponent<engine::SpriteRenderer>()->sprite, cleaver)
      << "the thrown knife carries the new picture";
}

}  // namespace
