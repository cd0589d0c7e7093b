#pragma once
// The files a run reads and the files it writes, named by the option that gave them, so that no
// output is written over an input, over another output or over the saved game. Two names are
// the same file when they reach the same device and inode; a file that does not exist yet is
// compared by its path with the folders' links followed. The program checks the command line
// with it before anything is opened; the driver checks each screenshot with it.

#include <filesystem>
#include <string>
#include <vector>

#include "app/Options.h"

class RunFiles {
 public:
  // The files `options` names: the script, the settings files, the store of the data folder
  // (with SQLite's companions), the state folder's own files for a run that writes them, and
  // the trace and the recording.
  explicit RunFiles(const Options& options);

  // Empty when the outputs are apart from every input and from each other, else the one line
  // to print (without the program's name).
  std::string CheckOutputs() const;
  // Empty when a new output `file` (given by `what`, e.g. "screenshot 'a.png'") would not write
  // over any file of the run, else why it would.
  std::string Clash(const std::filesystem::path& file, const std::string& what) const;

  // True when both names reach one file (see the class comment).
  static bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b);

 private:
  struct Named {
    std::string role;  // "--script", "the saved game", ...
    std::filesystem::path path;
  };
  std::vector<Named> inputs_;
  std::vector<Named> outputs_;
};
