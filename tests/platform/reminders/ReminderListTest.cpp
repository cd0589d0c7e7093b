// The pending list on disk: written whole, read back, and a broken file named with its rule.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/base/CheckedJson.h"
#include "platform/reminders/ReminderList.h"

namespace {

// Each test passes its own name, so their folders never overlap. The old folder is wiped first
// because a file left by an earlier run would upset the count of directory entries below.
std::filesystem::path Fresh(const std::string& name) {
  const auto folder = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "reminder-list" / name;
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  return folder;
}

TEST(ReminderList, AListReadsBackAsWrittenAndAMissingFileIsAnEmptyList) {
  const auto folder = Fresh("roundtrip");
  // The trailing space in the first title and the quotes in its text are there on purpose: the
  // comparison after loading fails if saving trims a string or does not escape it.
  const std::vector<engine::PendingReminder> list = {
      {"63850000000-1", 639028368000000000, "Funny levels ", "Break the logs by \"throwing\" the knives!"},
      {"63850000000-2", 639033408000000000, "Relax your brain", "Aim to hit the spinning circle"}};
  ASSERT_EQ(engine::SaveReminderList(folder / "reminders.json", list), "");
  EXPECT_EQ(engine::LoadReminderList(folder / "reminders.json"), list);
  EXPECT_TRUE(engine::LoadReminderList(folder / "none.json").empty());
  // Only the list is left behind, no partial file.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(ReminderList, ABrokenFileNamesTheFieldAndTheRule) {
  const auto folder = Fresh("broken");
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"reminders": [{"id": "1 $HOME", "due": "2026-01-01T04:00:00", "title": "t", "text": "x"}]})",
       "reminders[0].id: must be digits and '-', starting with a digit"},
      {R"({"reminders": [{"id": "1-1", "due": "soon", "title": "t", "text": "x"}]})", "reminders[0].due: "},
      {R"({"reminders": [{"id": "1-1", "due": "2026-01-01T04:00:00", "text": "x"}]})",
       "reminders[0].title: is required"},
      {R"({"reminder": []})", "reminders: is required"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto file = folder / "reminders.json";
    // The unnamed stream closes at the end of this statement, so the text is on disk before the
    // load. Opening it also truncates what the previous case wrote.
    std::ofstream(file) << c.text;
    try {
      engine::LoadReminderList(file);
      ADD_FAILURE() << "accepted";
    } catch (const engine::JsonError& e) {
      // A find result of 0 means the message starts with the file path, a colon and the expected
      // text; what follows is free. So "reminders[0].due: " pins the field but not the wording of
      // its rule. An exception of another type is not caught here and fails the test.
      EXPECT_EQ(std::string(e.what()).find(file.string() + ": " + c.error), 0u) << e.what();
    }
  }
}

}  // namespace
