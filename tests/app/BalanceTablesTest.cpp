// The simulation's tables: their columns, a round trip through the files, the numbers a stage
// row is worked out to, and the order records are put in.

#include <filesystem>
#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

#include "app/BalanceTables.h"

namespace {

// The seed doubles as the player number and the stage as the state number, so a test names each
// record by a few values; the fixed seconds, knives and minutes make the CSV text predictable.
TryRecord Try(std::uint64_t seed, int stage, int attempt, bool won, int coinsBefore = 0, int coinsAfter = 0) {
  TryRecord t;
  t.player = static_cast<int>(seed);
  t.seed = seed;
  t.skill = "casual";
  t.stage = stage;
  t.stateNumber = stage;
  t.attempt = attempt;
  t.won = won;
  t.seconds = 4.0;
  t.knives = 5;
  t.coinsBefore = coinsBefore;
  t.coinsAfter = coinsAfter;
  t.playMinutes = 1.5;
  return t;
}

// Gives up at no particular stage until a test sets gaveUpAt; the counters keep their defaults.
PlayerRecord Player(std::uint64_t seed) {
  PlayerRecord p;
  p.player = static_cast<int>(seed);
  p.seed = seed;
  p.skill = "casual";
  p.end = "gave up";
  return p;
}

TEST(BalanceTables, TheColumns) {
  EXPECT_STREQ(TryHeader(),
               "player,seed,skill,stage,state_number,boss,attempt,won,seconds,knives,coins_before,coins_after,"
               "play_minutes,revived");
  EXPECT_STREQ(PlayerHeader(),
               "player,seed,skill,stages_cleared,furthest_stage,tries,play_minutes,coins,gifts,sessions,end,gave_up_at,"
               "revive_offers,revives,knives_bought,coins_spent,coins_earned");
  EXPECT_STREQ(StageHeader(),
               "skill,stage,state_number,boss,players,survival,passed,gave_up,tries,wins,win_rate,first_try_win_rate,"
               "tries_per_win,jump,mean_seconds,coins_per_try");
  // Seconds are written with three decimals and play minutes with four; the flags boss, won and
  // revived come out as 0 or 1, here 0, 1 and 0.
  EXPECT_EQ(ToCsv(Try(3, 2, 1, true, 10, 12)), "3,3,casual,2,2,0,1,1,4.000,5,10,12,1.5000,0");
}

TEST(BalanceTables, RowsReadBackAsWritten) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "tables";
  // Clears what an earlier run left, so that only the files written below can be read back.
  std::filesystem::remove_all(dir);
  Tables tables;
  tables.tries = {Try(1, 1, 1, true, 0, 3), Try(1, 2, 1, false, 3, 4)};
  // Set apart from the other row, so a reader that dropped the last column would be noticed.
  tables.tries[1].revived = true;
  tables.players = {Player(1)};
  tables.players[0].gaveUpAt = 2;
  tables.players[0].coinsEarned = 140;
  SessionRecord session;
  session.player = 1;
  session.seed = 1;
  session.skill = "casual";
  session.session = 2;
  session.startHours = 13.5;
  session.end = "left";
  tables.sessions = {session};
  KnifeRecord knife;
  knife.player = 1;
  knife.price = 100;
  knife.skill = "casual";
  tables.knives = {knife};
  WriteTables(dir, tables);
  const Tables read = ReadTables(dir);
  ASSERT_EQ(read.tries.size(), 2u);
  // Rows are compared as CSV text, which covers every written column at the precision the file
  // keeps.
  EXPECT_EQ(ToCsv(read.tries[1]), ToCsv(tables.tries[1]));
  ASSERT_EQ(read.players.size(), 1u);
  EXPECT_EQ(ToCsv(read.players[0]), ToCsv(tables.players[0]));
  ASSERT_EQ(read.sessions.size(), 1u);
  EXPECT_EQ(ToCsv(read.sessions[0]), ToCsv(session));
  ASSERT_EQ(read.knives.size(), 1u);
  EXPECT_EQ(ToCsv(read.knives[0]), ToCsv(knife));

  // The line has all 17 columns and one bad value, the x in the fourth, so the error can only be
  // about stages_cleared. It is the file's third line, after the header and the one player, hence
  // the :3: in the message below.
  std::ofstream(dir / "players.csv", std::ios::app) << "2,2,casual,x,0,0,0,0,0,0,cleared,0,0,0,0,0,0\n";
  try {
    (void)ReadTables(dir);
    // Reached only if ReadTables returns without throwing.
    ADD_FAILURE() << "a bad line was read";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), (dir / "players.csv").string() + ":3: column stages_cleared: not a number: 'x'");
  }
}

