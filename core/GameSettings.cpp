#include "core/GameSettings.h"

#include <algorithm>
#include <fstream>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>

#include "platform/device/LinkOpener.h"

using nlohmann::json;

namespace {

constexpr std::pair<const char*, LerpType> kLerpNames[] = {
    {"Liner", LerpType::Liner},
    {"EaseInQuad", LerpType::EaseInQuad},
    {"EaseOutQuad", LerpType::EaseOutQuad},
    {"EaseInOutQuad", LerpType::EaseInOutQuad},
    {"EaseInCubic", LerpType::EaseInCubic},
    {"EaseOutCubic", LerpType::EaseOutCubic},
    {"EaseInOutCubic", LerpType::EaseInOutCubic},
    {"EaseInQuart", LerpType::EaseInQuart},
    {"EaseOutQuart", LerpType::EaseOutQuart},
    {"EaseInOutQuart", LerpType::EaseInOutQuart},
    {"EaseInQuint", LerpType::EaseInQuint},
    {"EaseOutQuint", LerpType::EaseOutQuint},
    {"EaseInOutQuint", LerpType::EaseInOutQuint},
};

// A JSON object being read, with the path that names it in messages. Every key the reader takes
// is remembered, so a misspelt key is reported instead of silently ignored.
class Node {
 public:
  Node(const std::string& file, const json& value, std::string path) : file_(file), value_(value), path_(std::move(path)) {}

  [[noreturn]] void Fail(const std::string& key, const std::string& rule) const {
    throw SettingsError(file_ + ": " + Path(key) + ": " + rule);
  }
  std::string Path(const std::string& key) const {
    if (key.empty()) return path_.empty() ? "(top level)" : path_;
    return path_.empty() ? key : path_ + "." + key;
  }

  const json* Find(const std::string& key) {
    seen_.insert(key);
    auto it = value_.find(key);
    return it == value_.end() ? nullptr : &*it;
  }
  const json& Require(const std::string& key) {
    const json* v = Find(key);
    if (!v) Fail(key, "is required");
    return *v;
  }

  int Int(const std::string& key, int fallback) { return Find(key) ? IntOf(key, *Find(key)) : fallback; }
  int Int(const std::string& key) { return IntOf(key, Require(key)); }
  float Float(const std::string& key, float fallback) { return Find(key) ? FloatOf(key, *Find(key)) : fallback; }
  float Float(const std::string& key) { return FloatOf(key, Require(key)); }
  bool Bool(const std::string& key, bool fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_boolean()) Fail(key, "must be true or false");
    return v->get<bool>();
  }
  std::string String(const std::string& key, const std::string& fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_string()) Fail(key, "must be a text");
    return v->get<std::string>();
  }
  std::string String(const std::string& key) {
    const json& v = Require(key);
    if (!v.is_string()) Fail(key, "must be a text");
    return v.get<std::string>();
  }
  engine::Vec2 Vec(const std::string& key, engine::Vec2 fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 2 || !(*v)[0].is_number() || !(*v)[1].is_number())
      Fail(key, "must be a list of two numbers");
    return {(*v)[0].get<float>(), (*v)[1].get<float>()};
  }
  engine::Color Colour(const std::string& key, engine::Color fallback) {
    const json* v = Find(key);
    if (!v) return fallback;
    if (!v->is_array() || v->size() != 4) Fail(key, "must be a list of four numbers (red, green, blue, alpha)");
    float c[4];
    for (int i = 0; i < 4; ++i) {
      if (!(*v)[i].is_number()) Fail(key, "must be a list of four numbers (red, green, blue, alpha)");
      c[i] = (*v)[i].get<float>();
      if (c[i] < 0.0f || c[i] > 1.0f) Fail(key, "colour components must lie between 0 and 1");
    }
    return {c[0], c[1], c[2], c[3]};
  }
  // Each element of an array as a node; `required` arrays must be present.
  std::vector<Node> Objects(const std::string& key, bool required) {
    const json* v = required ? &Require(key) : Find(key);
    std::vector<Node> out;
    if (!v) return out;
    if (!v->is_array()) Fail(key, "must be a list");
    for (std::size_t i = 0; i < v->size(); ++i) {
      const std::string p = Path(key) + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_object()) throw SettingsError(file_ + ": " + p + ": must be an object");
      out.emplace_back(file_, (*v)[i], p);
    }
    return out;
  }
  std::vector<std::string> Strings(const std::string& key) {
    const json* v = Find(key);
    std::vector<std::string> out;
    if (!v) return out;
    if (!v->is_array()) Fail(key, "must be a list of texts");
    for (std::size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_string()) Fail(key + "[" + std::to_string(i) + "]", "must be a text");
      out.push_back((*v)[i].get<std::string>());
    }
    return out;
  }
  Node Object(const std::string& key) {
    const json* v = Find(key);
    static const json empty = json::object();
    if (!v) return Node(file_, empty, Path(key));
    if (!v->is_object()) Fail(key, "must be an object");
    return Node(file_, *v, Path(key));
  }
  const json& Raw() const { return value_; }

  // Reports the first key that no reader asked for.
  void RejectUnknown() const {
    for (auto it = value_.begin(); it != value_.end(); ++it)
      if (!seen_.count(it.key())) Fail(it.key(), "unknown field");
  }

 private:
  int IntOf(const std::string& key, const json& v) const {
    if (!v.is_number_integer()) Fail(key, "must be a whole number");
    const auto n = v.get<std::int64_t>();
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) Fail(key, "is out of range");
    return static_cast<int>(n);
  }
  float FloatOf(const std::string& key, const json& v) const {
    if (!v.is_number()) Fail(key, "must be a number");
    return v.get<float>();
  }

  const std::string& file_;
  const json& value_;
  std::string path_;
  std::set<std::string> seen_;
};

