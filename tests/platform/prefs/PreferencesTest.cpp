/*
 * Checks the typed key-value store over a backend that keeps its data in memory. Set calls change
 * what Get calls return at once, CommitFrame hands pending changes to the backend, and Flush asks
 * for a durable commit. Tests that look behind the store hold a shared MemoryPreferenceStorage,
 * which outlives the backend: it shows committed values and counts, carries them into a second
 * store, and lets a test make commits fail. Warnings are read through LogCapture, declared before
 * the store so that it is destroyed after it and still hears what is logged while the store
 * closes.
 */
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "PrefsTestSupport.h"
#include "platform/prefs/Preferences.h"
#include "platform/prefs/memory/MemoryPreferenceBackend.h"

namespace {

using engine::MemoryPreferenceBackend;
using engine::MemoryPreferenceStorage;
using engine::Preferences;
using engine::PrefValue;

// The caller keeps its own reference to the storage, so it can still be read after the backend is
// gone, and two backends made in turn see the same data.
std::unique_ptr<MemoryPreferenceBackend> BackendOn(const std::shared_ptr<MemoryPreferenceStorage>& storage) {
  return std::make_unique<MemoryPreferenceBackend>(storage);
}

// A missing key and a key of the other type both give the caller's default, but HasKey tells them
// apart: false for the first, true for the second. Nothing is converted: the text "5" read as an
// int with default 9 gives 9.
TEST(Preferences, UnwrittenAndMistypedKeysReadTheDefault) {
  Preferences prefs(std::make_unique<MemoryPreferenceBackend>());
  EXPECT_EQ(prefs.GetInt("STATE_SAVED_POINT"), 0);
  EXPECT_EQ(prefs.GetInt("STATE_SAVED_POINT", 1), 1);
  EXPECT_EQ(prefs.GetString("knifeGAMES_DAILY_REWARD_TIME"), "");
  EXPECT_EQ(prefs.GetString("MusicVolume", "False"), "False");
  EXPECT_FALSE(prefs.HasKey("STATE_SAVED_POINT"));

  prefs.SetString("number as text", "5");
  prefs.SetInt("int", -3);
  EXPECT_EQ(prefs.GetInt("number as text", 9), 9);
  EXPECT_EQ(prefs.GetString("int", "d"), "d");
  EXPECT_TRUE(prefs.HasKey("number as text"));
  EXPECT_TRUE(prefs.HasKey("int"));

  // A later write of the other type replaces both value and type.
  prefs.SetInt("number as text", 4);
  EXPECT_EQ(prefs.GetInt("number as text", 9), 4);
  EXPECT_EQ(prefs.GetString("number as text", "d"), "d");

  // Keys are case-sensitive.
  EXPECT_FALSE(prefs.HasKey("INT"));
}

TEST(Preferences, AReadOfTheOtherTypeIsReportedOncePerKey) {
  prefs_test::LogCapture log;
  Preferences prefs(std::make_unique<MemoryPreferenceBackend>());
  prefs.SetString("knife_COINS", "lots");
  prefs.SetInt("MusicVolume", 1);
  // Three rounds of three mistyped reads make nine, yet two lines are expected, one per key:
  // GetString and GetStringView share the line of MusicVolume.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_EQ(prefs.GetInt("knife_COINS", 50), 50);
    EXPECT_EQ(prefs.GetString("MusicVolume", "False"), "False");
    EXPECT_EQ(prefs.GetStringView("MusicVolume", "False"), "False");
  }
  ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.Lines()[0].text,
            "Preferences: key \"knife_COINS\" holds the text \"lots\", not an int; it reads as the default");
  EXPECT_EQ(log.Lines()[1].text,
            "Preferences: key \"MusicVolume\" holds the int 1, not a text; it reads as the default");

  // A new value of the wrong type is worth a new line; one of the right type reads quietly.
  prefs.SetString("knife_COINS", std::string(500, '9'));
  EXPECT_EQ(prefs.GetInt("knife_COINS", 50), 50);
  ASSERT_EQ(log.Lines().size(), 3u) << log.Dump();
  // The rejected text has 500 characters, so a line under 200 can hold only part of it.
  EXPECT_LT(log.Lines()[2].text.size(), 200u) << "the value is quoted short";
  prefs.SetInt("knife_COINS", 7);
  EXPECT_EQ(prefs.GetInt("knife_COINS", 50), 7);
  // A key that was never written is no type error, so its default comes without a line and the
  // count stays at 3.
  EXPECT_EQ(prefs.GetInt("never written", 3), 3);
  EXPECT_EQ(log.Lines().size(), 3u) << log.Dump();
}

