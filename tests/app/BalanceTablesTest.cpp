// The simulation's tables: their columns, a round trip through the files, and the numbers a
// stage row is worked out to.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "app/BalanceTables.h"

namespace {

// Builds try and player records by hand and checks how the tables print, store and summarize them.
// Try and Player fill a record with fixed values, so a test passes in just what it is about; the
// seed doubles as the player number. One test compares the column headers and a printed line, one
// writes the records to a folder, reads them back and then spoils a file, and one hands a made-up
// set of tries to Aggregate and checks the stage rows.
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
               "play_minutes");
  EXPECT_STREQ(PlayerHeader(),
               "player,seed,skill,stages_cleared,furthest_stage,tries,play_minutes,coins,gifts,sessions,end");
  EXPECT_STREQ(StageHeader(),
               "skill,stage,state_number,boss,players,survival,tries,wins,win_rate,first_try_win_rate,tries_per_win,"
               "jump,mean_seconds,coins_per_try");
  // Seed 3 fills both player and seed, stage 2 is repeated as the state number, and the boss flag
  // left at its default prints as 0. Seconds carry three decimals and play minutes four.
  EXPECT_EQ(ToCsv(Try(3, 2, 1, true, 10, 12)), "3,3,casual,2,2,0,1,1,4.000,5,10,12,1.5000");
}

TEST(BalanceTables, RowsReadBackAsWritten) {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "tables";
  // The folder is gone when WriteTables is called, so writing has to create it, and no line of an
  // earlier run can shift the line number expected below.
  std::filesystem::remove_all(dir);
  const std::vector<TryRecord> tries = {Try(1, 1, 1, true, 0, 3), Try(1, 2, 1, false, 3, 4)};
  const std::vector<PlayerRecord> players = {Player(1)};
  WriteTables(dir, tries, players);
  std::vector<TryRecord> readTries;
  std::vector<PlayerRecord> readPlayers;
  ReadTables(dir, readTries, readPlayers);
  ASSERT_EQ(readTries.size(), 2u);
  EXPECT_EQ(ToCsv(readTries[1]), ToCsv(tries[1]));
  ASSERT_EQ(readPlayers.size(), 1u);
  EXPECT_EQ(ToCsv(readPlayers[0]), ToCsv(players[0]));

  std::ofstream(dir / "players.csv", std::ios::app) << "2,2,casual,x,0,0,0,0,0,0,cleared\n";
  try {
    ReadTables(dir, readTries, readPlayers);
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
  // The players come in the order 1, 2, 0, 1, 2, 0, 1, 2 with attempts 1, 1, 1, 2, 2, 2, 3, 3, so
  // the one win is player 2's third attempt.
  for (int i = 1; i <= 8; ++i) tries.push_back(Try(static_cast<std::uint64_t>(i % 3), 3, (i + 2) / 3, i == 8));
  const std::vector<StageRow> rows = Aggregate(tries, players);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].tries, 4);
  EXPECT_DOUBLE_EQ(rows[0].firstTryWinRate, 1.0);
  // Four tries gain 2 coins apiece: 8 / 4 = 2.
  EXPECT_DOUBLE_EQ(rows[0].coinsPerTry, 2.0);
  EXPECT_EQ(rows[1].tries, 6);
  EXPECT_EQ(rows[1].wins, 3);
  // Players 0 and 1 of the four who tried won at attempt 1.
  EXPECT_DOUBLE_EQ(rows[1].firstTryWinRate, 0.5);
  EXPECT_DOUBLE_EQ(rows[1].triesPerWin, 2.0);
  EXPECT_FALSE(rows[1].jump) << "exactly twice as hard is still in line";
  EXPECT_EQ(rows[2].players, 3);
  EXPECT_DOUBLE_EQ(rows[2].survival, 0.75);
  EXPECT_DOUBLE_EQ(rows[2].triesPerWin, 8.0);
  // Eight tries for one win are four times the 2.0 of the stage before, past the factor of two
  // that still counts as in line.
  EXPECT_TRUE(rows[2].jump);
}

}  // namespace
