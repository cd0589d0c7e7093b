/*
 * Turns the records of simulated play into CSV lines and back, and works out the per-stage table
 * from them. WriteTables saves the four record lists and a stage table that Aggregate computes on
 * the spot; ReadTables loads the four lists only, since the stage rows can be computed again. Runs
 * can be joined with Append and put in order with SortByPlayer before they are written. Fields are
 * matched by position, so a header, its ToCsv and its FromCsv must change together. Text fields
 * are written without quotes and must hold no comma or line break.
 */
#include "app/BalanceTables.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <limits>
#include <set>
#include <map>
#include <sstream>
#include <stdexcept>
#include <tuple>

namespace {

// Cuts at every comma and knows no quoting; an empty line gives no fields.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> out;
  std::string field;
  std::istringstream in(line);
  while (std::getline(in, field, ',')) out.push_back(field);
  // getline yields nothing after a final comma, so the empty last field is added by hand: "a,b,"
  // gives "a", "b" and "".
  if (!line.empty() && line.back() == ',') out.emplace_back();
  return out;
}

// Takes the text only if all of it is one number that fits T. from_chars skips no leading spaces
// and stops at the first character it cannot use, so "12x" fails on the end check, and empty or
// out-of-range text fails on the error code.
template <class T>
T Parse(const std::string& text, const char* column) {
  T value{};
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size())
    throw std::runtime_error(std::string("column ") + column + ": not a number: '" + text + "'");
  return value;
}

// Rounds to a set number of decimals: 0.66666 with 4 digits becomes "0.6667".
std::string Fixed(double value, int digits) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", digits, value);
  return buffer;
}

}  // namespace

// ReadTables compares this text exactly with a file's first line, so any change to a column makes
// files written before it unreadable.
const char* TryHeader() {
  return "player,seed,skill,stage,state_number,boss,attempt,won,seconds,knives,coins_before,coins_after,play_minutes,"
         "revived";
}
const char* PlayerHeader() {
  return "player,seed,skill,stages_cleared,furthest_stage,tries,play_minutes,coins,gifts,sessions,end,gave_up_at,"
         "revive_offers,revives,knives_bought,coins_spent,coins_earned";
}
// Used for writing only: no reader takes stage rows back.
const char* StageHeader() {
  return "skill,stage,state_number,boss,players,survival,passed,gave_up,tries,wins,win_rate,first_try_win_rate,"
         "tries_per_win,jump,mean_seconds,coins_per_try";
}
const char* SessionHeader() {
  return "player,seed,skill,session,start_hours,minutes,coins_earned,coins_after,revive_offers,revives,gifts,"
         "knives_bought,end";
}
const char* KnifeHeader() { return "player,seed,skill,order,price,session,play_minutes,coins_earned"; }

// Flags go out as 1 or 0 because the reader parses them as integers. Times lose digits on the way:
// 1.23456 seconds is written as 1.235, and that is what a later read gets.
std::string ToCsv(const TryRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," + std::to_string(r.stage) + "," +
         std::to_string(r.stateNumber) + "," + (r.boss ? "1" : "0") + "," + std::to_string(r.attempt) + "," +
         (r.won ? "1" : "0") + "," + Fixed(r.seconds, 3) + "," + std::to_string(r.knives) + "," +
         std::to_string(r.coinsBefore) + "," + std::to_string(r.coinsAfter) + "," + Fixed(r.playMinutes, 4) + "," +
         (r.revived ? "1" : "0");
}

// The end text sits in mid-row, so a comma inside it would make 18 fields and the reader would
// refuse the line.
std::string ToCsv(const PlayerRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," +
         std::to_string(r.stagesCleared) + "," + std::to_string(r.furthestStage) + "," + std::to_string(r.tries) + "," +
         Fixed(r.playMinutes, 4) + "," + std::to_string(r.coins) + "," + std::to_string(r.gifts) + "," +
         std::to_string(r.sessions) + "," + r.end + "," + std::to_string(r.gaveUpAt) + "," +
         std::to_string(r.reviveOffers) + "," + std::to_string(r.revives) + "," + std::to_string(r.knivesBought) +
         "," + std::to_string(r.coinsSpent) + "," + std::to_string(r.coinsEarned);
}

std::string ToCsv(const SessionRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," + std::to_string(r.session) +
         "," + Fixed(r.startHours, 4) + "," + Fixed(r.minutes, 4) + "," + std::to_string(r.coinsEarned) + "," +
         std::to_string(r.coinsAfter) + "," + std::to_string(r.reviveOffers) + "," + std::to_string(r.revives) + "," +
         std::to_string(r.gifts) + "," + std::to_string(r.knivesBought) + "," + r.end;
}

