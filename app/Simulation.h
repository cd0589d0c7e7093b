#pragma once
// zuzod --simulate: simulated players (app/SimulatedPlayer.h) play from fresh saved games, in
// worker processes that are this program run again (--simulate-worker, an argument vector, no
// shell), each writing its records to a pipe. The parent shows a progress bar, gathers the
// records in player order, writes the tables (app/BalanceTables.h) and the report (the charts
// of tools/balance_report.py), and prints how fast the players ran. With --compare the same
// players play each settings file given, into a folder each, and one report sets them side by
// side.
//
// A player's seed follows from --seed, its skill and its number only (PlayerSeed), whatever
// the split and whichever settings it plays, so a run can be cut into shards of players
// (--first-player, --players), run anywhere, and put together with --merge.

#include <filesystem>

#include "app/Options.h"

// Returns the exit status: 0 when the tables were written (a report that cannot be made, for
// want of python3-matplotlib, is a line on standard error), 1 when a worker failed, 2 for bad
// settings or options.
int RunSimulation(const Options& options, const std::filesystem::path& assets);

// zuzod --demo DIR: one player at the skill "good" (or --skill) plays --stages stages (5 unless
// given) headless, a line per try on standard output, a picture of every stage and the balance
// chart of the run in DIR. Returns the exit status.
int RunDemo(const Options& options, const std::filesystem::path& assets);