TEST(Preferences, WritesOfAFrameAreVisibleAtOnceAndCommittedTogether) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  Preferences prefs(BackendOn(storage));

  // Two writes to one key in a frame leave one pending value, the later one, so four writes bring
  // three keys to the storage.
  prefs.SetInt("knife_COINS", 10);
  prefs.SetInt("knife_COINS", 12);
  prefs.SetInt("HIGHESTSTATE", 3);
  prefs.SetString("MusicVolume", "True");
  EXPECT_EQ(prefs.GetInt("knife_COINS"), 12);
  EXPECT_EQ(prefs.GetString("MusicVolume"), "True");
  EXPECT_TRUE(prefs.HasPendingWrites());
  EXPECT_TRUE(storage->values.empty()) << "nothing reaches the backend before the end of the frame";

  prefs.CommitFrame();
  EXPECT_EQ(storage->commits, 1);
  EXPECT_EQ(storage->durableCommits, 0);
  EXPECT_FALSE(prefs.HasPendingWrites());
  EXPECT_EQ(storage->values.size(), 3u);
  EXPECT_EQ(storage->values.at("knife_COINS"), PrefValue(12));
  EXPECT_EQ(storage->values.at("MusicVolume"), PrefValue(std::string("True")));

  // Frames without writes, and writes that store what is already stored, reach nothing.
  prefs.CommitFrame();
  // Both values equal the stored ones, so these writes never become pending and the commit count
  // stays at 1.
  prefs.SetInt("knife_COINS", 12);
  prefs.SetString("MusicVolume", "True");
  EXPECT_FALSE(prefs.HasPendingWrites());
  prefs.CommitFrame();
  EXPECT_EQ(storage->commits, 1);

  // Flush syncs what the frame commits left unsynced, once.
  prefs.Flush();
  // The frame commit was not durable, so this Flush has something to sync although no value is
  // pending. It counts in commits as well: one frame plus one Flush gives the 2 expected below.
  EXPECT_EQ(storage->durableCommits, 1);
  prefs.Flush();
  prefs.CommitFrame();
  EXPECT_EQ(storage->commits, 2);

  // A write that changes a value back before the frame ends is still committed.
  prefs.SetInt("HIGHESTSTATE", 4);
  prefs.SetInt("HIGHESTSTATE", 3);
  prefs.CommitFrame();
  EXPECT_EQ(storage->commits, 3);
  EXPECT_EQ(storage->values.at("HIGHESTSTATE"), PrefValue(3));
}

TEST(Preferences, WriteListenerHearsEveryWrite) {
  Preferences prefs(std::make_unique<MemoryPreferenceBackend>());
  std::vector<std::pair<std::string, PrefValue>> heard;
  prefs.SetWriteListener([&](const std::string& key, const PrefValue& value) { heard.emplace_back(key, value); });
  prefs.SetInt("GerFreeCoin", 1);
  prefs.SetInt("GerFreeCoin", 1);  // unchanged, but the trace still records the write
  prefs.SetString("rate", "false");
  // No CommitFrame has run, so the listener is called by the writes themselves and in their order.
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"GerFreeCoin", 1}, {"GerFreeCoin", 1}, {"rate", std::string("false")}};
  EXPECT_EQ(heard, expected);
}

TEST(Preferences, ValuesSurviveReopenAndADroppedStoreFlushes) {
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  {
    Preferences prefs(BackendOn(storage));
    prefs.SetInt("max", std::numeric_limits<std::int32_t>::max());
    prefs.SetInt("min", std::numeric_limits<std::int32_t>::min());
    prefs.SetString("empty", "");
    prefs.CommitFrame();
    prefs.SetString("written in the last frame", "kept");
    // No CommitFrame and no Flush: dropping the store must not lose the last frame.
  }
  // The CommitFrame in the block was not durable, so the one durable commit counted here comes
  // from dropping the store with a text still pending.
  EXPECT_EQ(storage->durableCommits, 1);

  Preferences reopened(BackendOn(storage));
  EXPECT_EQ(reopened.GetInt("max"), std::numeric_limits<std::int32_t>::max());
  EXPECT_EQ(reopened.GetInt("min"), std::numeric_limits<std::int32_t>::min());
  EXPECT_TRUE(reopened.HasKey("empty"));
  EXPECT_EQ(reopened.GetString("empty", "default"), "");
  EXPECT_EQ(reopened.GetString("written in the last frame"), "kept");
  EXPECT_FALSE(reopened.HasPendingWrites());
}

