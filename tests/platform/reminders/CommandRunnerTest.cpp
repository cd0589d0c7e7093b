// Running a tool with an argument vector: no shell ever reads the arguments.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>

#include "platform/reminders/desktop/CommandRunner.h"

namespace {

TEST(SpawnCommandRunner, ArgumentsReachTheProgramAsTheyAreAndItsErrorLineComesBack) {
  const auto folder = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "fake-systemd";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  // A stand-in for systemd-run, found on the search path given: it writes its arguments one a
  // line and fails when the first is "fail".
  const auto out = folder / "args.txt";
  {
    std::ofstream script(folder / "systemd-run");
    script << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << out.string() << "'\n"
           << "[ \"$1\" = fail ] && { echo 'Failed to start transient timer unit' >&2; exit 1; }\nexit 0\n";
  }
  ::chmod((folder / "systemd-run").c_str(), 0755);

  engine::SpawnCommandRunner runner(folder.string());
  const std::vector<std::string> argv = {"systemd-run", "--user", "$HOME", "%n", "a;b", "$(id)", "two words"};
  const engine::CommandResult ok = runner.Run(argv);
  EXPECT_TRUE(ok.ok()) << ok.error;
  std::ifstream in(out);
  std::stringstream written;
  written << in.rdbuf();
  EXPECT_EQ(written.str(), "--user\n$HOME\n%n\na;b\n$(id)\ntwo words\n");

  const engine::CommandResult failed = runner.Run({"systemd-run", "fail"});
  EXPECT_TRUE(failed.started);
  EXPECT_EQ(failed.exitStatus, 1);
  EXPECT_EQ(failed.error, "Failed to start transient timer unit");

  const engine::CommandResult missing = runner.Run({"systemctl", "--user"});
  EXPECT_FALSE(missing.started);
  EXPECT_NE(missing.error.find("systemctl is not installed"), std::string::npos) << missing.error;
}

}  // namespace