std::string ToCsv(const KnifeRecord& r) {
  return std::to_string(r.player) + "," + std::to_string(r.seed) + "," + r.skill + "," + std::to_string(r.order) +
         "," + std::to_string(r.price) + "," + std::to_string(r.session) + "," + Fixed(r.playMinutes, 4) + "," +
         std::to_string(r.coinsEarned);
}

// A stage nobody won has infinite tries per win, which is printed as the word for infinity and not
// as a number.
std::string ToCsv(const StageRow& r) {
  return r.skill + "," + std::to_string(r.stage) + "," + std::to_string(r.stateNumber) + "," + (r.boss ? "1" : "0") +
         "," + std::to_string(r.players) + "," + Fixed(r.survival, 4) + "," + Fixed(r.passed, 4) + "," +
         std::to_string(r.gaveUp) + "," + std::to_string(r.tries) + "," +
         std::to_string(r.wins) + "," + Fixed(r.winRate, 4) + "," + Fixed(r.firstTryWinRate, 4) + "," +
         Fixed(r.triesPerWin, 3) + "," + (r.jump ? "1" : "0") + "," + Fixed(r.meanSeconds, 2) + "," +
         Fixed(r.coinsPerTry, 3);
}

TryRecord TryFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  // Checked before any field is used, since the indexes below run to 13 without a bounds check.
  if (f.size() != 14) throw std::runtime_error("expected 14 columns, found " + std::to_string(f.size()));
  TryRecord r;
  r.player = Parse<int>(f[0], "player");
  // Seeds use the full unsigned 64-bit range, so they must not go through int; a minus sign is
  // refused.
  r.seed = Parse<std::uint64_t>(f[1], "seed");
  r.skill = f[2];
  r.stage = Parse<int>(f[3], "stage");
  r.stateNumber = Parse<int>(f[4], "state_number");
  // Any nonzero integer counts as true, while a word such as "true" throws.
  r.boss = Parse<int>(f[5], "boss") != 0;
  r.attempt = Parse<int>(f[6], "attempt");
  r.won = Parse<int>(f[7], "won") != 0;
  r.seconds = Parse<double>(f[8], "seconds");
  r.knives = Parse<int>(f[9], "knives");
  r.coinsBefore = Parse<int>(f[10], "coins_before");
  r.coinsAfter = Parse<int>(f[11], "coins_after");
  r.playMinutes = Parse<double>(f[12], "play_minutes");
  r.revived = Parse<int>(f[13], "revived") != 0;
  return r;
}

PlayerRecord PlayerFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  if (f.size() != 17) throw std::runtime_error("expected 17 columns, found " + std::to_string(f.size()));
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
  // 0 stands for a player who did not quit, and Aggregate relies on that.
  r.gaveUpAt = Parse<int>(f[11], "gave_up_at");
  r.reviveOffers = Parse<int>(f[12], "revive_offers");
  r.revives = Parse<int>(f[13], "revives");
  r.knivesBought = Parse<int>(f[14], "knives_bought");
  r.coinsSpent = Parse<int>(f[15], "coins_spent");
  r.coinsEarned = Parse<int>(f[16], "coins_earned");
  return r;
}

SessionRecord SessionFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  // The end text is the last column. If it is empty the line finishes with its twelfth comma, and
  // the extra field Split adds brings the count to 13.
  if (f.size() != 13) throw std::runtime_error("expected 13 columns, found " + std::to_string(f.size()));
  SessionRecord r;
  r.player = Parse<int>(f[0], "player");
  r.seed = Parse<std::uint64_t>(f[1], "seed");
  r.skill = f[2];
  r.session = Parse<int>(f[3], "session");
  r.startHours = Parse<double>(f[4], "start_hours");
  r.minutes = Parse<double>(f[5], "minutes");
  r.coinsEarned = Parse<int>(f[6], "coins_earned");
  r.coinsAfter = Parse<int>(f[7], "coins_after");
  r.reviveOffers = Parse<int>(f[8], "revive_offers");
  r.revives = Parse<int>(f[9], "revives");
  r.gifts = Parse<int>(f[10], "gifts");
  r.knivesBought = Parse<int>(f[11], "knives_bought");
  r.end = f[12];
  return r;
}