std::vector<LerpType> ReadLerpTypes(Node& node) {
  const std::vector<std::string> names = node.Strings("LerpTypes");
  if (names.empty()) node.Fail("LerpTypes", "must hold at least one easing curve");
  std::vector<LerpType> out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    LerpType t;
    if (!LerpTypeFromName(names[i], t))
      node.Fail("LerpTypes[" + std::to_string(i) + "]", "unknown easing curve \"" + names[i] + "\"");
    out.push_back(t);
  }
  return out;
}

void RequireSprite(Node& node, const std::string& key, const std::string& name, const SettingsReferences& refs) {
  if (name.empty()) node.Fail(key, "must name a picture");
  if (refs.spriteExists && !refs.spriteExists(name)) node.Fail(key, "no picture named \"" + name + "\" in the art");
}

// A count drawn from [min, max): min at least 0 and max above min, so max - 1 is the largest count.
void RequireCountRange(Node& node, const std::string& minKey, int min, const std::string& maxKey, int max) {
  if (min < 0) node.Fail(minKey, "must be 0 or more");
  if (max <= min) node.Fail(maxKey, "must be greater than " + minKey + " (the upper bound is excluded)");
}

void RequireChance(Node& node, const std::string& key, float chance) {
  if (!(chance >= 0.0f && chance <= 1.0f)) node.Fail(key, "must be a chance between 0 and 1");
}

BodySettings ReadBody(Node& parent, const std::string& key, BodySettings fallback, const SettingsReferences& refs) {
  Node node = parent.Object(key);
  BodySettings body = fallback;
  body.sprite = node.String("sprite", fallback.sprite);
  body.size = node.Vec("size", fallback.size);
  RequireSprite(node, "sprite", body.sprite, refs);
  if (body.size.x <= 0.0f || body.size.y <= 0.0f) node.Fail("size", "must be positive");
  node.RejectUnknown();
  return body;
}

TargetPieceSettings ReadPiece(Node& p, const SettingsReferences& refs) {
  TargetPieceSettings piece;
  piece.sprite = p.String("sprite");
  RequireSprite(p, "sprite", piece.sprite, refs);
  piece.mass = p.Float("mass", piece.mass);
  piece.gravityScale = p.Float("gravityScale", piece.gravityScale);
  piece.direction = p.Float("direction", piece.direction);
  if (!(piece.mass > 0.0f)) p.Fail("mass", "must be positive");
  p.RejectUnknown();
  return piece;
}

