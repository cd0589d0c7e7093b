// The language the game speaks: a saved choice wins over the system's, survives a restart, and
// a saved value that is no language of ours falls back to the system's.

#include "ui/LanguageSetting.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"
#include "support/Catalogues.h"
#include "support/EngineFixture.h"
#include "support/GameFixture.h"
#include "support/UiBounds.h"

namespace {

class LanguageSettingTest : public testing_support::EngineFixture {
 protected:
  ~LanguageSettingTest() override { engine::SetLanguage("en"); }
};

TEST_F(LanguageSettingTest, TheSavedChoiceWinsAndAnUnknownOneFollowsTheSystem) {
  const std::string system = engine::SystemLanguage();
  LanguageSetting::Apply();
  EXPECT_EQ(engine::CurrentLanguage(), system);
  EXPECT_EQ(LanguageSetting::Saved(), "");

  LanguageSetting::Choose("ko");
  EXPECT_EQ(engine::CurrentLanguage(), "ko");
  engine::SetLanguage("en");  // a restart: the store keeps the choice
  LanguageSetting::Apply();
  EXPECT_EQ(engine::CurrentLanguage(), "ko");
  EXPECT_EQ(engine::PlayerPrefs::GetString(LanguageSetting::LANGUAGE_PPK), "ko");

  // A choice that is no language of ours changes nothing; a stored one (edited, or from a later
  // version) is ignored.
  LanguageSetting::Choose("xx");
  EXPECT_EQ(engine::CurrentLanguage(), "ko");
  engine::PlayerPrefs::SetString(LanguageSetting::LANGUAGE_PPK, "tlh");
  LanguageSetting::Apply();
  EXPECT_EQ(engine::CurrentLanguage(), system);
  EXPECT_EQ(LanguageSetting::Saved(), "");
}

// The list on the settings page switches the language at once: the texts already shown read in
// the new language from the next frame, without the screen being built again, and the choice is
// kept with the saved game.
class LanguageListTest : public testing_support::GameFixture {
 protected:
  LanguageListTest() { engine::UseCatalogues(testing_support::BuildCatalogues()); }
  ~LanguageListTest() override { engine::SetLanguage("en"); }
  std::string Shown(const std::string& name) {
    testing_support::ShownElements();  // a frame drawn
    for (const auto& root : engine::SceneManager::GetActiveScene().roots())
      if (engine::GameObject* o = root->name() == name ? root.get() : root->FindDescendant(name))
        if (auto* text = o->GetComponent<engine::Text>()) return text->text();
    ADD_FAILURE() << "no text " << name;
    return {};
  }
};

TEST_F(LanguageListTest, AChoiceSwitchesEveryShownTextAtOnceAndIsKept) {
  ReachHome();
  ASSERT_TRUE(Press("SettingBtn"));
  Seconds(0.5f);
  EXPECT_EQ(Shown("SettingsTitle"), "SETTINGS");
  EXPECT_EQ(Shown("LanguageLabel"), "English");
  ASSERT_TRUE(Press("LanguageBtn"));
  Seconds(0.5f);
  ASSERT_TRUE(Press("Language_de"));
  Seconds(0.2f);
  EXPECT_EQ(engine::CurrentLanguage(), "de");
  EXPECT_EQ(engine::PlayerPrefs::GetString(LanguageSetting::LANGUAGE_PPK), "de");
  const std::string title = Shown("LanguageTitle");
  EXPECT_NE(title, "LANGUAGE") << "the list's own title reads in German at once";
  EXPECT_EQ(title, engine::Tr("LANGUAGE"));
  EXPECT_EQ(Shown("LanguageLabel"), "Deutsch");
  ASSERT_TRUE(Press("LanguageBackBtn"));
  Seconds(0.5f);
  EXPECT_EQ(Shown("SettingsTitle"), engine::Tr("SETTINGS"));
  EXPECT_NE(Shown("SettingsTitle"), "SETTINGS");
  // Back in English, the same labels read as before.
  ASSERT_TRUE(Press("LanguageBtn"));
  Seconds(0.5f);
  ASSERT_TRUE(Press("Language_en"));
  Seconds(0.2f);
  EXPECT_EQ(Shown("LanguageTitle"), "LANGUAGE");
  EXPECT_EQ(engine::PlayerPrefs::GetString(LanguageSetting::LANGUAGE_PPK), "en");
}

}  // namespace
