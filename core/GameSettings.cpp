/*
 * Turns the game's JSON settings into plain setting structs and refuses input that would give an
 * unplayable round. ParseGameSettings, LoadGameSettings and LoadKnifeSettings are the ways in;
 * each walks the document through small readers, one per kind of record, which fill a struct and
 * check it as they go. A broken rule is reported through Fail on the value or key concerned, and
 * the entry points turn the resulting JsonError into a SettingsError, so a caller gets complete
 * settings or an exception. Order matters in ReadGameSettings, because the checks on stages and
 * dots use the target pieces and the boss list read before them.
 */
#include "core/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <sstream>

#include "platform/device/LinkOpener.h"

using engine::JsonDocument;
using engine::JsonError;
using engine::JsonObject;
using engine::JsonValue;

namespace {

// These spellings are part of the file format and are matched exactly, case included: "Liner" is
// accepted and "liner" is refused. A new LerpType value cannot be used in a settings file until it
// has a row here.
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

// What a playable game needs of the numbers. Stage numbers run from 1 to the last reachable one.
constexpr int kLastStage = kReachableStages - 1;
constexpr int kMaxKnivesPerStage = 300;   // knives a player throws in one stage
// Limits each kind of rim object on its own and also the sum of the three kinds in one stage.
constexpr int kRimSlots = 16;             // rim positions for coins, stuck knives and obstacles
// Also caps the entries of the sounds object and is the upper limit for elementNo.
constexpr std::size_t kMaxRecords = 500;  // records of each list: stages, bosses, knives
constexpr std::size_t kMaxPieces = 32;    // pieces a target or a coin breaks into
constexpr std::size_t kMaxCurves = 64;    // easing curves of one record
constexpr int kMaxDots = 300;             // stage-progress dots
constexpr int kMaxRotatingSpeed = 3600;   // degrees a second: ten turns
constexpr int kMaxRotatingAngle = 3600;   // degrees of one turning segment: ten turns
constexpr int kMaxCoins = 1000000;        // starting coins and knife prices
constexpr double kMaxPosition = 10.0;     // world units from the centre (the screen is 10 tall)
// Box2D is tuned for bodies of a few centimetres to a few metres (world units are metres).
constexpr double kMinBodySize = 0.02;
constexpr double kMaxBodySize = 10.0;
constexpr double kMinRadius = 0.1;
constexpr double kMaxRadius = 5.0;
constexpr double kMinMass = 0.001;
constexpr double kMaxMass = 1000.0;
constexpr double kMaxInertia = 1000.0;  // 0: from the collider
constexpr double kMaxGravityScale = 20.0;
constexpr double kMaxKnifeSpeed = 500.0;    // world units a second
constexpr double kShortestTime = 0.01;      // seconds: about a frame
constexpr double kLongestTime = 600.0;      // seconds: ten minutes
constexpr std::size_t kMaxNameLength = 64;  // names shown on screen
// Used for picture names and for the names of sound recipes.
constexpr std::size_t kMaxPictureName = 128;
constexpr std::size_t kMaxLinkLength = 2000;  // the store page's address
// 16 shifted left by 20 is 16,777,216 bytes, or 16 MiB. It is passed on for both settings files
// read from disk; text handed to ParseGameSettings is not measured against it.
constexpr std::size_t kMaxSettingsBytes = std::size_t{16} << 20;

std::string Text(int n) { return std::to_string(n); }

// The art is consulted only when the caller supplies spriteExists. Without that callback, a name
// merely has to be non-empty.
std::string Picture(const JsonValue& v, const SettingsReferences& refs) {
  const std::string name = v.String(kMaxPictureName);
  if (name.empty()) v.Fail("must name a picture");
  if (refs.spriteExists && !refs.spriteExists(name)) v.Fail("no picture named \"" + name + "\" in the art");
  return name;
}

std::string RequiredPicture(JsonObject& o, std::string_view key, const SettingsReferences& refs) {
  return Picture(o.Require(key), refs);
}

// A picture with a default: the default must exist in the art as much as a given one.
void OptionalPicture(JsonObject& o, std::string_view key, std::string& field, const SettingsReferences& refs) {
  // The default is looked up only when the key is absent, so a file that names its own picture
  // does not need the default one in the art. A missing default is reported under the absent key,
  // which is where the user can supply another name.
  if (auto v = o.Get(key))
    field = Picture(*v, refs);
  else if (refs.spriteExists && !refs.spriteExists(field))
    o.Fail(key, "no picture named \"" + field + "\" in the art");
}

// The shape is checked before indexing, so items[0] and items[1] exist. Both numbers share one
// range, which suits positions (-10 to 10) as well as sizes (0.02 to 10).
engine::Vec2 Pair(const JsonValue& v, double lo, double hi) {
  if (!v.json().is_array() || v.json().size() != 2) v.Fail("must be a list of two numbers");
  const auto items = v.Items();
  return {static_cast<float>(items[0].Between(lo, hi)), static_cast<float>(items[1].Between(lo, hi))};
}

// The components are numbers from 0 to 1, not 0 to 255: half-transparent white is [1, 1, 1, 0.5].
// All four are required, alpha included.
engine::Color Colour(const JsonValue& v) {
  if (!v.json().is_array() || v.json().size() != 4) v.Fail("must be a list of four numbers (red, green, blue, alpha)");
  float c[4];
  const auto items = v.Items();
  for (int i = 0; i < 4; ++i) {
    // Tested before Number() so that a wrong type is reported with the rule for the whole list.
    if (!items[i].json().is_number()) v.Fail("must be a list of four numbers (red, green, blue, alpha)");
    const double x = items[i].Number();
    if (x < 0.0 || x > 1.0) v.Fail("colour components must lie between 0 and 1");
    c[i] = static_cast<float>(x);
  }
  return {c[0], c[1], c[2], c[3]};
}

// Keeps the curves in file order, and a curve listed twice stays in twice. The list must be
// present and non-empty, so a stage record that passes has at least one curve.
std::vector<LerpType> ReadLerpTypes(JsonObject& o) {
  const JsonValue list = o.Require("LerpTypes");
  std::vector<LerpType> out;
  for (const JsonValue& item : list.Items(kMaxCurves)) {
    const std::string name = item.String(kMaxNameLength);
    // Gets its value only when the lookup succeeds. The push_back below therefore depends on Fail
    // leaving by exception.
    LerpType t;
    if (!LerpTypeFromName(name, t)) item.Fail("unknown easing curve \"" + name + "\"");
    out.push_back(t);
  }
  if (out.empty()) list.Fail("must hold at least one easing curve");
  return out;
}

// A count drawn from [min, max) with max - 1 the largest count: min 0 or more, max above min.
void ReadCountRange(JsonObject& o, std::string_view minKey, int& min, std::string_view maxKey, int& max, int most) {
  o.Read(minKey, min, 0, most, "must be 0 or more");
  const std::string excluded = "must be greater than " + std::string(minKey) + " (the upper bound is excluded)";
  o.Read(maxKey, max, 1, most + 1, excluded.c_str());
  // Compares the fields as they stand after both reads, because each value can be in its own range
  // while the pair leaves nothing to draw, such as 3 and 3.
  if (max <= min) o.Fail(maxKey, excluded);
}

// An absent key leaves the field as it was. The range is tested on the double, before it is
// narrowed to float.
void ReadChance(JsonObject& o, std::string_view key, float& chance) {
  if (auto v = o.Get(key)) {
    const double x = v->Number();
    if (x < 0.0 || x > 1.0) v->Fail("must be a chance between 0 and 1");
    chance = static_cast<float>(x);
  }
}

// The record lists that every file must hold: a list of objects, some and not too many.
std::vector<JsonObject> Records(JsonObject& top, std::string_view key, const char* emptyRule) {
  // The key is required even though an empty list is refused as well, so the two mistakes are
  // reported separately. The caller supplies the wording for the empty case.
  const JsonValue list = top.Require(key);
  std::vector<JsonObject> records;
  for (const JsonValue& item : list.Items(kMaxRecords)) records.emplace_back(item);
  if (records.empty()) list.Fail(emptyRule);
  return records;
}

// --- one reader per record kind ---

void ReadTimingsAndColours(JsonObject& top, GameSettings& s) {
  top.Read("testingState", s.testingState, 0, kLastStage, "must be 0 (off) or a stage number");
  // Times in seconds, from about a frame to minutes.
  for (auto [key, field] :
       {std::pair{"knifeDelayTime", &s.knifeDelayTime}, std::pair{"screenSettleSeconds", &s.screenSettleSeconds}})
    if (auto v = top.Get(key))
      *field = static_cast<float>(v->Positive(kLongestTime, kShortestTime, " s", "about a frame"));
  if (auto v = top.Get("knifeUpSpeed")) s.knifeUpSpeed = static_cast<float>(v->Positive(kMaxKnifeSpeed));
  if (auto v = top.Get("knifeDisableColor")) s.knifeDisableColor = Colour(*v);
  if (auto v = top.Get("knifeEnableColor")) s.knifeEnableColor = Colour(*v);
  top.Read("initialCoins", s.initialCoins, 0, kMaxCoins, "must be 0 or more");
  if (auto v = top.Get("storeLink")) {
    // Searching with rfind from position 0 can match only at the very start, so this is a prefix
    // test. It is case-sensitive, and an empty string fails it too; a file that wants the default
    // link leaves the key out.
    s.storeLink = v->String(kMaxLinkLength);
    // The store page is opened by the platform's link service and shared as text: only an
    // https address that the link service would open is accepted.
    if (s.storeLink.rfind("https://", 0) != 0) v->Fail("must be an https:// address");
    if (const std::optional<std::string> why = engine::WhyLinkIsRefused(s.storeLink)) v->Fail(*why);
  }
}

// The picture is the one required key. A negative gravityScale is allowed and makes the piece
// accelerate upwards instead of falling.
TargetPieceSettings ReadPiece(const JsonValue& value, const SettingsReferences& refs) {
  JsonObject p(value);
  TargetPieceSettings piece;
  piece.sprite = RequiredPicture(p, "sprite", refs);
  p.Read("mass", piece.mass, kMinMass, kMaxMass);
  p.Read("inertia", piece.inertia, 0.0, kMaxInertia);
  p.Read("gravityScale", piece.gravityScale, -kMaxGravityScale, kMaxGravityScale);
  p.Read("direction", piece.direction, -360.0, 360.0);
  p.CheckUnknown();
  return piece;
}

// An absent key gives an empty list, not an error. The pieces keep their file order.
std::vector<TargetPieceSettings> ReadPieces(JsonObject& o, std::string_view key, const SettingsReferences& refs) {
  std::vector<TargetPieceSettings> pieces;
  if (auto list = o.Get(key))
    for (const JsonValue& item : list->Items(kMaxPieces)) pieces.push_back(ReadPiece(item, refs));
  return pieces;
}

// Must run before the ordinary stages are read, since their lists of broken-piece pictures are
// measured against target.pieces.
void ReadTarget(JsonObject& top, TargetSettings& target, const SettingsReferences& refs) {
  JsonObject t = top.Object("target");
  if (auto v = t.Get("position")) target.position = Pair(*v, -kMaxPosition, kMaxPosition);
  t.Read("radius", target.radius, kMinRadius, kMaxRadius);
  t.Read("minRotatingAngle", target.minRotatingAngle, 1, kMaxRotatingAngle, "must be positive");
  t.Read("maxRotatingAngle", target.maxRotatingAngle, 1, kMaxRotatingAngle, "must be positive");
  // Equal angles pass here, for example 90 and 90, unlike the stage ranges, whose upper bound is
  // excluded and must be strictly greater.
  if (target.maxRotatingAngle < target.minRotatingAngle)
    t.Fail("maxRotatingAngle", "must not be below minRotatingAngle");
  OptionalPicture(t, "sprite", target.sprite, refs);
  target.pieces = ReadPieces(t, "pieces", refs);
  t.CheckUnknown();
}

// Shared by the thrown knife, the stuck knife, the obstacle and the coin, so a changed limit
// applies to all four.
void ReadBody(JsonObject& top, std::string_view key, BodySettings& body, const SettingsReferences& refs) {
  JsonObject b = top.Object(key);
  OptionalPicture(b, "sprite", body.sprite, refs);
  if (auto v = b.Get("size")) body.size = Pair(*v, kMinBodySize, kMaxBodySize);
  b.Read("mass", body.mass, kMinMass, kMaxMass);
  b.Read("inertia", body.inertia, 0.0, kMaxInertia);
  b.CheckUnknown();
}

// Reads one ordinary stage record. The index is the record's position in the list, and
// targetPieces is the number of pieces the target breaks into. Ranges come in pairs with the upper
// bound excluded; each bound is checked alone first and then against its partner.
NormalStateConfig ReadNormalStage(JsonObject& n, int index, std::size_t targetPieces, const SettingsReferences& refs) {
  NormalStateConfig c;
  c.NormalSprite = RequiredPicture(n, "NormalSprite", refs);
  // A record may give fewer pictures than there are pieces, or none, but not more: with four
  // pieces, a fifth picture would have no piece to go on.
  if (auto list = n.Get("BrokenPiece_normal")) {
    for (const JsonValue& item : list->Items(kMaxPieces)) c.BrokenPiece_normal.push_back(Picture(item, refs));
    if (c.BrokenPiece_normal.size() > targetPieces)
      list->Fail("more pictures (" + std::to_string(c.BrokenPiece_normal.size()) + ") than the target has pieces (" +
                 std::to_string(targetPieces) + ")");
  }
  n.Read("clockVise", c.clockVise);
  n.Read("antiClockVise", c.antiClockVise);
  // The first record has elementNo 0, the next 1, and so on. Inserting or reordering records in
  // the file means renumbering those that move.
  c.elementNo = n.Require("elementNo").Whole(0, static_cast<int>(kMaxRecords));
  if (c.elementNo != index) n.Fail("elementNo", "must equal the record's index " + Text(index));
  // MinState 1 with MaxState 5 covers stages 1 to 4. MaxState may go as high as kReachableStages,
  // one past the last stage, because otherwise no record could include that last stage.
  c.MinState = n.Require("MinState").Whole(1, kLastStage, "stage numbers start at 1");
  c.MaxState =
      n.Require("MaxState").Whole(2, kReachableStages, "must be greater than MinState (the upper bound is excluded)");
  if (c.MaxState <= c.MinState) n.Fail("MaxState", "must be greater than MinState (the upper bound is excluded)");
  // The upper limit for the maximum is one above kMaxKnivesPerStage for the same reason: 300 and
  // 301 ask for exactly 300 knives.
  c.MinKnifeNumber = n.Require("MinKnifeNumber").Whole(1, kMaxKnivesPerStage, "every stage needs at least one knife");
  c.MaxKnifeNumber =
      n.Require("MaxKnifeNumber")
          .Whole(2, kMaxKnivesPerStage + 1, "must be greater than MinKnifeNumber (the upper bound is excluded)");
  if (c.MaxKnifeNumber <= c.MinKnifeNumber)
    n.Fail("MaxKnifeNumber", "must be greater than MinKnifeNumber (the upper bound is excluded)");
  c.MinTargetRotatingSpeed =
      n.Require("MinTargetRotatingSpeed").Whole(1, kMaxRotatingSpeed, "rotation speeds must be positive");
  c.MaxTargetRotatingSpeed =
      n.Require("MaxTargetRotatingSpeed")
          .Whole(2, kMaxRotatingSpeed + 1, "must be greater than MinTargetRotatingSpeed (the upper bound is excluded)");
  if (c.MaxTargetRotatingSpeed <= c.MinTargetRotatingSpeed)
    n.Fail("MaxTargetRotatingSpeed", "must be greater than MinTargetRotatingSpeed (the upper bound is excluded)");
  ReadChance(n, "CoinFrequency", c.CoinFrequency);
  ReadChance(n, "StaticKnifeFrequency", c.StaticKnifeFrequency);
  ReadChance(n, "ObstacleFrequency", c.ObstacleFrequency);
  ReadCountRange(n, "minCoinNumber", c.minCoinNumber, "maxCoinNumber", c.maxCoinNumber, kRimSlots);
  ReadCountRange(n, "minStaticKnifeNumber", c.minStaticKnifeNumber, "maxStaticKnifeNumber", c.maxStaticKnifeNumber,
                 kRimSlots);
  ReadCountRange(n, "minObstacleNumber", c.minObstacleNumber, "maxObstacleNumber", c.maxObstacleNumber, kRimSlots);
  // Adds the largest count each range can yield, so no combination of draws can overfill the rim.
  // Maxima of 7, 7 and 5 give 6 + 6 + 4 = 16 and pass; raising any of them by one gives 17 and is
  // refused.
  const int rim = (c.maxCoinNumber - 1) + (c.maxStaticKnifeNumber - 1) + (c.maxObstacleNumber - 1);
  if (rim > kRimSlots)
    n.Fail("maxCoinNumber", "rim objects exceed 16 (up to " + Text(rim) + " coins, knives and obstacles)");
  c.LerpTypes = ReadLerpTypes(n);
  n.CheckUnknown();
  return c;
}

// A boss has fixed counts of knives and rim objects where an ordinary stage has ranges; only its
// rotation speed is a range with an excluded upper bound.
BossStateConfig ReadBossStage(JsonObject& b, const SettingsReferences& refs) {
  BossStateConfig c;
  c.BossSprite = RequiredPicture(b, "BossSprite", refs);
  b.Read("BossName", c.BossName, kMaxNameLength);
  c.FinishedState = b.Require("FinishedState").Whole(1, kLastStage, "must be a stage number (1 or more)");
  c.KnifeNumber = b.Require("KnifeNumber").Whole(1, kMaxKnivesPerStage, "every stage needs at least one knife");
  c.MinRotatingSpeed = b.Require("MinRotatingSpeed").Whole(1, kMaxRotatingSpeed, "rotation speeds must be positive");
  c.MaxRotatingSpeed =
      b.Require("MaxRotatingSpeed")
          .Whole(2, kMaxRotatingSpeed + 1, "must be greater than MinRotatingSpeed (the upper bound is excluded)");
  if (c.MaxRotatingSpeed <= c.MinRotatingSpeed)
    b.Fail("MaxRotatingSpeed", "must be greater than MinRotatingSpeed (the upper bound is excluded)");
  b.Read("CoinNumber", c.CoinNumber, 0, kRimSlots, "must be 0 or more");
  b.Read("StaticKnifeNumber", c.StaticKnifeNumber, 0, kRimSlots, "must be 0 or more");
  b.Read("ObstacleNumber", c.ObstacleNumber, 0, kRimSlots, "must be 0 or more");
  // These are exact counts, so they are added without the minus one used for ordinary stages: 6 +
  // 6 + 4 passes and 6 + 6 + 5 does not.
  if (c.CoinNumber + c.StaticKnifeNumber + c.ObstacleNumber > kRimSlots) b.Fail("CoinNumber", "rim objects exceed 16");
  c.LerpTypes = ReadLerpTypes(b);
  b.CheckUnknown();
  return c;
}

// Stored keys of the game other than the knives' own flags ("BackgroundMusicVolume" is no longer
// written, but older saves hold it).
constexpr const char* kOtherStoredKeys[] = {"_isFistTimeFrameRate",
                                            "BackgroundMusicVolume",
                                            "BOSS_SAVED_STATE",
                                            "STATE_SAVED_POINT",
                                            "HIGHESTSTATE",
                                            "knife_COINS",
                                            "knife_CURRENT_CHARACTER",
                                            "knifeGAMES_DAILY_REWARD_TIME",
                                            "knife_COIN_VIDEO_TIME",
                                            "MutePreference",
                                            "MusicPreference",
                                            "MusicVolume",
                                            "ButtonVolume",
                                            "AllSoundsVolume",
                                            "_isFreeCoinFirstTime",
                                            "GerFreeCoin",
                                            "rate",
                                            "level"};

// The names set is shared by all records of one load and collects the upper-cased names seen so
// far. The index is needed for the rule on the first knife.
KnifeEntrySettings ReadKnife(JsonObject& k, std::size_t index, std::set<std::string>& names,
                             const SettingsReferences& refs) {
  KnifeEntrySettings e;
  const JsonValue name = k.Require("characterName");
  e.characterName = name.String(kMaxNameLength);
  if (e.characterName.empty()) name.Fail("must not be empty");
  std::string upper = e.characterName;
  // The cast to unsigned char is required: toupper has undefined behaviour for a negative char,
  // which bytes outside ASCII can be.
  for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  // insert reports false when the name is already there, so "Axe" followed by "AXE" is refused.
  // Both would otherwise share one bought flag.
  if (!names.insert(upper).second)
    name.Fail("\"" + e.characterName + "\" is used twice (names are compared in upper case)");
  // The upper-cased name is the key of the knife's bought flag: it must not be another key.
  for (const char* other : kOtherStoredKeys)
    if (upper == other)
      name.Fail("\"" + e.characterName + "\" in upper case is a stored key of the game (" + other + ")");
  e.sprite = RequiredPicture(k, "sprite", refs);
  k.Read("characterPrice", e.characterPrice, 0, kMaxCoins, "must be 0 or more");
  k.Read("isFree", e.isFree);
  // Tests the value after the read, so it holds whether isFree came from the file or was left at
  // its default. Moving another knife to the top of the list makes this rule apply to that one.
  if (index == 0 && !e.isFree) k.Fail("isFree", "the first knife is selected on a new installation and must be free");
  k.CheckUnknown();
  return e;
}

// Needs listBossStateConfig to be filled already; with an empty list the loop below would check
// nothing.
void ReadStageDots(JsonObject& top, GameSettings& s) {
  JsonObject d = top.Object("stageDots");
  const char* bossRule = "must be more than the ordinary dots (the last one stands for the boss)";
  d.Read("ordinary", s.ordinaryDots, 1, kMaxDots, "must be 1 or more");
  d.Read("boss", s.bossDots, 2, kMaxDots, bossRule);
  if (s.bossDots <= s.ordinaryDots) d.Fail("boss", bossRule);
  // One dot lights per ordinary stage before a boss: the bosses as they are played (entry 0
  // first, then each first entry past the one beaten) must leave no more stages than dots.
  int previous = 0;
  // With 5 ordinary dots and bosses after stages 5, 3 and 10, the gaps are 5 - 0 = 5 and 10 - 5 =
  // 5, and both fit. With 4 dots the first gap already fails.
  for (std::size_t i = 0; i < s.listBossStateConfig.size(); ++i) {
    const int finished = s.listBossStateConfig[i].FinishedState;
    // A boss whose stage is not past the previous one is never reached in play, so it must neither
    // be measured nor move previous back. In the example above that is the entry for stage 3.
    if (i > 0 && finished <= previous) continue;
    if (finished - previous > s.ordinaryDots)
      d.Fail("ordinary", Text(s.ordinaryDots) + " dots cannot count the " + Text(finished - previous) +
                             " stages before the boss after stage " + Text(finished));
    previous = finished;
  }
  d.CheckUnknown();
}

// Returns pairs of sound name and recipe name in the order Entries gives them. A recipe is looked
// up only when the caller supplies soundExists.
std::vector<std::pair<std::string, std::string>> ReadSounds(JsonObject& top, const SettingsReferences& refs) {
  std::vector<std::pair<std::string, std::string>> sounds;
  JsonObject so = top.Object("sounds");
  for (const auto& [name, recipeValue] : so.Entries(kMaxRecords)) {
    const std::string recipe = recipeValue.String(kMaxPictureName);
    if (refs.soundExists && !refs.soundExists(recipe)) recipeValue.Fail("no sound recipe named \"" + recipe + "\"");
    sounds.emplace_back(name, recipe);
  }
  // Runs after all entries are collected, since the required names may appear in any order. The
  // missing sound itself is named as the failing key.
  for (const std::string& required : refs.requiredSounds) {
    const bool mapped = std::any_of(sounds.begin(), sounds.end(), [&](const auto& p) { return p.first == required; });
    if (!mapped) so.Fail(required, "is required (a sound the game plays)");
  }
  return sounds;
}

// Every stage a player can reach needs a record: walk the covered ranges from stage 1.
void CheckCoverage(JsonObject& top, const std::vector<NormalStateConfig>& records) {
  std::vector<std::pair<int, int>> ranges;
  for (const NormalStateConfig& r : records) ranges.emplace_back(r.MinState, r.MaxState);
  // Pairs sort by first stage and then by end, so the records may stand in any order in the file
  // and may overlap.
  std::sort(ranges.begin(), ranges.end());
  int next = 1;  // first stage not yet known to be covered
  for (const auto& [lo, hi] : ranges) {
    // Later ranges start no earlier than this one, so none of them can fill the gap. Ranges 1 to 5
    // and 7 to 10 stop here with next at 5, the first uncovered stage, since the end is excluded.
    if (lo > next) break;
    // Takes the maximum because a range can lie inside an earlier one: after 1 to 10, a range of 2
    // to 5 must not pull next back to 5.
    next = std::max(next, hi);
  }
  if (next < kReachableStages)
    top.Fail("listNormalStateConfig",
             "stage " + Text(next) + " is not covered by any record (stages 1 to " + Text(kLastStage) + " must be)");
}

// The target comes before the ordinary stages and the bosses before the dots, because the later
// checks use the earlier results. CheckUnknown on the top object stays last, so a new top-level
// key must be read above it.
GameSettings ReadGameSettings(const JsonDocument& doc, const SettingsReferences& refs) {
  GameSettings s;
  s.file = doc.file();
  JsonObject top(doc.Root());
  ReadTimingsAndColours(top, s);
  ReadTarget(top, s.target, refs);
  ReadBody(top, "knife", s.knife, refs);
  ReadBody(top, "staticKnife", s.staticKnife, refs);
  ReadBody(top, "obstacle", s.obstacle, refs);
  ReadBody(top, "coin", s.coin, refs);
  s.coinPieces = ReadPieces(top, "coinPieces", refs);

  std::vector<JsonObject> normals = Records(top, "listNormalStateConfig", "must hold at least one record");
  for (std::size_t i = 0; i < normals.size(); ++i)
    s.listNormalStateConfig.push_back(ReadNormalStage(normals[i], static_cast<int>(i), s.target.pieces.size(), refs));
  CheckCoverage(top, s.listNormalStateConfig);

  for (JsonObject& b : Records(top, "listBossStateConfig", "must hold at least one record (the first boss)"))
    s.listBossStateConfig.push_back(ReadBossStage(b, refs));

  ReadStageDots(top, s);
  s.sounds = ReadSounds(top, refs);
  top.CheckUnknown();
  return s;
}

}  // namespace