std::string LineAndColumn(const std::string& text, std::size_t byte) {
  std::size_t line = 1, column = 1;
  for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}


// Text that reads the file as the loaders above do: the whole file, or a SettingsError naming it.
json ReadJsonFile(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw SettingsError(file + ": cannot be read");
  std::stringstream buffer;
  buffer << in.rdbuf();
  const std::string text = buffer.str();
  try {
    return json::parse(text);
  } catch (const json::parse_error& e) {
    throw SettingsError(file + ": " + LineAndColumn(text, e.byte == 0 ? 0 : e.byte - 1) + ": not valid JSON");
  }
}

std::string UpperCase(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

// The store page is opened by the platform's link handler and shared as text: only an https
// address that the link service would open is accepted.
std::string WhyStoreLinkIsRefused(const std::string& link) {
  if (link.rfind("https://", 0) != 0) return "must be an https:// address";
  if (const std::optional<std::string> why = engine::WhyLinkIsRefused(link)) return *why;
  return {};
}

// Stored keys of the game other than the knives' own: a knife whose upper-cased name is one of
// these would overwrite it when bought.
constexpr const char* kOtherStoredKeys[] = {
    "_isFistTimeFrameRate", "BackgroundMusicVolume", "BOSS_SAVED_STATE", "STATE_SAVED_POINT", "HIGHESTSTATE",
    "knife_COINS", "knife_CURRENT_CHARACTER", "knifeGAMES_DAILY_REWARD_TIME", "MutePreference", "MusicPreference",
    "MusicVolume", "ButtonVolume", "AllSoundsVolume", "_isFreeCoinFirstTime", "GerFreeCoin", "rate", "level"};

}  // namespace

bool LerpTypeFromName(std::string_view name, LerpType& out) {
  for (const auto& [n, t] : kLerpNames) {
    if (name == n) {
      out = t;
      return true;
    }
  }
  return false;
}