KnifeRecord KnifeFromCsv(const std::string& line) {
  const std::vector<std::string> f = Split(line);
  // The error carries only the column count; ReadTables puts the file and line number in front of
  // it.
  if (f.size() != 8) throw std::runtime_error("expected 8 columns, found " + std::to_string(f.size()));
  KnifeRecord r;
  r.player = Parse<int>(f[0], "player");
  r.seed = Parse<std::uint64_t>(f[1], "seed");
  r.skill = f[2];
  r.order = Parse<int>(f[3], "order");
  r.price = Parse<int>(f[4], "price");
  r.session = Parse<int>(f[5], "session");
  r.playMinutes = Parse<double>(f[6], "play_minutes");
  r.coinsEarned = Parse<int>(f[7], "coins_earned");
  return r;
}

// Adds the rows behind the present ones, without sorting or dropping duplicates. `more` must be
// another object, because a vector cannot insert a range of itself.
void Tables::Append(const Tables& more) {
  tries.insert(tries.end(), more.tries.begin(), more.tries.end());
  players.insert(players.end(), more.players.begin(), more.players.end());
  sessions.insert(sessions.end(), more.sessions.begin(), more.sessions.end());
  knives.insert(knives.end(), more.knives.begin(), more.knives.end());
}

void SortByPlayer(Tables& tables, const std::vector<std::string>& skills) {
  auto order = [&](const auto& r) {
    const auto at = std::find(skills.begin(), skills.end(), r.skill);
    // The key is place in `skills`, then name, then player number. Unlisted skills all share the
    // place after the last one, so their names keep them in separate groups; with two listed
    // skills, an unlisted "x" gets (2, "x", player). Listed skills need no name, as their place
    // already tells them apart.
    return std::tuple(at - skills.begin(), at == skills.end() ? r.skill : std::string(), r.player);
  };
  auto sort = [&](auto& rows) {
    // Rows of one player compare equal, and only a stable sort leaves their tries or purchases in
    // the order they happened.
    std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) { return order(a) < order(b); });
  };
  sort(tables.tries);
  sort(tables.players);
  sort(tables.sessions);
  sort(tables.knives);
}

