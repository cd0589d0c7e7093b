// The language the game speaks: a saved choice wins over the system's, survives a restart, and
// a saved value that is no language of ours falls back to the system's.

#include "ui/LanguageSetting.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/Services.h"
#include "platform/i18n/Language.h"
#include "support/EngineFixture.h"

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

}  // namespace
