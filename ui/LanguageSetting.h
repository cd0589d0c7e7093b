#pragma once
// The language the game speaks: the player's choice from the settings page, kept with the saved
// game under LANGUAGE_PPK (a code of engine::Languages(); missing or unknown: follow the
// system), else the system's (LANGUAGE, LC_ALL, LC_MESSAGES, LANG; English when none is ours).
// A choice takes effect at once: every text set as a message shows in the new language from
// the next frame on (engine::Text::SetMessage).

#include <cstddef>
#include <filesystem>
#include <functional>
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
  // Adds one face after those the text rasteriser has, for the language named ("" for none).
  static void AddFont(const std::filesystem::path& file, std::string_view language);
  // Speaks the saved choice, else the system's language. At start, before the first scene.
  static void Apply();
  // The player's choice: spoken now and kept with the saved game. `spoken` (if given) is called
  // once the game speaks it.
  static void Choose(std::string_view code, std::function<void()> spoken = {});

  // Where the faces for Japanese, Chinese and Korean come after the start (the page fetches a
  // face only for a player who speaks its language): a language whose face is not in yet is
  // spoken once FaceArrived says it is, `fetch` asked for it meanwhile, and the game keeps its
  // language until then (or the system's at start), so a text never draws as boxes. The last
  // language asked for wins. Unset (the desktop, whose faces are on disk), every language is
  // spoken at once.
  static void FetchFacesWith(std::function<void(const std::string& code)> fetch);
  // The face for code is in file; or, with a problem, it could not be had (said in one warning
  // line; the game stays in the language it speaks).
  static void FaceArrived(const std::string& code, const std::filesystem::path& file, const std::string& problem);
  // Whether the text rasteriser can draw code's texts now: it needs no face of its own, or its
  // face is in.
  static bool FaceReady(std::string_view code);
  // The saved choice, empty when the game follows the system.
  static std::string Saved();
};