// First gathers the skills and the counts per player, then for each skill sums its tries by stage
// and turns the sums into rates. A skill with players but no tries gives no rows.
std::vector<StageRow> Aggregate(const std::vector<TryRecord>& tries, const std::vector<PlayerRecord>& players) {
  // A searched list and not a set, because the output follows the order of first appearance.
  std::vector<std::string> skills;
  std::map<std::string, int> playerCount;
  std::map<std::pair<std::string, int>, int> gaveUp;  // (skill, stage): players who quit there
  for (const PlayerRecord& p : players) {
    if (std::find(skills.begin(), skills.end(), p.skill) == skills.end()) skills.push_back(p.skill);
    ++playerCount[p.skill];
    if (p.gaveUpAt > 0) ++gaveUp[{p.skill, p.gaveUpAt}];
  }
  // Skills found only among the tries still get rows; with no player records to divide by, their
  // survival and passed shares are 0.
  for (const TryRecord& t : tries)
    if (std::find(skills.begin(), skills.end(), t.skill) == skills.end()) skills.push_back(t.skill);

  // Running sums for one stage of one skill. Players are told apart by seed, so seeds must differ
  // within a skill or two players count as one.
  struct Sums {
    StageRow row;
    std::map<std::uint64_t, bool> firstTry;  // seed: won its first try
    std::set<std::uint64_t> winners;
    double seconds = 0.0;
    long coins = 0;
  };
  std::vector<StageRow> out;
  for (const std::string& skill : skills) {
    // Walked in rising stage order, which the comparison with the stage before depends on.
    std::map<int, Sums> stages;
    for (const TryRecord& t : tries) {
      if (t.skill != skill) continue;
      Sums& s = stages[t.stage];
      s.row.skill = skill;
      s.row.stage = t.stage;
      // Each try overwrites these two, so all tries at a stage are expected to agree on them.
      s.row.stateNumber = t.stateNumber;
      s.row.boss = t.boss;
      ++s.row.tries;
      if (t.won) {
        ++s.row.wins;
        s.winners.insert(t.seed);
      }
      // Only first attempts enter this map, and its size becomes the player count; a player whose
      // first attempt is absent from the tries is not counted.
      if (t.attempt == 1) s.firstTry[t.seed] = t.won;
      s.seconds += t.seconds;
      s.coins += t.coinsAfter - t.coinsBefore;
    }
    // Looked up with count first, so that a skill without player records is not inserted.
    const int total = playerCount.count(skill) ? playerCount[skill] : 0;
    double previousHardness = 0.0;
    int previousStage = 0;
    for (auto& [stage, s] : stages) {
      StageRow& r = s.row;
      r.players = static_cast<int>(s.firstTry.size());
      // With 10 players of the skill, 8 who tried the stage and 6 who won it, survival is 0.8 and
      // passed is 0.6.
      r.survival = total > 0 ? static_cast<double>(r.players) / total : 0.0;
      r.passed = total > 0 ? static_cast<double>(s.winners.size()) / total : 0.0;
      const auto quit = gaveUp.find({skill, stage});
      r.gaveUp = quit == gaveUp.end() ? 0 : quit->second;
      r.winRate = r.tries > 0 ? static_cast<double>(r.wins) / r.tries : 0.0;
      int firstWins = 0;
      for (const auto& [seed, won] : s.firstTry) firstWins += won ? 1 : 0;
      r.firstTryWinRate = r.players > 0 ? static_cast<double>(firstWins) / r.players : 0.0;
      // 12 tries with 4 wins give 3.0. Without a win the value is infinite, which ranks the stage
      // above every stage that was won.
      r.triesPerWin =
          r.wins > 0 ? static_cast<double>(r.tries) / r.wins : std::numeric_limits<double>::infinity();
      // Compares only with the stage numbered directly before. After 1.5 tries per win, 3.2 is a
      // jump and exactly 3.0 is not. Stage 1 matches the starting previousStage of 0, so the test
      // for a hardness above 0 is what keeps it out. An unwon stage after a won one is a jump, but
      // nothing can be a jump after an unwon stage.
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

// Writes the files one after another and throws at the first failure, so those before it are
// already replaced by then.
void WriteTables(const std::filesystem::path& folder, const Tables& tables) {
  std::error_code ec;
  // The error code keeps this from throwing; if the folder is still missing, opening tries.csv
  // fails and the message names that file.
  std::filesystem::create_directories(folder, ec);
  auto write = [&](const char* name, const char* header, const auto& rows) {
    const std::filesystem::path file = folder / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << header << '\n';
    for (const auto& r : rows) out << ToCsv(r) << '\n';
    // Closing flushes what is still buffered, so a disk that fills up at the end is caught by the
    // check after it. A failed open leaves the stream failed too and ends in the same check.
    out.close();
    if (!out) throw std::runtime_error(file.string() + ": cannot be written");
  };
  write("tries.csv", TryHeader(), tables.tries);
  write("players.csv", PlayerHeader(), tables.players);
  write("sessions.csv", SessionHeader(), tables.sessions);
  write("knives.csv", KnifeHeader(), tables.knives);
  write("stages.csv", StageHeader(), Aggregate(tables.tries, tables.players));
}

Tables ReadTables(const std::filesystem::path& folder) {
  Tables t;
  auto read = [&](const char* name, const char* header, auto&& take) {
    const std::filesystem::path file = folder / name;
    // Binary mode leaves line ends as they are, so on Linux a file saved with carriage returns is
    // refused at its header.
    std::ifstream in(file, std::ios::binary);
    if (!in) throw std::runtime_error(file.string() + ": cannot be read");
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      // Counted before blank lines are skipped, so the number in an error matches the line in the
      // file.
      ++number;
      if (number == 1) {
        if (line != header) throw std::runtime_error(file.string() + ":1: not the header of a " + name);
        continue;
      }
      if (line.empty()) continue;
      try {
        take(line);
      } catch (const std::exception& e) {
        // Puts the place before the reader's own message, as in "tries.csv:7: column stage: not a
        // number: 'x'".
        throw std::runtime_error(file.string() + ":" + std::to_string(number) + ": " + e.what());
      }
    }
  };
  // Each call fills its own list in the local tables, so a throw from any file discards the rows
  // already read and the caller gets no partial result.
  read("tries.csv", TryHeader(), [&](const std::string& line) { t.tries.push_back(TryFromCsv(line)); });
  read("players.csv", PlayerHeader(), [&](const std::string& line) { t.players.push_back(PlayerFromCsv(line)); });
  read("sessions.csv", SessionHeader(), [&](const std::string& line) { t.sessions.push_back(SessionFromCsv(line)); });
  read("knives.csv", KnifeHeader(), [&](const std::string& line) { t.knives.push_back(KnifeFromCsv(line)); });
  return t;
}
