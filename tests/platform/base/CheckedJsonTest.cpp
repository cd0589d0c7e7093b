// The checked JSON reader: every failure is "file: path: rule", and the parser refuses what a
// hand-written file should never hold (a key twice, a number no double can hold, deep nesting).

#include <functional>
#include <gtest/gtest.h>
#include <string>

#include "platform/base/CheckedJson.h"

namespace engine {
namespace {

// Hands back the text of the JsonError that the read throws. A read that wrongly succeeds gives
// "(no error)", so it shows up as a text mismatch in the comparison rather than passing unnoticed.
std::string ErrorOf(const std::function<void()>& read) {
  try {
    read();
  } catch (const JsonError& e) {
    return e.what();
  }
  return "(no error)";
}

// A path grows by one step per lookup: Require adds a dotted field name and Items adds an index,
// so the id of the second unit reads as units[1].id. The root has no step to name and is written
// "(top level)".
TEST(CheckedJson, EachValueNamesItsPathInTheOneErrorForm) {
  const JsonDocument doc = JsonDocument::Parse(R"({"units": [{"id": "a"}, {"id": 7, "size": [1, 2.5]}]})", "ads.json");
  JsonObject top(doc.Root());
  const auto units = top.Require("units").Items();
  ASSERT_EQ(units.size(), 2u);
  JsonObject second(units[1]);
  EXPECT_EQ(ErrorOf([&] { second.Require("id").String(); }), "ads.json: units[1].id: must be a text");
  // 2.5 lies inside 0 to 9, so the fraction alone is what gets refused.
  EXPECT_EQ(ErrorOf([&] { second.Require("size").Items()[1].Whole(0, 9); }),
            "ads.json: units[1].size[1]: must be a whole number");
  EXPECT_EQ(ErrorOf([&] { second.Require("name"); }), "ads.json: units[1].name: is required");
  // Each JsonObject keeps its own record of the fields asked for. second has already asked for
  // size, so a fresh object over the same value is needed to leave size unread and have
  // CheckUnknown refuse it.
  JsonObject idOnly(units[1]);
  idOnly.Get("id");
  EXPECT_EQ(ErrorOf([&] { idOnly.CheckUnknown(); }), "ads.json: units[1].size: unknown field");
  EXPECT_EQ(ErrorOf([&] { doc.Root().Number(); }), "ads.json: (top level): must be a number");
  EXPECT_EQ(ErrorOf([&] { top.Require("units").Items(1); }), "ads.json: units: must hold at most 1 items");
  // The parts of the error are checked one by one here, which ErrorOf cannot do as it returns the
  // joined text. ADD_FAILURE catches the case where nothing is thrown.
  try {
    second.Require("size").Items()[0].Between(2, 3);
    ADD_FAILURE();
  } catch (const JsonError& e) {
    EXPECT_EQ(e.file(), "ads.json");
    EXPECT_EQ(e.path(), "units[1].size[0]");
    EXPECT_EQ(e.rule(), "must be between 2 and 3");
  }
}

// A bound breached says which one, in the words the reader was given for it.
TEST(CheckedJson, BoundsSayWhichOneIsBreached) {
  const JsonDocument doc = JsonDocument::Parse(R"({"n": [0, 2, 1.5, 700, 0.001, -3]})", "f.json");
  const auto n = JsonObject(doc.Root()).Require("n").Items();
  // The wording given to Whole replaces just the message for a value below the range: 0 gets it,
  // while 700 gets the plain range and 1.5 is refused as not whole before any bound counts.
  // Positive reports 0 and -3 as not positive even where a minimum of 0.01 is given; that
  // minimum's own message is for a value such as 0.001, positive but too small.
  const struct {
    std::function<void()> read;
    const char* error;
  } cases[] = {
      {[&] { n[0].Whole(1, 9, "every stage needs at least one knife"); },
       "f.json: n[0]: every stage needs at least one knife"},
      {[&] { n[0].Whole(1, 9); }, "f.json: n[0]: must be between 1 and 9"},
      {[&] { n[3].Whole(1, 9, "below"); }, "f.json: n[3]: must be between 1 and 9"},
      {[&] { n[2].Whole(1, 9, "below"); }, "f.json: n[2]: must be a whole number"},
      {[&] { n[0].Positive(10.0); }, "f.json: n[0]: must be positive"},
      {[&] { n[5].Positive(10.0, 0.01, " s", "about a frame"); }, "f.json: n[5]: must be positive"},
      {[&] { n[4].Positive(600.0, 0.01, " s", "about a frame"); },
       "f.json: n[4]: must be at least 0.01 s (about a frame)"},
      {[&] { n[3].Positive(600.0, 0.01, " s"); }, "f.json: n[3]: must be at most 600 s"},
      {[&] { n[3].Positive(500.0); }, "f.json: n[3]: must be at most 500"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.read), c.error);
  // A value within its bounds is returned as read. 1.5 against a minimum of 1.5 shows that the
  // lower bound is inclusive.
  EXPECT_EQ(n[1].Whole(1, 9, "below"), 2);
  EXPECT_EQ(n[2].Positive(2.0, 1.5), 1.5);
}

// Read returns whether the field was there and leaves the target untouched when it was not, so the
// initial values in the struct serve as the defaults.
TEST(CheckedJson, OptionalFieldsKeepTheirDefaults) {
  struct Record {
    int retries = 3;
    float volume = 0.5f;
    bool loud = false;
    std::string label = "none";
  } r;
  const JsonDocument doc = JsonDocument::Parse(R"({"retries": 5.0, "more": {"loud": true}})", "f.json");
  JsonObject top(doc.Root());
  EXPECT_TRUE(top.Read("retries", r.retries, 0, 10));  // 5.0 is a whole number
  EXPECT_FALSE(top.Read("volume", r.volume, 0.0, 1.0));
  JsonObject more = top.Object("more");
  EXPECT_TRUE(more.Read("loud", r.loud));
  // An absent object reads as an empty one instead of failing, so its optional fields keep their
  // defaults too. It still knows its path, which is how a required field inside it can be named as
  // missing.x.
  JsonObject missing = top.Object("missing");
  EXPECT_FALSE(missing.Read("label", r.label, 10));
  EXPECT_EQ(ErrorOf([&] { missing.Require("x"); }), "f.json: missing.x: is required");
  // Passes because both fields of the file, retries and more, were asked for; asking for absent
  // ones does no harm.
  top.CheckUnknown();
  EXPECT_EQ(r.retries, 5);
  EXPECT_EQ(r.volume, 0.5f);
  EXPECT_TRUE(r.loud);
  EXPECT_EQ(r.label, "none");
}

TEST(CheckedJson, MapEntriesAllCountAsRead) {
  const JsonDocument doc = JsonDocument::Parse(R"({"b": 2, "a": 1})", "m.json");
  JsonObject top(doc.Root());
  // Entries come in key order, not file order: "a" is first although the text gives "b" first.
  const auto entries = top.Entries();
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].first, "a");
  EXPECT_EQ(entries[1].second.path(), "b");
  // No field was asked for by name, so this would throw if Entries did not mark what it returns as
  // read.
  top.CheckUnknown();
  EXPECT_EQ(ErrorOf([&] { top.Entries(1); }), "m.json: (top level): must hold at most 1 entries");
}

