#include "bot/BotSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

namespace bot {
namespace {

// Ordered, so the skills keep the order the file gives them.
using json = nlohmann::ordered_json;

constexpr const char* kRequiredSkills[] = {"casual", "good", "expert"};

// A JSON object being read, with the path that names it in messages; keys nobody asked for are
// reported, so a misspelt field is an error instead of a silent default.
class Node {
 public:
  Node(const std::string& file, const json& value, std::string path)
      : file_(file), value_(value), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& rule) const {
    throw BotSettingsError(file_ + ": " + Path(key) + ": " + rule);
  }
  std::string Path(const std::string& key) const {
    if (key.empty()) return path_.empty() ? "(top level)" : path_;
    return path_.empty() ? key : path_ + "." + key;
  }
  const json* Find(const std::string& key) {
    seen_.insert(key);
    const auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  // A number between min and max (both included); the fallback when absent.
  float Number(const std::string& key, float fallback, float min, float max) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number()) Fail(key, "must be a number");
    const double d = v->get<double>();
    if (!(d >= min && d <= max)) {
      std::ostringstream rule;
      rule << "must lie between " << min << " and " << max;
      Fail(key, rule.str());
    }
    return static_cast<float>(d);
  }
  int Whole(const std::string& key, int fallback, int min, int max) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_number_integer()) Fail(key, "must be a whole number");
    const auto n = v->get<std::int64_t>();
    if (n < min || n > max) Fail(key, "must lie between " + std::to_string(min) + " and " + std::to_string(max));
    return static_cast<int>(n);
  }
  std::vector<std::string> Names(const std::string& key, std::vector<std::string> fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->empty()) Fail(key, "must be a list of at least one picture name");
    std::vector<std::string> out;
    for (std::size_t i = 0; i < v->size(); ++i) {
      const json& e = (*v)[i];
      if (!e.is_string() || e.get<std::string>().empty())
        Fail(key + "[" + std::to_string(i) + "]", "must be a picture name (or a prefix ending in '_')");
      out.push_back(e.get<std::string>());
    }
    return out;
  }
  Node Object(const std::string& key) {
    static const json empty = json::object();
    const json* v = Find(key);
    if (!v) return Node(file_, empty, Path(key));
    if (!v->is_object()) Fail(key, "must be an object");
    return Node(file_, *v, Path(key));
  }
  const json& Raw() const { return value_; }
  void RejectUnknown() const {
    for (auto it = value_.begin(); it != value_.end(); ++it)
      if (!seen_.count(it.key())) Fail(it.key(), "unknown field");
  }

 private:
  const std::string& file_;
  const json& value_;
  std::string path_;
  std::set<std::string> seen_;
};

Skill ReadSkill(Node& node, const std::string& name) {
  Skill s;
  s.name = name;
  s.reactionMean = node.Number("reactionMean", s.reactionMean, 0.05f, 2.0f);
  s.reactionSpread = node.Number("reactionSpread", s.reactionSpread, 0.0f, 1.0f);
  if (s.reactionSpread > s.reactionMean) node.Fail("reactionSpread", "must not exceed reactionMean");
  s.clearance = node.Number("clearance", s.clearance, 0.0f, 90.0f);
  s.mistakeRate = node.Number("mistakeRate", s.mistakeRate, 0.0f, 1.0f);
  s.patience = node.Number("patience", s.patience, 0.1f, 600.0f);
  node.RejectUnknown();
  return s;
}

bool Matches(const std::vector<std::string>& entries, std::string_view sprite) {
  for (const std::string& e : entries) {
    if (!e.empty() && e.back() == '_' ? sprite.starts_with(e) : sprite == e) return true;
  }
  return false;
}

}  // namespace

Looks::Kind Looks::Classify(std::string_view sprite) const {
  if (Matches(target, sprite)) return Kind::Target;
  if (Matches(knife, sprite)) return Kind::Knife;
  if (Matches(obstacle, sprite)) return Kind::Obstacle;
  if (Matches(coin, sprite)) return Kind::Coin;
  return Kind::Other;
}

const Skill* BotSettings::FindSkill(std::string_view name) const {
  for (const Skill& s : skills)
    if (s.name == name) return &s;
  return nullptr;
}

BotSettings ParseBotSettings(std::string_view text, const std::string& fileName) {
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::parse_error& e) {
    throw BotSettingsError(fileName + ": (top level): not valid JSON (" + e.what() + ")");
  }
  if (!root.is_object()) throw BotSettingsError(fileName + ": (top level): must be an object");
  Node top(fileName, root, "");
  BotSettings settings;

  Node looks = top.Object("looks");
  settings.looks.target = looks.Names("target", settings.looks.target);
  settings.looks.knife = looks.Names("knife", settings.looks.knife);
  settings.looks.obstacle = looks.Names("obstacle", settings.looks.obstacle);
  settings.looks.coin = looks.Names("coin", settings.looks.coin);
  looks.RejectUnknown();

  settings.knifeSpeedGuess = top.Number("knifeSpeedGuess", settings.knifeSpeedGuess, 100.0f, 100000.0f);

  Node players = top.Object("players");
  PlayerHabits& habits = settings.players;
  habits.triesPerStage = players.Whole("triesPerStage", habits.triesPerStage, 1, 1000);
  habits.sessionMinutes = players.Number("sessionMinutes", habits.sessionMinutes, 0.5f, 1440.0f);
  habits.breakHoursMin = players.Number("breakHoursMin", habits.breakHoursMin, 0.0f, 720.0f);
  habits.breakHoursMax = players.Number("breakHoursMax", habits.breakHoursMax, 0.0f, 720.0f);
  if (habits.breakHoursMax < habits.breakHoursMin) players.Fail("breakHoursMax", "must not be below breakHoursMin");
  players.RejectUnknown();

  Node skills = top.Object("skills");
  for (auto it = skills.Raw().begin(); it != skills.Raw().end(); ++it) {
    Node skill = skills.Object(it.key());
    settings.skills.push_back(ReadSkill(skill, it.key()));
  }
  for (const char* name : kRequiredSkills)
    if (!settings.FindSkill(name)) skills.Fail(name, "is required (the skills casual, good and expert)");
  top.RejectUnknown();
  return settings;
}

BotSettings LoadBotSettings(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BotSettingsError(file.string() + ": (top level): cannot be read");
  std::ostringstream text;
  text << in.rdbuf();
  return ParseBotSettings(text.str(), file.string());
}

}  // namespace bot