GameSettings LoadGameSettings(const std::filesystem::path& path, const SettingsReferences& refs) {
  GameSettings s;
  s.file = path.string();
  const json root = ReadJsonFile(s.file);
  if (!root.is_object()) throw SettingsError(s.file + ": (top level): must be an object");
  Node top(s.file, root, "");

  s.testingState = top.Int("testingState", s.testingState);
  if (s.testingState < 0) top.Fail("testingState", "must be 0 (off) or a stage number");
  s.knifeDelayTime = top.Float("knifeDelayTime", s.knifeDelayTime);
  if (!(s.knifeDelayTime > 0.0f)) top.Fail("knifeDelayTime", "must be positive");
  s.knifeUpSpeed = top.Float("knifeUpSpeed", s.knifeUpSpeed);
  if (!(s.knifeUpSpeed > 0.0f)) top.Fail("knifeUpSpeed", "must be positive");
  s.knifeDisableColor = top.Colour("knifeDisableColor", s.knifeDisableColor);
  s.knifeEnableColor = top.Colour("knifeEnableColor", s.knifeEnableColor);
  s.initialCoins = top.Int("initialCoins", s.initialCoins);
  if (s.initialCoins < 0) top.Fail("initialCoins", "must be 0 or more");
  s.storeLink = top.String("storeLink", s.storeLink);
  if (const std::string why = WhyStoreLinkIsRefused(s.storeLink); !why.empty()) top.Fail("storeLink", why);

  // The target and its pieces.
  {
    Node t = top.Object("target");
    s.target.position = t.Vec("position", s.target.position);
    s.target.radius = t.Float("radius", s.target.radius);
    if (!(s.target.radius > 0.0f)) t.Fail("radius", "must be positive");
    s.target.minRotatingAngle = t.Int("minRotatingAngle", s.target.minRotatingAngle);
    s.target.maxRotatingAngle = t.Int("maxRotatingAngle", s.target.maxRotatingAngle);
    if (s.target.minRotatingAngle <= 0) t.Fail("minRotatingAngle", "must be positive");
    if (s.target.maxRotatingAngle < s.target.minRotatingAngle)
      t.Fail("maxRotatingAngle", "must not be below minRotatingAngle");
    s.target.sprite = t.String("sprite", s.target.sprite);
    RequireSprite(t, "sprite", s.target.sprite, refs);
    for (Node& p : t.Objects("pieces", false)) {
      s.target.pieces.push_back(ReadPiece(p, refs));
    }
    t.RejectUnknown();
  }
  s.knife = ReadBody(top, "knife", {"knife_kitchen", {0.3f, 1.4f}}, refs);
  s.staticKnife = ReadBody(top, "staticKnife", {"knife_kitchen", {0.3f, 1.4f}}, refs);
  s.obstacle = ReadBody(top, "obstacle", {"obstacle_apple", {0.5f, 0.5f}}, refs);
  s.coin = ReadBody(top, "coin", {"coin", {0.45f, 0.45f}}, refs);
  for (Node& p : top.Objects("coinPieces", false)) s.coinPieces.push_back(ReadPiece(p, refs));

  // Ordinary stages.
  std::vector<Node> normals = top.Objects("listNormalStateConfig", true);
  if (normals.empty()) top.Fail("listNormalStateConfig", "must hold at least one record");
  for (std::size_t i = 0; i < normals.size(); ++i) {
    Node& n = normals[i];
    NormalStageSettings r;
    NormalStateConfig& c = r.config;
    r.sprite = n.String("NormalSprite");
    RequireSprite(n, "NormalSprite", r.sprite, refs);
    r.brokenPieces = n.Strings("BrokenPiece_normal");
    for (std::size_t k = 0; k < r.brokenPieces.size(); ++k)
      RequireSprite(n, "BrokenPiece_normal[" + std::to_string(k) + "]", r.brokenPieces[k], refs);
    if (r.brokenPieces.size() > s.target.pieces.size())
      n.Fail("BrokenPiece_normal", "more pictures (" + std::to_string(r.brokenPieces.size()) + ") than the target has pieces (" +
                                       std::to_string(s.target.pieces.size()) + ")");
    c.clockVise = n.Bool("clockVise", c.clockVise);
    c.antiClockVise = n.Bool("antiClockVise", c.antiClockVise);
    c.elementNo = n.Int("elementNo");
    if (c.elementNo != static_cast<int>(i)) n.Fail("elementNo", "must equal the record's index " + std::to_string(i));
    c.MinState = n.Int("MinState");
    c.MaxState = n.Int("MaxState");
    if (c.MinState < 1) n.Fail("MinState", "stage numbers start at 1");
    if (c.MaxState <= c.MinState) n.Fail("MaxState", "must be greater than MinState (the upper bound is excluded)");
    c.MinKnifeNumber = n.Int("MinKnifeNumber");
    c.MaxKnifeNumber = n.Int("MaxKnifeNumber");
    if (c.MinKnifeNumber < 1) n.Fail("MinKnifeNumber", "every stage needs at least one knife");
    if (c.MaxKnifeNumber <= c.MinKnifeNumber)
      n.Fail("MaxKnifeNumber", "must be greater than MinKnifeNumber (the upper bound is excluded)");
    c.MinTargetRotatingSpeed = n.Int("MinTargetRotatingSpeed");
    c.MaxTargetRotatingSpeed = n.Int("MaxTargetRotatingSpeed");
    if (c.MinTargetRotatingSpeed <= 0) n.Fail("MinTargetRotatingSpeed", "rotation speeds must be positive");
    if (c.MaxTargetRotatingSpeed <= c.MinTargetRotatingSpeed)
      n.Fail("MaxTargetRotatingSpeed", "must be greater than MinTargetRotatingSpeed (the upper bound is excluded)");
    c.CoinFrequency = n.Float("CoinFrequency", c.CoinFrequency);
    c.minCoinNumber = n.Int("minCoinNumber", c.minCoinNumber);
    c.maxCoinNumber = n.Int("maxCoinNumber", c.maxCoinNumber);
    c.StaticKnifeFrequency = n.Float("StaticKnifeFrequency", c.StaticKnifeFrequency);
    c.minStaticKnifeNumber = n.Int("minStaticKnifeNumber", c.minStaticKnifeNumber);
    c.maxStaticKnifeNumber = n.Int("maxStaticKnifeNumber", c.maxStaticKnifeNumber);
    c.ObstacleFrequency = n.Float("ObstacleFrequency", c.ObstacleFrequency);
    c.minObstacleNumber = n.Int("minObstacleNumber", c.minObstacleNumber);
    c.maxObstacleNumber = n.Int("maxObstacleNumber", c.maxObstacleNumber);
    RequireChance(n, "CoinFrequency", c.CoinFrequency);
    RequireChance(n, "StaticKnifeFrequency", c.StaticKnifeFrequency);
    RequireChance(n, "ObstacleFrequency", c.ObstacleFrequency);
    RequireCountRange(n, "minCoinNumber", c.minCoinNumber, "maxCoinNumber", c.maxCoinNumber);
    RequireCountRange(n, "minStaticKnifeNumber", c.minStaticKnifeNumber, "maxStaticKnifeNumber", c.maxStaticKnifeNumber);
    RequireCountRange(n, "minObstacleNumber", c.minObstacleNumber, "maxObstacleNumber", c.maxObstacleNumber);
    const long rim = (c.maxCoinNumber - 1L) + (c.maxStaticKnifeNumber - 1L) + (c.maxObstacleNumber - 1L);
    if (rim > 16) n.Fail("maxCoinNumber", "rim objects exceed 16 (up to " + std::to_string(rim) + " coins, knives and obstacles)");
    c.LerpTypes = ReadLerpTypes(n);
    n.RejectUnknown();
    s.listNormalStateConfig.push_back(std::move(r));
  }
  // Every stage a player can reach needs a record: walk the covered ranges from stage 1.
  {
    std::vector<std::pair<int, int>> ranges;
    for (const auto& r : s.listNormalStateConfig) ranges.emplace_back(r.config.MinState, r.config.MaxState);
    std::sort(ranges.begin(), ranges.end());
    long next = 1;  // first stage not yet known to be covered
    for (const auto& [lo, hi] : ranges) {
      if (lo > next) break;
      next = std::max<long>(next, hi);
    }
    if (next < kReachableStages)
      top.Fail("listNormalStateConfig",
               "stage " + std::to_string(next) + " is not covered by any record (stages 1 to " +
                   std::to_string(kReachableStages - 1) + " must be)");
  }

  // Boss stages.
  std::vector<Node> bosses = top.Objects("listBossStateConfig", true);
  if (bosses.empty()) top.Fail("listBossStateConfig", "must hold at least one record (the first boss)");
  for (Node& b : bosses) {
    BossStageSettings r;
    BossStateConfig& c = r.config;
    r.sprite = b.String("BossSprite");
    RequireSprite(b, "BossSprite", r.sprite, refs);
    c.BossName = b.String("BossName", c.BossName);
    c.FinishedState = b.Int("FinishedState");
    if (c.FinishedState < 1) b.Fail("FinishedState", "must be a stage number (1 or more)");
    c.KnifeNumber = b.Int("KnifeNumber");
    if (c.KnifeNumber < 1) b.Fail("KnifeNumber", "every stage needs at least one knife");
    c.MinRotatingSpeed = b.Int("MinRotatingSpeed");
    c.MaxRotatingSpeed = b.Int("MaxRotatingSpeed");
    if (c.MinRotatingSpeed <= 0) b.Fail("MinRotatingSpeed", "rotation speeds must be positive");
    if (c.MaxRotatingSpeed <= c.MinRotatingSpeed)
      b.Fail("MaxRotatingSpeed", "must be greater than MinRotatingSpeed (the upper bound is excluded)");
    c.CoinNumber = b.Int("CoinNumber", 0);
    c.StaticKnifeNumber = b.Int("StaticKnifeNumber", 0);
    c.ObstacleNumber = b.Int("ObstacleNumber", 0);
    if (c.CoinNumber < 0) b.Fail("CoinNumber", "must be 0 or more");
    if (c.StaticKnifeNumber < 0) b.Fail("StaticKnifeNumber", "must be 0 or more");
    if (c.ObstacleNumber < 0) b.Fail("ObstacleNumber", "must be 0 or more");
    if (c.CoinNumber + c.StaticKnifeNumber + c.ObstacleNumber > 16) b.Fail("CoinNumber", "rim objects exceed 16");
    c.LerpTypes = ReadLerpTypes(b);
    b.RejectUnknown();
    s.listBossStateConfig.push_back(std::move(r));
  }

  // Stage-progress dots.
  {
    Node d = top.Object("stageDots");
    s.ordinaryDots = d.Int("ordinary", s.ordinaryDots);
    s.bossDots = d.Int("boss", s.bossDots);
    if (s.ordinaryDots < 1) d.Fail("ordinary", "must be 1 or more");
    if (s.bossDots < s.ordinaryDots) d.Fail("boss", "must be at least as many as the ordinary dots");
    d.RejectUnknown();
  }

  // Sounds.
  {
    Node so = top.Object("sounds");
    for (auto it = so.Raw().begin(); it != so.Raw().end(); ++it) {
      const std::string recipe = so.String(it.key());
      if (refs.soundExists && !refs.soundExists(recipe))
        so.Fail(it.key(), "no sound recipe named \"" + recipe + "\"");
      s.sounds.emplace_back(it.key(), recipe);
    }
    for (const std::string& required : refs.requiredSounds) {
      const bool mapped = std::any_of(s.sounds.begin(), s.sounds.end(), [&](const auto& p) { return p.first == required; });
      if (!mapped) so.Fail(required, "is required (a sound the game plays)");
    }
  }

  top.RejectUnknown();
  return s;
}