TEST(BalanceTables, AStageRowCountsTriesFirstTriesSurvivalAndJumps) {
  // Four players: all win stage 1 at once; at stage 2 two win at once, one at the third try,
  // one never; stage 3 is reached by three and won once in eight tries.
  std::vector<TryRecord> tries;
  std::vector<PlayerRecord> players;
  for (std::uint64_t p = 0; p < 4; ++p) {
    players.push_back(Player(p));
    tries.push_back(Try(p, 1, 1, true, 0, 2));
  }
  tries.push_back(Try(0, 2, 1, true));
  tries.push_back(Try(1, 2, 1, true));
  tries.push_back(Try(2, 2, 1, false));
  tries.push_back(Try(2, 2, 2, false));
  tries.push_back(Try(2, 2, 3, true));
  tries.push_back(Try(3, 2, 1, false));
  // Players 1, 2, 0 take turns: i = 1 to 3 are first attempts, 4 to 6 second, 7 and 8 third. Only
  // i = 8 wins, which is player 2 at attempt 3 (8 % 3 = 2, 10 / 3 = 3).
  for (int i = 1; i <= 8; ++i) tries.push_back(Try(static_cast<std::uint64_t>(i % 3), 3, (i + 2) / 3, i == 8));
  const std::vector<StageRow> rows = Aggregate(tries, players);
  // Stops the test here on a wrong count, since the checks below index the rows.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].tries, 4);
  EXPECT_DOUBLE_EQ(rows[0].firstTryWinRate, 1.0);
  EXPECT_DOUBLE_EQ(rows[0].coinsPerTry, 2.0);
  EXPECT_EQ(rows[1].tries, 6);
  EXPECT_EQ(rows[1].wins, 3);
  // Two of the four first attempts won, 2 / 4 = 0.5; the win at the third attempt does not count
  // here.
  EXPECT_DOUBLE_EQ(rows[1].firstTryWinRate, 0.5);
  // 6 tries / 3 wins = 2.0, against 4 / 4 = 1.0 at stage 1.
  EXPECT_DOUBLE_EQ(rows[1].triesPerWin, 2.0);
  EXPECT_FALSE(rows[1].jump) << "exactly twice as hard is still in line";
  EXPECT_DOUBLE_EQ(rows[1].passed, 0.75);
  EXPECT_EQ(rows[2].players, 3);
  // Survival is measured against all four players, three of whom reached this stage: 3 / 4 = 0.75.
  EXPECT_DOUBLE_EQ(rows[2].survival, 0.75);
  EXPECT_DOUBLE_EQ(rows[2].triesPerWin, 8.0);
  // 8 tries a win against 2 at the stage before is four times as hard, well past the factor of two
  // that still passed above.
  EXPECT_TRUE(rows[2].jump);
}

TEST(BalanceTables, AStageNobodyWonIsTheHardestAndCountsWhoGaveUpThere) {
  std::vector<TryRecord> tries = {Try(0, 1, 1, true), Try(0, 2, 1, false), Try(1, 1, 1, true), Try(1, 2, 1, false)};
  std::vector<PlayerRecord> players = {Player(0), Player(1)};
  // Both players fail stage 2, but only this one is marked as giving up there, so gaveUp must come
  // from the player records and not from the lost tries.
  players[1].gaveUpAt = 2;
  const std::vector<StageRow> rows = Aggregate(tries, players);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(std::isinf(rows[1].triesPerWin)) << "two tries and no win is not as easy as one try a win";
  EXPECT_TRUE(rows[1].jump);
  // These are win_rate, first_try_win_rate, tries_per_win and jump side by side: a stage without a
  // win is written as inf, not as a number or an empty column.
  EXPECT_NE(ToCsv(rows[1]).find(",0.0000,0.0000,inf,1,"), std::string::npos) << ToCsv(rows[1]);
  EXPECT_DOUBLE_EQ(rows[1].passed, 0.0);
  EXPECT_EQ(rows[1].gaveUp, 1);
  EXPECT_EQ(rows[0].gaveUp, 0);
}

TEST(BalanceTables, RecordsGoInPlayerOrderByTheRunsSkillsWhateverOrderTheyCameIn) {
  // Shards of one run come back in any order; player numbers run across the shards.
  Tables t;
  for (int player : {3, 1, 2}) {
    for (const char* skill : {"expert", "casual"}) {
      TryRecord first = Try(static_cast<std::uint64_t>(player), 1, 1, true);
      first.skill = skill;
      first.player = player;
      // Copied after skill and player are set, so both stages carry the same ones.
      TryRecord second = first;
      second.stage = 2;
      t.tries.push_back(first);
      t.tries.push_back(second);
      PlayerRecord p = Player(static_cast<std::uint64_t>(player));
      p.skill = skill;
      t.players.push_back(p);
    }
  }
  // The list gives the order of the skills, and one without records, like good here, leaves no
  // gap.
  SortByPlayer(t, {"casual", "good", "expert"});
  std::string order;
  for (const TryRecord& r : t.tries) order += r.skill.substr(0, 1) + std::to_string(r.player) + std::to_string(r.stage) + " ";
  // Each entry is the skill's first letter, the player and the stage: c21 is casual, player 2,
  // stage 1. Skill counts first, then player, then stage.
  EXPECT_EQ(order, "c11 c12 c21 c22 c31 c32 e11 e12 e21 e22 e31 e32 ");
  EXPECT_EQ(t.players.front().skill, "casual");
  EXPECT_EQ(t.players.back().player, 3);
}

}  // namespace
