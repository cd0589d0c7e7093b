/*
 * Turns the bot's JSON into a BotSettings and answers two lookups on the result: the kind of a
 * picture and a skill by name. Both entry points parse the document and hand it to one reader,
 * which takes the picture names, the knife speed, the players' habits and then the skills. The
 * habits have to be read before the skills, because each skill starts from a copy of them and
 * changes only what it names. A JsonError raised on the way is rethrown as BotSettingsError.
 */
#include "bot/BotSettings.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <utility>

#include "platform/base/CheckedJson.h"

namespace bot {
namespace {

using engine::JsonObject;
using engine::JsonValue;

constexpr const char* kRequiredSkills[] = {"casual", "good", "expert"};
// 1,048,576 bytes. The limit applies when a file is loaded; ParseBotSettings passes none for text
// already in memory.
constexpr std::size_t kMaxBotSettingsBytes = std::size_t{1} << 20;
constexpr std::size_t kMaxNames = 64;
constexpr std::size_t kMaxSkills = 64;
constexpr std::size_t kMaxNameLength = 128;

// A list of picture names (or prefixes ending in '_'); the fallback when absent.
std::vector<std::string> Names(JsonObject& object, std::string_view key, std::vector<std::string> fallback) {
  const std::optional<JsonValue> v = object.Get(key);
  if (!v) return fallback;
  // A missing key keeps the fallback, but an empty list is refused, since it would leave a kind
  // that no picture can match.
  if (!v->json().is_array() || v->json().empty()) v->Fail("must be a list of at least one picture name");
  std::vector<std::string> out;
  for (const JsonValue& item : v->Items(kMaxNames)) {
    if (!item.json().is_string() || item.json().get_ref<const std::string&>().empty())
      item.Fail("must be a picture name (or a prefix ending in '_')");
    out.push_back(item.String(kMaxNameLength));
  }
  return out;
}

// The habits' keys, in "players" and in a skill (where they change the players' ones).
void ReadHabits(JsonObject& node, PlayerHabits& h) {
  node.Read("giveUpAfter", h.giveUpAfter, 1, 1000);
  node.Read("sessionMinutesMin", h.sessionMinutesMin, 0.5, 1440.0);
  node.Read("sessionMinutesMax", h.sessionMinutesMax, 0.5, 1440.0);
  node.Read("breakHoursMin", h.breakHoursMin, 0.0, 720.0);
  node.Read("breakHoursMax", h.breakHoursMax, 0.0, 720.0);
  node.Read("declineRevive", h.declineRevive, 0.0, 1.0);
  // The ranges are checked on the merged values: a skill that sets only sessionMinutesMin to 20
  // fails when the players' maximum is 15.
  if (h.sessionMinutesMax < h.sessionMinutesMin)
    node.Fail("sessionMinutesMax", "must not be below sessionMinutesMin");
  if (h.breakHoursMax < h.breakHoursMin) node.Fail("breakHoursMax", "must not be below breakHoursMin");
}

Skill ReadSkill(JsonObject& node, const std::string& name, const PlayerHabits& habits) {
  Skill s;
  s.name = name;
  s.habits = habits;
  ReadHabits(node, s.habits);
  node.Read("reactionMean", s.reactionMean, 0.05, 2.0);
  node.Read("reactionSpread", s.reactionSpread, 0.0, 1.0);
  // With the spread no larger than the mean, a drawn delay falls below zero only beyond one
  // standard deviation under the mean; Bot::DrawDelay raises those to 0.
  if (s.reactionSpread > s.reactionMean) node.Fail("reactionSpread", "must not exceed reactionMean");
  node.Read("clearance", s.clearance, 0.0, 90.0);
  node.Read("mistakeRate", s.mistakeRate, 0.0, 1.0);
  // The lower bound must stay above zero because Bot::JudgeClear divides by patience.
  node.Read("patience", s.patience, 0.1, 600.0);
  node.CheckUnknown();
  return s;
}

bool Matches(const std::vector<std::string>& entries, std::string_view sprite) {
  for (const std::string& e : entries) {
    // The && binds tighter than the ?:, so the empty test guards back(). The entry "knife_" takes
    // "knife_3", while "coin" takes "coin" but not "coin_2".
    if (!e.empty() && e.back() == '_' ? sprite.starts_with(e) : sprite == e) return true;
  }
  return false;
}

BotSettings ReadBotSettings(const engine::JsonDocument& doc) {
  JsonObject top(doc.Root());
  BotSettings settings;

  JsonObject looks = top.Object("looks");
  settings.looks.target = Names(looks, "target", settings.looks.target);
  settings.looks.knife = Names(looks, "knife", settings.looks.knife);
  settings.looks.obstacle = Names(looks, "obstacle", settings.looks.obstacle);
  settings.looks.coin = Names(looks, "coin", settings.looks.coin);
  looks.CheckUnknown();

  top.Read("knifeSpeedGuess", settings.knifeSpeedGuess, 100.0, 100000.0);

  JsonObject players = top.Object("players");
  ReadHabits(players, settings.players);
  players.CheckUnknown();

  // The three named skills come first, from the easiest, then any others by name.
  JsonObject skills = top.Object("skills");
  std::vector<std::pair<std::string, JsonValue>> entries = skills.Entries(kMaxSkills);
  auto next = entries.begin();
  for (const char* name : kRequiredSkills) {
    const auto it = std::find_if(next, entries.end(), [&](const auto& e) { return e.first == name; });
    if (it == entries.end()) skills.Fail(name, "is required (the skills casual, good and expert)");
    // Entries before next are already in place. From casual, expert, good, slow, the pass for good
    // moves it ahead of expert and leaves slow last; the others keep their relative order.
    std::rotate(next, it, it + 1);
    ++next;
  }
  for (const auto& [name, value] : entries) {
    // A name stands in tables, file names and on the command line.
    const bool plain = !name.empty() && name.size() <= 32 && std::all_of(name.begin(), name.end(), [](char c) {
      // isalnum is undefined for negative values, which a plain char may hold for bytes above 127.
      return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
    });
    if (!plain) skills.Fail(name, "a skill's name is 1 to 32 letters, digits, '-' or '_'");
    JsonObject skill(value);
    settings.skills.push_back(ReadSkill(skill, name, settings.players));
  }
  top.CheckUnknown();
  return settings;
}

}  // namespace

// The order of the tests settles overlaps: a sprite that fits both the target and the knife list
// is a Target. Bot::Read passes over Coin and Other alike.
Looks::Kind Looks::Classify(std::string_view sprite) const {
  if (Matches(target, sprite)) return Kind::Target;
  if (Matches(knife, sprite)) return Kind::Knife;
  if (Matches(obstacle, sprite)) return Kind::Obstacle;
  if (Matches(coin, sprite)) return Kind::Coin;
  return Kind::Other;
}

// The pointer leads into the skills vector, so it is good only while these settings live and the
// vector is unchanged.
const Skill* BotSettings::FindSkill(std::string_view name) const {
  for (const Skill& s : skills)
    if (s.name == name) return &s;
  return nullptr;
}

BotSettings ParseBotSettings(std::string_view text, const std::string& fileName) {
  try {
    return ReadBotSettings(engine::JsonDocument::Parse(text, fileName));
  } catch (const engine::JsonError& e) {
    throw BotSettingsError(e);
  }
}

BotSettings LoadBotSettings(const std::filesystem::path& file) {
  try {
    return ReadBotSettings(engine::JsonDocument::Load(file, kMaxBotSettingsBytes));
  } catch (const engine::JsonError& e) {
    throw BotSettingsError(e);
  }
}

}  // namespace bot
