// The star-rating pop-up: what a submit does for each rating, and closing.

#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/RecordingLinkOpener.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Services.h"
#include "support/EngineFixture.h"
#include "ui/Setting.h"

namespace {

class SettingTest : public testing_support::EngineFixture {
 protected:
  // Builds the pop-up by hand, with its parts hidden, and runs one frame before a test begins.
  SettingTest() {
    engine::GameObject* root = engine::GameObject::Create("Rating");
    setting = root->AddComponent<Setting>();
    setting->storeLink = "https://store.example.org/app/zuzod";
    setting->Ratepop = engine::GameObject::Create("Ratepop", root);
    setting->feedbacks = engine::GameObject::Create("feedbacks", root);
    setting->feedbacks1 = engine::GameObject::Create("feedbacks1", root);
    // Six entries let the index equal the star's number; entry 0 stays unset, and the loops here
    // start at 1.
    setting->starts.resize(6);
    for (int k = 1; k <= 5; ++k) setting->starts[k] = engine::GameObject::Create("Star" + std::to_string(k), root);
    // Taking the address of the dereferenced field gives plain object pointers, so the list has a
    // single element type.
    for (auto* o : {&*setting->Ratepop, &*setting->feedbacks, &*setting->feedbacks1}) o->SetActive(false);
    for (int k = 1; k <= 5; ++k) setting->starts[k]->SetActive(false);
    Frames(1);
  }
  int StarsShown() {
    int n = 0;
    for (int k = 1; k <= 5; ++k) n += setting->starts[k]->activeSelf();
    return n;
  }
  const std::vector<std::string>& Opened() { return eng().devices().simulated.links->OpenedLinks(); }
  Setting* setting = nullptr;
};

// The cases share one Setting and run in sequence, so each also relies on the one before having
// reset the stars and the rating.
TEST_F(SettingTest, SubmitDoesWhatTheRatingAsks) {
  struct Case {
    const char* name;
    int stars;
    bool opensStore;
    bool popUpStays;
    const char* message;  // the feedback shown, or null
  };
  const Case cases[] = {
      {"five stars go to the store page", 5, true, false, nullptr},
      {"three stars thank the player and stay in the game", 3, false, false, "feedbacks1"},
      {"no stars ask for some and keep the pop-up", 0, false, true, "feedbacks"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Links opened by earlier cases stay in the record, so only the growth since this point is
    // compared.
    const std::size_t opened = Opened().size();
    setting->rate();
    setting->RateGame(c.stars);
    EXPECT_EQ(StarsShown(), c.stars);
    setting->Submit();
    EXPECT_EQ(Opened().size(), opened + (c.opensStore ? 1 : 0));
    if (c.opensStore) {
      EXPECT_EQ(Opened().back(), "https://store.example.org/app/zuzod");
      EXPECT_EQ(engine::PlayerPrefs::GetString("rate"), "false");
    }
    EXPECT_EQ(setting->Ratepop->activeSelf(), c.popUpStays);
    EXPECT_EQ(StarsShown(), 0);
    EXPECT_EQ(setting->ratedStar, 0);
    // The null test comes first because building a std::string from a null pointer is undefined.
    EXPECT_EQ(setting->feedbacks->activeSelf(), c.message && std::string(c.message) == "feedbacks");
    EXPECT_EQ(setting->feedbacks1->activeSelf(), c.message && std::string(c.message) == "feedbacks1");
    // The two waits bracket the end of the message: still shown after 0.85 s, gone after 0.95 s.
    // Changing its duration means moving both.
    Seconds(0.85f);
    if (c.message) {
      EXPECT_TRUE(setting->gameObject().FindDescendant(c.message)->activeSelf()) << "still shown";
    }
    Seconds(0.1f);
    EXPECT_FALSE(setting->feedbacks->activeSelf());
    EXPECT_FALSE(setting->feedbacks1->activeSelf());
  }
}

// Closing clears the stars on screen but not ratedStar, so a submit without a new choice acts on
// the old 3 and shows the thanks, with no store page opened.
TEST_F(SettingTest, ClosingKeepsTheRatingForALaterSubmit) {
  setting->rate();
  setting->RateGame(3);
  setting->close();
  EXPECT_FALSE(setting->Ratepop->activeSelf());
  EXPECT_EQ(StarsShown(), 0);
  EXPECT_EQ(setting->ratedStar, 3);
  setting->rate();
  setting->Submit();
  EXPECT_TRUE(setting->feedbacks1->activeSelf()) << "counted as three stars";
  EXPECT_TRUE(Opened().empty());
}

// Five stars lead to the store, as the cases above show, so an empty record here means the link
// itself was turned away.
TEST_F(SettingTest, AStoreLinkTheLinkServiceRefusesIsNotOpened) {
  setting->storeLink = "javascript:alert(1)";
  setting->RateGame(5);
  setting->Submit();
  EXPECT_TRUE(Opened().empty());
  EXPECT_FALSE(setting->Ratepop->activeSelf());
}

}  // namespace
