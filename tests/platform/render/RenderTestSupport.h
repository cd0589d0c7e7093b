#pragma once
// Helpers shared by the render tests: where the test art lives, pixel probes on a drawn
// surface, and the picture written out when a test fails so it can be looked at.

#include <SDL.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <ostream>

namespace render_test {

std::filesystem::path DataDir();
// A scratch directory beside the build's test binaries.
std::filesystem::path OutputDir();

struct Rgb {
  int r = 0;
  int g = 0;
  int b = 0;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& c);

Rgb PixelAt(SDL_Surface* surface, int x, int y);
// Every channel within `tolerance` of the expected one.
::testing::AssertionResult ColourNear(Rgb actual, Rgb expected, int tolerance);

// Writes `surface` to <OutputDir>/<suite>.<test>.png when the running test has failed, and adds
// the path to the failure; call it at the end of a test (or in TearDown).
void SavePictureIfFailed(SDL_Surface* surface);

}  // namespace render_test
