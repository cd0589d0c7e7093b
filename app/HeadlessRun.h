#pragma once
// The headless run: the game without a window on a fixed frame time and a simulated clock,
// driven by a script of actions (app/Script.h), writing a trace of what happened as JSON lines
// (app/Trace.h). The same script, seed and frame time give the same trace, byte for byte.

#include <filesystem>
#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/base/Math.h"

// The reference screen of headless runs, the one scripts tap on; screenshots are saved at half size.
inline constexpr engine::Vec2 kHeadlessScreen{kScriptScreenWidth, kScriptScreenHeight};

// The screen a headless run, the simulation or the demo lays out against: the shape --size
// gives (1080 x 2400 for --size=1080x2400, 1440 x 1920 for --size=1536x2048), else the
// reference. Scripts tap in its pixels.
engine::Vec2 HeadlessScreenFor(const Options& options);

// Runs `script` (60 frames when it is empty) with the game's assets from `assets`; returns the
// exit status.
int RunHeadless(const Options& options, const std::filesystem::path& assets, const std::vector<ScriptAction>& script);
