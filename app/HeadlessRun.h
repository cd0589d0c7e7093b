#pragma once
// The headless run: the game without a window on a fixed frame time and a simulated clock,
// driven by a script of actions (app/Script.h), writing a trace of what happened as JSON lines
// (app/Trace.h). The same script, seed and frame time give the same trace, byte for byte.

#include <vector>

#include "app/Options.h"
#include "app/Script.h"
#include "platform/base/Math.h"

// The reference screen of headless runs: a 1080 x 1920 phone; screenshots are saved at half size.
inline constexpr engine::Vec2 kHeadlessScreen{1080.0f, 1920.0f};

// Runs `script` (60 frames when it is empty); returns the exit status.
int RunHeadless(const Options& options, const char* programPath, const std::vector<ScriptAction>& script);
