#pragma once
// The game's shipped assets as the tests find them: through the same run-time search the
// program makes (the build tree's `assets` link one folder above the test programs, or
// $ZUZOD_ASSETS), so the tests also check that a build can find what it ships.

#include <filesystem>
#include <stdexcept>
#include <string>

#include "scenes/GameContent.h"

namespace testing_support {

inline const std::filesystem::path& ShippedAssets() {
  static const std::filesystem::path assets = [] {
    std::string looked;
    std::filesystem::path found = FindAssetsDirectory(&looked);
    if (found.empty()) throw std::runtime_error("the tests cannot find the game's assets (looked in " + looked + ")");
    return found;
  }();
  return assets;
}

}  // namespace testing_support
