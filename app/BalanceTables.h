#pragma once
// The numbers a simulation gathers and the tables it writes: one row per try (tries.csv), per
// player (players.csv), per session (sessions.csv), per knife bought (knives.csv) and per stage
// and skill (stages.csv, worked out from the tries and the players). The
// columns are written once here, so the report tool (tools/balance_report.py), the merge of runs
// split over machines and the tests read the same thing.

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

struct TryRecord {
  int player = 0;          // the player's number within its skill, from 0
  std::uint64_t seed = 0;  // the seed the player played with
  std::string skill;
  int stage = 0;        // the place in the road of stages, from 1 (a boss counts as one)
  int stateNumber = 0;  // the stage number the game shows (a boss keeps the one before it)
  bool boss = false;
  int attempt = 0;  // the player's how-many-th try at this stage, from 1
  bool won = false;
  double seconds = 0.0;  // from the start of play to the stage's end
  int knives = 0;        // knives the stage gave
  int coinsBefore = 0;
  int coinsAfter = 0;
  double playMinutes = 0.0;  // the player's time in the game when the try ended
  bool revived = false;      // the player watched the revive video in this try
};

struct PlayerRecord {
  int player = 0;
  std::uint64_t seed = 0;
  std::string skill;
  int stagesCleared = 0;  // the furthest stage won
  int furthestStage = 0;  // the furthest stage played
  int tries = 0;
  double playMinutes = 0.0;
  int coins = 0;
  int gifts = 0;
  int sessions = 0;
  std::string end;        // "gave up", "cleared", "time limit", "stuck"
  int gaveUpAt = 0;       // the stage the player quit at for good (0: it did not)
  int reviveOffers = 0;   // revive offers shown
  int revives = 0;        // revive videos watched to their end
  int knivesBought = 0;
  int coinsSpent = 0;
  int coinsEarned = 0;    // every coin that came in: the rim, the gift, the videos
};

// One visit to the game: from coming back (or the first start) to leaving.
struct SessionRecord {
  int player = 0;
  std::uint64_t seed = 0;
  std::string skill;
  int session = 0;            // from 1
  double startHours = 0.0;    // on the player's clock, since its first start
  double minutes = 0.0;       // in the game
  int coinsEarned = 0;
  int coinsAfter = 0;
  int reviveOffers = 0;
  int revives = 0;
  int gifts = 0;
  int knivesBought = 0;
  std::string end;  // "left" (a break follows), or how the player's game ended
};

// A knife the player bought, in the order it bought them.
struct KnifeRecord {
  int player = 0;
  std::uint64_t seed = 0;
  std::string skill;
  int order = 0;  // the how-many-th knife bought, from 1
  int price = 0;
  int session = 0;
  double playMinutes = 0.0;  // the player's time in the game at the purchase
  int coinsEarned = 0;       // all coins earned until then
};

// Everything one run gathered, in player order.
struct Tables {
  std::vector<TryRecord> tries;
  std::vector<PlayerRecord> players;
  std::vector<SessionRecord> sessions;
  std::vector<KnifeRecord> knives;
  void Append(const Tables& more);
};

struct StageRow {
  std::string skill;
  int stage = 0;
  int stateNumber = 0;
  bool boss = false;
  int players = 0;        // players who played it at least once
  double survival = 0.0;  // their share of the skill's players
  double passed = 0.0;    // the share of the skill's players who won it at least once
  int gaveUp = 0;         // players who quit the game for good at it
  int tries = 0;
  int wins = 0;
  double winRate = 0.0;  // wins per try
  double firstTryWinRate = 0.0;
  double triesPerWin = 0.0;  // how hard the stage is: tries a win takes (infinite when none won)
  bool jump = false;         // more than twice as hard as the stage before it
  double meanSeconds = 0.0;  // per try
  double coinsPerTry = 0.0;
};

// The rows per skill (in the order the skills first appear) and stage; `playersPerSkill` gives
// the survival's denominator (the number of players records of that skill when empty).
std::vector<StageRow> Aggregate(const std::vector<TryRecord>& tries, const std::vector<PlayerRecord>& players);

// The header line and one line per record, as in the files.
const char* TryHeader();
const char* PlayerHeader();
const char* StageHeader();
const char* SessionHeader();
const char* KnifeHeader();
std::string ToCsv(const TryRecord& r);
std::string ToCsv(const PlayerRecord& r);
std::string ToCsv(const StageRow& r);
std::string ToCsv(const SessionRecord& r);
std::string ToCsv(const KnifeRecord& r);
// Reads a line written by ToCsv; throws std::runtime_error naming the rule broken.
TryRecord TryFromCsv(const std::string& line);
PlayerRecord PlayerFromCsv(const std::string& line);
SessionRecord SessionFromCsv(const std::string& line);
KnifeRecord KnifeFromCsv(const std::string& line);

// Puts every record in player order: by skill (in the order `skills` gives, others after), then
// by player number, each player's records keeping their own order.
void SortByPlayer(Tables& tables, const std::vector<std::string>& skills);

// Writes tries.csv, players.csv, sessions.csv, knives.csv and stages.csv into `folder` (made if
// missing); throws std::runtime_error naming the file that could not be written.
void WriteTables(const std::filesystem::path& folder, const Tables& tables);
// Reads the records back from a folder written by WriteTables (to merge runs); throws
// std::runtime_error naming the file and line.
Tables ReadTables(const std::filesystem::path& folder);