// "[0][0]...": where the first list past the deepest allowed would stand.
std::string DeepPath() {
  std::string path;
  for (int i = 0; i < kMaxJsonDepth; ++i) path += "[0]";
  return path;
}

TEST(CheckedJson, TheParserRefusesWhatAHandWrittenFileShouldNotHold) {
  std::string deep = "0";
  // One list more than the limit. The outermost list is the top level and each inner one adds a
  // "[0]", so the first list too many stands after kMaxJsonDepth steps, the path DeepPath builds.
  for (int i = 0; i < kMaxJsonDepth + 1; ++i) deep = "[" + deep + "]";
  struct Case {
    const char* name;
    std::string text;
    std::string error;
  };
  // A repeated key is refused even when both values are equal, as with k. 1e400 is past the
  // largest double, about 1.8e308. Text that is not JSON is placed by line and column, counted
  // from 1, instead of by path: in the comment case the object takes 8 columns and a space the
  // ninth, so the slash is at column 10.
  const Case cases[] = {
      {"a key twice", R"({"a": {"b": 1, "b": 2}})", "x.json: a.b: is given twice"},
      {"a key twice in a list's object", R"({"l": [{}, {"k": 1, "k": 1}]})", "x.json: l[1].k: is given twice"},
      {"a number beyond a double", R"({"l": [1, 2, 1e400]})", "x.json: l[2]: number too large"},
      {"a number beyond a double alone", "-1e999", "x.json: (top level): number too large"},
      {"nesting too deep", deep, "x.json: " + DeepPath() + ": nested deeper than 64 levels"},
      {"a syntax error", "{\n  \"a\": 1,\n  b\n}", "x.json: line 3, column 3: not valid JSON"},
      {"nothing at all", "", "x.json: line 1, column 1: not valid JSON"},
      {"a comment", "{\"a\": 1} // no", "x.json: line 1, column 10: not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ErrorOf([&] { JsonDocument::Parse(c.text, "x.json"); }), c.error);
  }
}

TEST(CheckedJson, ValuesStayValidWhenTheDocumentMoves) {
  JsonDocument doc = JsonDocument::Parse(R"({"a": [1]})", "moved.json");
  // Taken before the move and used after it, through a JsonObject that is already gone. A
  // JsonValue therefore must not point at the JsonDocument object itself, or both its data and the
  // file name in its errors would be lost.
  const JsonValue a = JsonObject(doc.Root()).Require("a");
  JsonDocument moved = std::move(doc);
  EXPECT_EQ(ErrorOf([&] { a.Items()[0].String(); }), "moved.json: a[0]: must be a text");
  EXPECT_EQ(moved.file(), "moved.json");
}

}  // namespace
}  // namespace engine
