#pragma once
// The game as a program: builds the engine with the services of the chosen backend (a real
// window, sound and the user's folders; or headless with simulated devices), loads the content,
// registers the scenes and runs the frame loop or the driver.

#include "app/Options.h"

// Runs the game (app/Startup.h) in a window or headless (app/HeadlessRun.h) with the assets
// found beside the program (FindAssetsDirectory); returns the exit status (2 when the assets
// cannot be found, naming where it looked).
int RunProgram(const Options& options);
