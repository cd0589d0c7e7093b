// The language the game speaks: a saved choice wins over the system's, survives a restart, and
// a saved value that is no language of ours falls back to the system's. Where a language's face
// comes later (the page fetches it), the language waits for its face.

#include "ui/LanguageSetting.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Services.h"
#include "platform/gui/Text.h"
#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"
#include "platform/render/TextRasterizer.h"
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

// As the page has it: the faces for Japanese, Chinese and Korean come when asked for. A
// language is spoken only once its face is in (its texts would draw as boxes before), the game
// keeping its language meanwhile; a face that cannot be had is said once and changes nothing.
class LateFaceTest : public LanguageSettingTest {
 protected:
  LateFaceTest() : fonts_(engine::TextRasterizer::FallbackFonts()) {
    engine::TextRasterizer::SetFallbackFonts({});
    LanguageSetting::FetchFacesWith([this](const std::string& code) { asked.push_back(code); });
    engine::SetLanguage("en");
  }
  ~LateFaceTest() override {
    LanguageSetting::FetchFacesWith({});
    engine::TextRasterizer::SetFallbackFonts(fonts_);
  }
  std::vector<std::string> asked;
  int spoken = 0;
  std::function<void()> Spoken() {
    return [this] { ++spoken; };
  }

 private:
  std::vector<engine::TextRasterizer::FallbackFont> fonts_;
};

TEST_F(LateFaceTest, ALanguageIsSpokenWhenItsFaceIsInAndTheLastChoiceWins) {
  LanguageSetting::Choose("ja", Spoken());
  EXPECT_EQ(engine::CurrentLanguage(), "en");
  EXPECT_EQ(asked, std::vector<std::string>{"ja"});
  EXPECT_EQ(spoken, 0);
  EXPECT_EQ(LanguageSetting::Saved(), "ja") << "the choice is kept while its face is on its way";
  LanguageSetting::FaceArrived("ja", "/fonts/NotoSansCJK-Bold-ja.otf", "");
  EXPECT_EQ(engine::CurrentLanguage(), "ja");
  EXPECT_EQ(spoken, 1);
  EXPECT_TRUE(LanguageSetting::FaceReady("ja"));

  // Korean asked for, then German picked before its face is in: German at once, and the late
  // Korean face switches nothing, but is there for the next choice.
  LanguageSetting::Choose("ko", Spoken());
  LanguageSetting::Choose("de", Spoken());
  EXPECT_EQ(engine::CurrentLanguage(), "de");
  EXPECT_EQ(spoken, 2);
  LanguageSetting::FaceArrived("ko", "/fonts/NotoSansCJK-Bold-ko.otf", "");
  EXPECT_EQ(engine::CurrentLanguage(), "de");
  EXPECT_EQ(spoken, 2);
  LanguageSetting::Choose("ko", Spoken());
  EXPECT_EQ(engine::CurrentLanguage(), "ko");
  EXPECT_EQ(asked, (std::vector<std::string>{"ja", "ko"})) << "a face in is not asked for again";
}

TEST_F(LateFaceTest, AFaceThatCannotBeHadLeavesTheLanguageAsItWasSaidOnce) {
  LanguageSetting::Choose("zh_CN", Spoken());
  logs.clear();
  LanguageSetting::FaceArrived("zh_CN", {}, "Failed to fetch");
  EXPECT_EQ(engine::CurrentLanguage(), "en");
  EXPECT_EQ(spoken, 0);
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("简体中文 (zh_CN)"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("Failed to fetch"), std::string::npos) << logs[0];
  EXPECT_NE(logs[0].find("stays in English"), std::string::npos) << logs[0];
  EXPECT_FALSE(LanguageSetting::FaceReady("zh_CN"));

  // At start, a saved choice whose face is still to come: the system's language meanwhile
  // (English here), then the choice once its face is in.
  engine::SetLanguage("de");
  LanguageSetting::Apply();
  EXPECT_EQ(engine::CurrentLanguage(), engine::SystemLanguage());
  EXPECT_EQ(asked.back(), "zh_CN");
  LanguageSetting::FaceArrived("zh_CN", "/fonts/NotoSansCJK-Bold-zh_CN.otf", "");
  EXPECT_EQ(engine::CurrentLanguage(), "zh_CN");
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
