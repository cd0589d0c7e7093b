/*
 * Checks how the data, state and config directories are chosen from an explicit path and a set of
 * variables, and how missing directories are created. The first test is a table: each case names a
 * resolver and a map of variables, which LookupIn turns into the lookup passed to that resolver.
 * The second test works on the real file system inside a temporary directory and reads permissions
 * back through ModeOf.
 */
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <sys/stat.h>

#include "PrefsTestSupport.h"
#include "platform/prefs/DataDirectory.h"

namespace {

using Env = std::map<std::string, std::string, std::less<>>;

// The returned function keeps a reference to the map, so the map must outlive it. An empty value
// is reported as nullopt, just like a missing name, which is how the "empty variables count as
// unset" case reaches the resolver.
engine::EnvironmentLookup LookupIn(const Env& env) {
  return [&env](std::string_view name) -> std::optional<std::string> {
    const auto it = env.find(name);
    if (it == env.end() || it->second.empty()) return std::nullopt;
    return it->second;
  };
}

TEST(DataDirectory, ResolvesByCommandLineThenOverrideThenXdgThenHome) {
  // Needed for the relative command line case: "saves/../run1" must come out as the working
  // directory plus "/run1", with the ".." folded away.
  const std::string cwd = std::filesystem::current_path().string();
  using Resolver = engine::ResolvedDirectory (*)(std::string_view, const engine::EnvironmentLookup&);
  struct Case {
    const char* name;
    Resolver resolve;
    const char* explicitPath;
    Env env;
    std::string expected;  // empty: nothing resolves
    // Compared only when a path is expected; a case that resolves nothing is checked by its error
    // text instead.
    const char* source;
  };
  // Sets competing variables together, so a case using it shows which one wins. Cases for the
  // lower ranks bring smaller maps that leave the higher ones out or empty.
  const Env all = {{"ZUZOD_DATA_DIR", "/override/data"},
                   {"ZUZOD_STATE_DIR", "/override/state"},
                   {"XDG_DATA_HOME", "/xdg/data"},
                   {"XDG_STATE_HOME", "/xdg/state"},
                   {"HOME", "/home/player"}};
  const Case cases[] = {
      {"command line beats everything", engine::ResolveDataDirectory, "/games/zuzod", all, "/games/zuzod",
       "command line"},
      {"relative command line is made absolute", engine::ResolveDataDirectory, "saves/../run1", all, cwd + "/run1",
       "command line"},
      {"override variable beats XDG", engine::ResolveDataDirectory, "", all, "/override/data", "ZUZOD_DATA_DIR"},
      {"XDG_DATA_HOME beats HOME",
       engine::ResolveDataDirectory,
       "",
       {{"XDG_DATA_HOME", "/xdg/data/"}, {"HOME", "/home/player"}},
       "/xdg/data/zuzod",
       "XDG_DATA_HOME"},
      {"relative XDG_DATA_HOME is ignored",
       engine::ResolveDataDirectory,
       "",
       {{"XDG_DATA_HOME", "xdg"}, {"HOME", "/home/player"}},
       "/home/player/.local/share/zuzod",
       "HOME"},
      {"empty variables count as unset",
       engine::ResolveDataDirectory,
       "",
       {{"ZUZOD_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}},
       "/home/player/.local/share/zuzod",
       "HOME"},
      {"no HOME and no XDG resolves nothing", engine::ResolveDataDirectory, "", {{"HOME", "relative/home"}}, "", ""},
      {"state: command line", engine::ResolveStateDirectory, "/tmp/state", all, "/tmp/state", "command line"},
      {"state: own override", engine::ResolveStateDirectory, "", all, "/override/state", "ZUZOD_STATE_DIR"},
      {"state: the data override does not move it",
       engine::ResolveStateDirectory,
       "",
       {{"ZUZOD_DATA_DIR", "/override/data"}, {"XDG_STATE_HOME", "/xdg/state"}},
       "/xdg/state/zuzod",
       "XDG_STATE_HOME"},
      {"state: under HOME",
       engine::ResolveStateDirectory,
       "",
       {{"HOME", "/home/player"}},
       "/home/player/.local/state/zuzod",
       "HOME"},
      {"config: own override",
       engine::ResolveConfigDirectory,
       "",
       {{"ZUZOD_CONFIG_DIR", "/override/config"}, {"XDG_CONFIG_HOME", "/xdg/config"}},
       "/override/config",
       "ZUZOD_CONFIG_DIR"},
      {"config: XDG_CONFIG_HOME",
       engine::ResolveConfigDirectory,
       "",
       {{"XDG_CONFIG_HOME", "/xdg/config"}, {"HOME", "/home/player"}},
       "/xdg/config/zuzod",
       "XDG_CONFIG_HOME"},
      {"config: under HOME",
       engine::ResolveConfigDirectory,
       "",
       {{"HOME", "/home/player"}},
       "/home/player/.config/zuzod",
       "HOME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const engine::ResolvedDirectory dir = c.resolve(c.explicitPath, LookupIn(c.env));
    EXPECT_EQ(dir.path.string(), c.expected);
    if (c.expected.empty()) {
      EXPECT_FALSE(dir);
      EXPECT_NE(dir.error.find("HOME"), std::string::npos) << dir.error;
    } else {
      EXPECT_EQ(dir.source, c.source);
    }
  }
}

// The mask drops the file type bits but keeps setuid, setgid and sticky, so a stray one of those
// also fails a comparison with 0700. If stat fails, the zeroed struct gives mode 0.
mode_t ModeOf(const std::filesystem::path& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(DataDirectory, CreatesMissingParentsPrivately) {
  prefs_test::TempDir tmp;
  // A mode other than 0700, so the later check can tell an untouched parent from one that was
  // tightened.
  std::filesystem::permissions(tmp.Path(), std::filesystem::perms(0755));
  const mode_t oldMask = umask(0);  // even a permissive umask must not widen the new directories
  const std::string error = engine::CreatePrivateDirectories(tmp / "share/zuzod");
  // The mask belongs to the whole process. It is restored before the ASSERT, which leaves the test
  // on failure and would otherwise keep it at 0 for later tests.
  umask(oldMask);
  ASSERT_EQ(error, "");
  EXPECT_EQ(ModeOf(tmp / "share"), 0700u);
  EXPECT_EQ(ModeOf(tmp / "share/zuzod"), 0700u);
  EXPECT_EQ(ModeOf(tmp.Path()), 0755u) << "an existing parent keeps its mode";
  EXPECT_EQ(engine::CreatePrivateDirectories(tmp / "share/zuzod"), "") << "existing directories are fine";

  // The temporary stream closes at the end of this statement, so a regular file already stands
  // where a parent directory is needed. The error must name that file, not the path below it.
  std::ofstream(tmp / "file") << "x";
  const std::string blocked = engine::CreatePrivateDirectories(tmp / "file/zuzod");
  EXPECT_NE(blocked.find((tmp / "file").string() + " exists and is not a directory"), std::string::npos) << blocked;
}

}  // namespace