TEST(Preferences, AStoreOpenedReadOnlySaysOnlyWhenSavingWorks) {
  prefs_test::LogCapture log;
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  // Value and flags are set before the backend is built, because the store has to find them when
  // it opens.
  storage->values.emplace("knife_COINS", 500);
  storage->openedReadOnly = true;
  storage->failCommits = true;
  Preferences prefs(BackendOn(storage));
  EXPECT_EQ(prefs.GetInt("knife_COINS"), 500);
  prefs.SetInt("knife_COINS", 510);
  // Three frames and a Flush fail here. In a store that opened writable, the first failure would
  // log a warning, as the next test shows.
  for (int frame = 0; frame < 3; ++frame) prefs.CommitFrame();
  prefs.Flush();
  EXPECT_TRUE(log.Lines().empty()) << "the backend said it when it opened\n" << log.Dump();

  storage->failCommits = false;
  prefs.CommitFrame();
  EXPECT_EQ(storage->values.at("knife_COINS"), PrefValue(510));
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_NE(log.Lines()[0].text.find("works again"), std::string::npos) << log.Dump();
}

TEST(Preferences, FailingCommitsKeepValuesLogOnceAndRetry) {
  prefs_test::LogCapture log;
  auto storage = std::make_shared<MemoryPreferenceStorage>();
  Preferences prefs(BackendOn(storage));

  storage->failCommits = true;
  prefs.SetInt("knife_COINS", 50);
  // Five frames here and one after the second write make the six failures counted below. The
  // retries need no new write, because a key stays pending until a commit succeeds.
  for (int frame = 0; frame < 5; ++frame) prefs.CommitFrame();
  prefs.SetInt("HIGHESTSTATE", 7);
  prefs.CommitFrame();
  EXPECT_EQ(storage->failedCommits, 6) << "every frame retries";
  EXPECT_TRUE(storage->values.empty());
  EXPECT_TRUE(prefs.HasPendingWrites());
  EXPECT_EQ(prefs.GetInt("knife_COINS"), 50);
  ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
  EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Warning);
  EXPECT_NE(log.Lines()[0].text.find("cannot save to memory"), std::string::npos) << log.Dump();

  storage->failCommits = false;
  prefs.CommitFrame();
  EXPECT_FALSE(prefs.HasPendingWrites());
  EXPECT_EQ(storage->values.at("knife_COINS"), PrefValue(50));
  EXPECT_EQ(storage->values.at("HIGHESTSTATE"), PrefValue(7));
  ASSERT_EQ(log.Lines().size(), 2u) << log.Dump();
  EXPECT_EQ(log.Lines()[1].level, engine::LogLevel::Info);
  EXPECT_NE(log.Lines()[1].text.find("works again"), std::string::npos) << log.Dump();

  // A failed Flush is not forgotten: the next frame syncs even without new writes, and a new
  // run of failures is reported again.
  storage->failCommits = true;
  prefs.SetInt("knife_CURRENT_CHARACTER", 2);
  prefs.Flush();
  EXPECT_EQ(log.Lines().size(), 3u) << log.Dump();
  storage->failCommits = false;
  // Read after the failed Flush, so the difference below is the work of CommitFrame alone. A frame
  // commit is otherwise not durable; this one makes up for the sync that failed.
  const int durableBefore = storage->durableCommits;
  prefs.CommitFrame();
  EXPECT_EQ(storage->durableCommits, durableBefore + 1);
  EXPECT_EQ(storage->values.at("knife_CURRENT_CHARACTER"), PrefValue(2));
  EXPECT_EQ(log.Lines().size(), 4u) << log.Dump();
}

}  // namespace
