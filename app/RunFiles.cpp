/*
 * Keeps a run from writing over a file it also needs. The constructor gathers, from the options,
 * the files the run reads or keeps and the ones it is told to write, each with the role a message
 * will give it. CheckOutputs then holds every output against the inputs and the other outputs,
 * while Clash holds one further file against both lists. Both rely on SameFile and return an empty
 * string when nothing collides, or else a sentence about the first collision found.
 */
#include "app/RunFiles.h"

#include <sys/stat.h>
#include <system_error>

#include "app/Script.h"
#include "platform/base/Log.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/sqlite/SqlitePreferenceBackend.h"

namespace {

// Appends to the file name itself, where operator/ would add a path component: "store" with "-wal"
// gives "store-wal", not "store/-wal".
std::filesystem::path WithSuffix(std::filesystem::path path, const char* suffix) {
  path += suffix;
  return path;
}

std::string Quoted(const std::filesystem::path& path) {
  // Built up by appending: GCC 12 misreads "'" + text as an overlapping copy.
  std::string quoted = "'";
  quoted += engine::EscapeForLog(path.string(), kShownPathChars);
  quoted += '\'';
  return quoted;
}

}  // namespace

RunFiles::RunFiles(const Options& options) {
  if (!options.script.empty()) inputs_.push_back({"--script", options.script});
  if (!options.settingsDir.empty()) {
    for (const char* name : {"knifegame.json", "knives.json"})
      inputs_.push_back({"--settings", std::filesystem::path(options.settingsDir) / name});
  }
  // A headless run without --data-dir keeps its store in memory.
  const bool storeOnDisk = !options.headless || !options.dataDir.empty();
  if (storeOnDisk) {
    // A folder that cannot be resolved adds no inputs and raises no error here.
    if (const engine::ResolvedDirectory data = engine::ResolveDataDirectory(options.dataDir); data) {
      const std::filesystem::path store = data.path / engine::kPreferencesFileName;
      inputs_.push_back({"the saved game", store});
      // SQLite keeps these beside the database, and the -wal file can hold committed changes that
      // the main file lacks.
      for (const char* suffix : {"-wal", "-shm", "-journal", engine::kPreferencesLockSuffix})
        inputs_.push_back({"the saved game's journal", WithSuffix(store, suffix)});
    }
  }
  // A window run writes its log, its event log and its reminders into the state folder.
  if (!options.headless && !options.simulate && options.demo.empty()) {
    if (const engine::ResolvedDirectory state = engine::ResolveStateDirectory(); state) {
      for (const char* name : {"zuzod.log", "zuzod.log.1", "analytics.jsonl", "reminders.json"})
        inputs_.push_back({"the game's own " + std::string(name), state.path / name});
    }
  }
  // A trace to "-" is not compared as a file; a recording to "-" is, since Recorder opens that
  // name like any other.
  if (!options.trace.empty() && options.trace != "-") outputs_.push_back({"--trace", options.trace});
  if (!options.record.empty()) outputs_.push_back({"--record", options.record});
}

// Two existing paths are compared by device and inode, so symbolic and hard links to one file
// match however they are spelled. When neither can be found, their absolute, normalized names
// decide, which catches two outputs that are both still to be created.
bool RunFiles::SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  struct stat first {};
  struct stat second {};
  const bool firstExists = stat(a.c_str(), &first) == 0;
  const bool secondExists = stat(b.c_str(), &second) == 0;
  if (firstExists && secondExists) return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
  if (firstExists != secondExists) return false;  // one of them is about to be made
  std::error_code error;
  const std::filesystem::path left = std::filesystem::weakly_canonical(std::filesystem::absolute(a, error), error);
  if (error) return a.lexically_normal() == b.lexically_normal();
  const std::filesystem::path right = std::filesystem::weakly_canonical(std::filesystem::absolute(b, error), error);
  if (error) return a.lexically_normal() == b.lexically_normal();
  return left == right;
}

std::string RunFiles::Clash(const std::filesystem::path& file, const std::string& what) const {
  for (const std::vector<Named>* list : {&inputs_, &outputs_}) {
    for (const Named& other : *list) {
      if (!SameFile(file, other.path)) continue;
      // The other path is quoted only if it is spelled differently from `file`.
      return what + " is " + (other.path == file ? "" : Quoted(other.path) + ", ") + other.role +
             "; writing it would lose what it holds";
    }
  }
  return {};
}

std::string RunFiles::CheckOutputs() const {
  for (std::size_t i = 0; i < outputs_.size(); ++i) {
    const Named& output = outputs_[i];
    for (const Named& input : inputs_) {
      if (!SameFile(output.path, input.path)) continue;
      return output.role + " " + Quoted(output.path) + " is the file of " + input.role +
             "; writing it would lose what it holds";
    }
    // Starting at i + 1 tests each pair once and never an output against itself.
    for (std::size_t j = i + 1; j < outputs_.size(); ++j) {
      if (!SameFile(output.path, outputs_[j].path)) continue;
      return output.role + " and " + outputs_[j].role + " cannot write the same file " + Quoted(output.path);
    }
  }
  return {};
}
