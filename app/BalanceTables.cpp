/*
 * Turns simulation records into comma-separated tables and back. WriteTables puts out each table's
 * header and one ToCsv line per row, and has Aggregate work out the stage rows from the same tries
 * and players. ReadTables goes the other way: it compares the header, then hands each line to
 * TryFromCsv or PlayerFromCsv, which split it and parse field by field. For tries and players the
 * column order is held in the header string, in ToCsv and in the FromCsv indices, and these have
 * to change together.
 */
#include "app/BalanceTables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace {

// Fields are unquoted, so each comma separates. An empty line gives no fields at all.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) out.push_back(field);
  // getline reports no field after a final comma: "a,b," yields only "a" and "b" in the loop, and
  // the empty third field is added here. Without it, a row whose last column is empty would fail
  // the column count.
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

template <class T>
T Parse(const std::string& text, const char* column) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole field has to be used up, so "12x", " 12" and an empty field are refused. A number
  // too large for T sets ec and is reported with the same message.
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(std::string("column ") + column + ": not a number: '" + text + "'");
  return value;
}

// Rounds to `digits` decimals, so 1.23456 with 3 digits is written as 1.235, and a value read back
// from a table is the rounded one.
std::string Fixed(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

}  // namespace

// ReadTables compares this text with the file's first line exactly, so changing a column here
// makes files with the former header unreadable.
const char* TryHeader() {
  return "player,seed,skill,stage,state_number,boss,attempt,won,seconds,knives,coins_before,coins_after,play_minutes";
}
const char* PlayerHeader() {
  return "player,seed,skill,stages_cleared,furthest_stage,tries,play_minutes,coins,gifts,sessions,end";
}
const char* StageHeader() {
  return "skill,stage,state_number,boss,players,survival,tries,wins,win_rate,first_try_win_rate,tries_per_win,jump,"
         "mean_seconds,coins_per_try";
}

std::string ToCsv(const TryRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," + std::to_string(r.stage) + "," +
         std::to_string(r.stateNumber) + "," + (r.boss ? "1" : "0") + "," + std::to_string(r.attempt) + "," +
         (r.won ? "1" : "0") + "," + Fixed(r.seconds, 3) + "," + std::to_string(r.knives) + "," +
         std::to_string(r.coinsBefore) + "," + std::to_string(r.coinsAfter) + "," + Fixed(r.playMinutes, 4);
}

std::string ToCsv(const PlayerRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," +
         std::to_string(r.stagesCleared) + "," + std::to_string(r.furthestStage) + "," + std::to_string(r.tries) + "," +
         Fixed(r.playMinutes, 4) + "," + std::to_string(r.coins) + "," + std::to_string(r.gifts) + "," +
         std::to_string(r.sessions) + "," + r.end;
}

std::string ToCsv(const StageRow& r) {
  return r.skill + "," + std::to_string(r.stage) + "," + std::to_string(r.stateNumber) + "," + (r.boss ? "1" : "0") +
         "," + std::to_string(r.players) + "," + Fixed(r.survival, 4) + "," + std::to_string(r.tries) + "," +
         std::to_string(r.wins) + "," + Fixed(r.winRate, 4) + "," + Fixed(r.firstTryWinRate, 4) + "," +
         Fixed(r.triesPerWin, 3) + "," + (r.jump ? "1" : "0") + "," + Fixed(r.meanSeconds, 2) + "," +
         Fixed(r.coinsPerTry, 3);
}

TryRecord TryFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  // Checked before any indexing, since the reads below go up to f[12].
  if (f.size() != 13) throw std::runtime_error("expected 13 columns, found " + std::to_string(f.size()));
  TryRecord r;
  r.player = Parse<int>(f[0], "player");
  r.seed = Parse<std::uint64_t>(f[1], "seed");
  r.skill = f[2];
  r.stage = Parse<int>(f[3], "stage");
  r.stateNumber = Parse<int>(f[4], "state_number");
  r.boss = Parse<int>(f[5], "boss") != 0;
  r.attempt = Parse<int>(f[6], "attempt");
  r.won = Parse<int>(f[7], "won") != 0;
  r.seconds = Parse<double>(f[8], "seconds");
  r.knives = Parse<int>(f[9], "knives");
  r.coinsBefore = Parse<int>(f[10], "coins_before");
  r.coinsAfter = Parse<int>(f[11], "coins_after");
  r.playMinutes = Parse<double>(f[12], "play_minutes");
  return r;
}

PlayerRecord PlayerFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  if (f.size() != 11) throw std::runtime_error("expected 11 columns, found " + std::to_string(f.size()));
  PlayerRecord r;
  r.player = Parse<int>(f[0], "player");
  r.seed = Parse<std::uint64_t>(f[1], "seed");
  r.skill = f[2];
  r.stagesCleared = Parse<int>(f[3], "stages_cleared");
  r.furthestStage = Parse<int>(f[4], "furthest_stage");
  r.tries = Parse<int>(f[5], "tries");
  r.playMinutes = Parse<double>(f[6], "play_minutes");
  r.coins = Parse<int>(f[7], "coins");
  r.gifts = Parse<int>(f[8], "gifts");
  r.sessions = Parse<int>(f[9], "sessions");
  r.end = f[10];
  return r;
}

