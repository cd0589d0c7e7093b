/*
 * Backs the render tests' pixel checks: a probe reads one surface pixel as integer channels, a
 * comparison turns two colours into a gtest result that prints both, and a failed test's surface
 * is saved as a PNG in a directory made on demand.
 */
#include "RenderTestSupport.h"

#include <SDL_image.h>
#include <cstdlib>
#include <string>

namespace render_test {

// From the source folder, not __FILE__: a build tool may hand the compiler relative paths.
std::filesystem::path DataDir() {
  return std::filesystem::path(ZUZOD_TEST_SOURCE_DIR) / "tests" / "platform" / "render" / "data";
}

std::filesystem::path OutputDir() {
  auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "render_output";
  std::filesystem::create_directories(dir);
  return dir;
}

std::ostream& operator<<(std::ostream& out, const Rgb& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ")";
}

Rgb PixelAt(SDL_Surface* surface, int x, int y) {
  // A null surface or a point outside it gives -1 in each channel, which no real pixel holds.
  if (!surface || x < 0 || y < 0 || x >= surface->w || y >= surface->h) return {-1, -1, -1};
  // The pitch counts bytes and may include padding, so the row is found in bytes before x indexes
  // 32-bit pixels; other pixel sizes would be misread.
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  const Uint32 pixel = reinterpret_cast<const Uint32*>(row)[x];
  Uint8 r = 0;
  Uint8 g = 0;
  Uint8 b = 0;
  SDL_GetRGB(pixel, surface->format, &r, &g, &b);
  return {r, g, b};
}

::testing::AssertionResult ColourNear(Rgb actual, Rgb expected, int tolerance) {
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour " << actual << " is not within " << tolerance << " of " << expected;
}

void SavePictureIfFailed(SDL_Surface* surface) {
  if (!surface || !::testing::Test::HasFailure()) return;
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // One name per test: a later save in the same test replaces the earlier picture.
  const auto path = OutputDir() / (std::string(info->test_suite_name()) + "." + info->name() + ".png");
  if (IMG_SavePNG(surface, path.string().c_str()) == 0)
    ADD_FAILURE() << "the picture drawn is " << path.string();
  else
    ADD_FAILURE() << "the picture drawn could not be written to " << path.string() << ": " << IMG_GetError();
}

}  // namespace render_test