std::shared_ptr<const GameSettings> LoadGameSettingsCached(const std::filesystem::path& file,
                                                           const SettingsReferences& references) {
  struct Entry {
    std::filesystem::path path;
    std::filesystem::file_time_type time;
    std::uintmax_t size = 0;
    std::shared_ptr<const GameSettings> settings;
  };
  static Entry cache;
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(file, ec);
  const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
  if (!ec && cache.settings && cache.path == file && cache.time == time && cache.size == size) return cache.settings;
  auto settings = std::make_shared<const GameSettings>(LoadGameSettings(file, references));
  if (!ec) cache = {file, time, size, settings};
  return settings;
}

std::vector<KnifeEntrySettings> LoadKnifeSettings(const std::filesystem::path& path, const SettingsReferences& refs) {
  const std::string file = path.string();
  const json root = ReadJsonFile(file);
  if (!root.is_object()) throw SettingsError(file + ": (top level): must be an object");
  Node top(file, root, "");
  std::vector<KnifeEntrySettings> out;
  std::vector<Node> knives = top.Objects("characters", true);
  if (knives.empty()) top.Fail("characters", "must hold at least one knife");
  std::set<std::string> names;
  for (std::size_t i = 0; i < knives.size(); ++i) {
    Node& k = knives[i];
    KnifeEntrySettings e;
    e.characterName = k.String("characterName");
    if (e.characterName.empty()) k.Fail("characterName", "must not be empty");
    const std::string key = UpperCase(e.characterName);
    if (!names.insert(key).second)
      k.Fail("characterName", "\"" + e.characterName + "\" is used twice (names are compared in upper case)");
    for (const char* other : kOtherStoredKeys) {
      if (key == other)
        k.Fail("characterName", "\"" + e.characterName + "\" in upper case is a stored key of the game (" + other + ")");
    }
    e.sprite = k.String("sprite");
    RequireSprite(k, "sprite", e.sprite, refs);
    e.characterPrice = k.Int("characterPrice", 0);
    if (e.characterPrice < 0) k.Fail("characterPrice", "must be 0 or more");
    e.isFree = k.Bool("isFree", false);
    if (i == 0 && !e.isFree) k.Fail("isFree", "the first knife is selected on a new installation and must be free");
    k.RejectUnknown();
    out.push_back(std::move(e));
  }
  top.RejectUnknown();
  return out;
}
