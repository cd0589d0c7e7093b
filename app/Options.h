#pragma once
// The command line of the program, GNU style.

#include <cstdint>
#include <string>
#include <vector>

// Seconds a headless frame lasts: 60 frames a second unless --frame-time says otherwise, from
// 1000 frames a second to 4.
inline constexpr float kDefaultFrameTime = 1.0f / 60.0f;
inline constexpr float kMinFrameTime = 0.001f;
inline constexpr float kMaxFrameTime = 0.25f;

// The window sizes --size accepts, in points.
inline constexpr int kMinWindowSide = 64;
inline constexpr int kMaxWindowSide = 16384;

struct Options {
  bool headless = false;
  bool fullscreen = false;
  bool fullscreenGiven = false;  // --fullscreen or --windowed said; else the remembered choice
  bool sizeGiven = false;        // --size said; else the remembered size
  bool offline = false;          // network reachability forced off
  bool verbose = false;          // the engine's notices on the console too
  bool noAnalytics = false;      // --no-analytics: no event log written
  int width = 540;               // window size in screen points
  int height = 960;
  std::string dataDir;      // where the preferences live (default: the user's data folder)
  std::string settingsDir;  // where knifegame.json is read from (default: the shipped one)
  std::string safeArea;     // "x,y,width,height" override of the safe area, in pixels
  // The headless driver.
  std::string script;      // actions to run; without one a headless run plays 60 frames
  std::string trace;       // where the trace goes ("-" for standard output), headless or in a window
  std::string record;      // a window run written as a driver script that replays it
  std::uint64_t seed = 0;  // simulated tick count start, so every draw repeats
  float frameTime = kDefaultFrameTime;
  // Simulated players (app/Simulation.h).
  bool simulate = false;
  std::string skill;               // one skill of the bot's settings; empty: every skill
  int players = 100;               // players per skill
  int stages = 62;                 // a player stops after clearing this many places of the road
  bool stagesGiven = false;        // --stages was on the command line
  int jobs = 0;                    // worker processes; 0: one per core
  std::string out = "simulation";  // the folder the results go to
  std::vector<std::string> merge;    // --merge: folders of earlier runs to put together
  std::vector<std::string> compare;  // --compare: settings files (or folders) to run side by side
  // The headless demo: the bot plays a few stages, with pictures and a chart in this folder.
  std::string demo;
  // Internal: this process is one worker of a simulation, writing its records to stdout.
  bool simulateWorker = false;
  int firstPlayer = 0;       // the first player's number (a shard of a bigger run)
  bool noReport = false;  // --no-report: tables without the charts and report
  long quitAfterFrames = 0;  // quit once this many frames were shown (0: play on)
  // The return reminders.
  bool listReminders = false;    // --reminders: print the pending list and end
  bool cancelReminders = false;  // --cancel-reminders: cancel every reminder and end
  std::string remind;          // --remind ID: show that reminder's notification (its timer runs this)
  std::string reminderOpened;  // --reminder-opened ID: the player clicked that reminder's notification
};

enum class ParseResult { Run, Help, Version, Error };

// Fills `options`; on Error, `error` holds the one line to print.
ParseResult ParseOptions(int argc, char** argv, Options& options, std::string& error);

const char* HelpText();
