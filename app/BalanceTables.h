#pragma once
// The numbers a simulation gathers and the tables it writes: one row per try (tries.csv), per
// player (players.csv) and per stage and skill (stages.csv, worked out from the tries). The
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
  std::string end;  // "gave up", "cleared", "time limit"
};

struct StageRow {
  std::string skill;
  int stage = 0;
  int stateNumber = 0;
  bool boss = false;
  int players = 0;        // players who played it at least once
  double survival = 0.0;  // their share of the skill's players
  int tries = 0;
  int wins = 0;
  double winRate = 0.0;  // wins per try
  double firstTryWinRate = 0.0;
  double triesPerWin = 0.0;  // how hard the stage is: tries a win takes (tries when none won)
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
std::string ToCsv(const TryRecord& r);
std::string ToCsv(const PlayerRecord& r);
std::string ToCsv(const StageRow& r);
// Reads a line written by ToCsv; throws std::runtime_error naming the rule broken.
TryRecord TryFromCsv(const std::string& line);
PlayerRecord PlayerFromCsv(const std::string& line);

// Writes tries.csv, players.csv and stages.csv into `folder` (made if missing); throws
// std::runtime_error naming the file that could not be written.
void WriteTables(const std::filesystem::path& folder, const std::vector<TryRecord>& tries,
                 const std::vector<PlayerRecord>& players);
// Reads tries.csv and players.csv back from a folder written by WriteTables (to merge runs);
// throws std::runtime_error naming the file and line.
void ReadTables(const std::filesystem::path& folder, std::vector<TryRecord>& tries, std::vector<PlayerRecord>& players);