// Works skill by skill: gathers sums per stage from the tries, then turns the sums into rates in
// stage order.
std::vector<StageRow> Aggregate(const std::vector<TryRecord>& tries, const std::vector<PlayerRecord>& players) {
  std::vector<std::string> skills;
  std::map<std::string, int> playerCount;
  for (const PlayerRecord& p : players) {
    if (std::find(skills.begin(), skills.end(), p.skill) == skills.end()) skills.push_back(p.skill);
    ++playerCount[p.skill];
  }
  // A skill that has tries but no player record still gets its rows; its total is then 0 and its
  // survival is written as 0.
  for (const TryRecord& t : tries)
    if (std::find(skills.begin(), skills.end(), t.skill) == skills.end()) skills.push_back(t.skill);

  struct Sums {
    StageRow row;
    // Its size becomes the row's player count, so tries with the same seed at one skill and stage
    // count as one player.
    std::map<std::uint64_t, bool> firstTry;  // seed: won its first try
    double seconds = 0.0;
    long coins = 0;
  };
  std::vector<StageRow> out;
  for (const std::string& skill : skills) {
    // The map keeps stages in ascending order, which the comparison with the previous stage below
    // relies on.
    std::map<int, Sums> stages;
    for (const TryRecord& t : tries) {
      if (t.skill != skill) continue;
      Sums& s = stages[t.stage];
      s.row.skill = skill;
      s.row.stage = t.stage;
      s.row.stateNumber = t.stateNumber;
      s.row.boss = t.boss;
      ++s.row.tries;
      if (t.won) ++s.row.wins;
      if (t.attempt == 1) s.firstTry[t.seed] = t.won;
      s.seconds += t.seconds;
      s.coins += t.coinsAfter - t.coinsBefore;
    }
    const int total = playerCount.count(skill) ? playerCount[skill] : 0;
    double previousHardness = 0.0;
    int previousStage = 0;
    for (auto& [stage, s] : stages) {
      StageRow& r = s.row;
      r.players = static_cast<int>(s.firstTry.size());
      r.survival = total > 0 ? static_cast<double>(r.players) / total : 0.0;
      r.winRate = r.tries > 0 ? static_cast<double>(r.wins) / r.tries : 0.0;
      int firstWins = 0;
      for (const auto& [seed, won] : s.firstTry) firstWins += won ? 1 : 0;
      r.firstTryWinRate = r.players > 0 ? static_cast<double>(firstWins) / r.players : 0.0;
      // 9 tries with 3 wins give 3.0. With no win the divisor would be 0, so the tries themselves
      // stand in: 7 tries and no win give 7.0.
      r.triesPerWin = r.wins > 0 ? static_cast<double>(r.tries) / r.wins : static_cast<double>(r.tries);
      // Compares only with the stage directly before, so a gap in the stages gives no jump. After
      // a stage at 1.5, a value of 3.0 is no jump and 3.1 is one. Stage 1 passes the neighbour
      // test because previousStage starts at 0, and it is the zero previousHardness that keeps it
      // from being marked.
      r.jump = previousStage == stage - 1 && previousHardness > 0.0 && r.triesPerWin > 2.0 * previousHardness;
      r.meanSeconds = r.tries > 0 ? s.seconds / r.tries : 0.0;
      r.coinsPerTry = r.tries > 0 ? static_cast<double>(s.coins) / r.tries : 0.0;
      previousHardness = r.triesPerWin;
      previousStage = stage;
      out.push_back(r);
    }
  }
  return out;
}

void WriteTables(const std::filesystem::path& folder, const std::vector<TryRecord>& tries,
                 const std::vector<PlayerRecord>& players) {
  // The error code is not looked at here; if the folder could not be made, opening the first file
  // fails and `write` throws.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  auto write = [&](const char* name, const char* header, const auto& rows) {
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << header << '\n';
    for (const auto& r : rows) out << ToCsv(r) << '\n';
    // Closing flushes what is still buffered, so the stream is tested afterwards to catch a write
    // that fails only then.
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
  };
  write("tries.csv", TryHeader(), tries);
  write("players.csv", PlayerHeader(), players);
  write("stages.csv", StageHeader(), Aggregate(tries, players));
}

// Rows are appended to the vectors, so calling this for several folders merges their runs. Rows
// taken before a throw stay in them. stages.csv is not read, as Aggregate can work it out again.
void ReadTables(const std::filesystem::path& folder, std::vector<TryRecord>& tries,
                std::vector<PlayerRecord>& players) {
  auto read = [&](const char* name, const char* header, auto&& take) {
    const std::filesystem::path file = folder / name;
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      if (number == 1) {
        if (line != header) throw std::runtime_error(file.string() + ":1: not the header of a " + name);
        continue;
      }
      // Blank lines are skipped but still counted, so the number in an error matches the line in
      // the file.
      if (line.empty()) continue;
      try {
        take(line);
      } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
      }
    }
  };
  read("tries.csv", TryHeader(), [&](const std::string& line) { tries.push_back(TryFromCsv(line)); });
  read("players.csv", PlayerHeader(), [&](const std::string& line) { players.push_back(PlayerFromCsv(line)); });
}
