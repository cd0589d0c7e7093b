#pragma once
// The language the game speaks: the player's choice from the settings page, kept with the saved
// game under LANGUAGE_PPK (a code of engine::Languages(); missing or unknown: follow the
// system), else the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; English when none is ours).
// A choice takes effect at once: every text set as a message shows in the new language from
// the next frame on (engine::Text::SetMessage).

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

class LanguageSetting {
 public:
  static constexpr const char* LANGUAGE_PPK = "Language";

  // Binds the compiled catalogues beside the running program: the build tree's po/ folder, or
  // the installed share/locale. Returns the folder, empty when there is none (English only).
  static std::filesystem::path UseCataloguesBesideProgram();
  // Gives the text rasteriser the faces for Japanese, Chinese and Korean beside the running
  // program (the build tree's fonts/, or the installed share/zuzod/fonts). Returns how many.
  static std::size_t UseFontsBesideProgram();
  // The same for a folder of them (NotoSansCJK-Bold-<language>.otf).
  static std::size_t UseFontsIn(const std::filesystem::path& folder);
  // Speaks the saved choice, else the system's language. At start, before the first scene.
  static void Apply();
  // The player's choice: spoken now and kept with the saved game.
  static void Choose(std::string_view code);
  // The saved choice, empty when the game follows the system.
  static std::string Saved();
};