// Leaves out untouched when the name is unknown, so a caller must test the result before using it.
// The search is linear over a short table.
bool LerpTypeFromName(std::string_view name, LerpType& out) {
  for (const auto& [n, t] : kLerpNames) {
    if (name == n) {
      out = t;
      return true;
    }
  }
  return false;
}

// For text already in memory; fileLabel stands in for the path. Only JsonError is translated, so
// other exceptions, such as a failed allocation, pass through unchanged.
GameSettings ParseGameSettings(std::string_view text, const std::string& fileLabel, const SettingsReferences& refs) {
  try {
    return ReadGameSettings(JsonDocument::Parse(text, fileLabel), refs);
  } catch (const JsonError& e) {
    throw SettingsError(e);
  }
}

// Applies the same rules as ParseGameSettings, since both go through ReadGameSettings; the
// difference is the source and the size limit.
GameSettings LoadGameSettings(const std::filesystem::path& path, const SettingsReferences& refs) {
  try {
    return ReadGameSettings(JsonDocument::Load(path, kMaxSettingsBytes), refs);
  } catch (const JsonError& e) {
    throw SettingsError(e);
  }
}

// Knives live in a document of their own, under "characters", so this does not go through
// ReadGameSettings. The result keeps the file order, which matters because the first entry is the
// knife a new installation starts with.
std::vector<KnifeEntrySettings> LoadKnifeSettings(const std::filesystem::path& path, const SettingsReferences& refs) {
  try {
    const JsonDocument doc = JsonDocument::Load(path, kMaxSettingsBytes);
    JsonObject top(doc.Root());
    std::vector<KnifeEntrySettings> knives;
    std::vector<JsonObject> records = Records(top, "characters", "must hold at least one knife");
    // Declared outside the loop so that duplicates are found across all records, not just within
    // one.
    std::set<std::string> names;
    for (std::size_t i = 0; i < records.size(); ++i) knives.push_back(ReadKnife(records[i], i, names, refs));
    top.CheckUnknown();
    return knives;
  } catch (const JsonError& e) {
    throw SettingsError(e);
  }
}

