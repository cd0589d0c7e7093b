// The desktop scheduler: what it asks of systemd (argument vectors, our units only), the list it
// keeps, what it says where reminders cannot be delivered, and the hand-off of a click.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/reminders/ReminderList.h"
#include "platform/reminders/desktop/SystemdReminderScheduler.h"
#include "support/EngineFixture.h"

namespace {

using Commands = std::vector<std::vector<std::string>>;

// Records every command and answers as told; nothing reaches the machine's systemd.
class RecordingRunner final : public engine::CommandRunner {
 public:
  // The runner keeps references, not copies: the scheduler owns the runner, while the record and
  // the switch belong to the fixture. A test can therefore read the commands after a flush and
  // flip `systemdThere` between two of them.
  RecordingRunner(Commands& commands, bool& systemdThere) : commands_(commands), systemdThere_(systemdThere) {}
  engine::CommandResult Run(const std::vector<std::string>& argv) override {
    commands_.push_back(argv);
    // The program started and exited with 1, which is a different answer from a program that could
    // not be started at all.
    if (!systemdThere_) return {true, 1, "Failed to connect to bus: No medium found"};
    return {true, 0, ""};
  }

 private:
  Commands& commands_;
  bool& systemdThere_;
};

class SystemdReminderSchedulerTest : public testing_support::EngineFixture {
 protected:
  // Each test gets a folder named after itself, so the lists and clicks kept on disk by one test
  // are not seen by another.
  SystemdReminderSchedulerTest() {
    folder = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "reminders" /
             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Emptied first, because files left by an earlier run of the same test would otherwise count
    // as this machine's state.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
  }

  // Every scheduler made here shares the fixture's folder, command record and switches, so a
  // second call within one test stands for the next start on the same machine. Folders are copied
  // into the options at the call; set `dataFolder` before it.
  std::unique_ptr<engine::SystemdReminderScheduler> Make(std::string program = "/usr/games/zuzod") {
    engine::SystemdReminderOptions o;
    o.stateFolder = folder;
    o.dataFolder = dataFolder;
    o.program = std::move(program);
    o.runner = std::make_unique<RecordingRunner>(commands, systemdThere);
    // Read through `this` when the scheduler asks, so the answer follows the current value of
    // `serverMissing`.
    o.notificationServerMissing = [this] { return serverMissing; };
    o.background = false;
    return std::make_unique<engine::SystemdReminderScheduler>(std::move(o));
  }

  // Cancelling first makes each call replace the list instead of adding to it. The delays are 4 *
  // 3600 = 14400 and 13 * 3600 = 46800 seconds, the values expected after `--on-active=`.
  void ScheduleTwo(engine::ReminderScheduler& s) {
    s.CancelAll();
    s.ScheduleWithAppIcon(
        {.delaySeconds = 4 * 3600, .title = "Relax your brain", .text = "The ultimate knife challenge is here!"});
    s.ScheduleWithAppIcon(
        {.delaySeconds = 13 * 3600, .title = "Funny levels ", .text = "Break the logs by throwing the knives!"});
  }

  // Counts lines, not occurrences: each comparison adds 0 or 1, so a line holding the text twice
  // still counts once.
  int LinesSaying(const std::string& part) const {
    int n = 0;
    for (const std::string& line : logs) n += line.find(part) != std::string::npos;
    return n;
  }

  std::filesystem::path folder;
  std::filesystem::path dataFolder = "/home/player/saves";
  Commands commands;
  bool systemdThere = true;
  // Empty means a notification server is there; any other text is the reason it is not.
  std::string serverMissing;
};

TEST_F(SystemdReminderSchedulerTest, CancelStopsOurTimersOnlyAndEachReminderIsATimerRunningTheGameWithItsIdAlone) {
  auto s = Make();
  ScheduleTwo(*s);
  s->Flush();
  const std::string id1 = s->Pending()[0].id, id2 = s->Pending()[1].id;
  // Each carries the folders it was scheduled with, and runs only while the program is there.
  const std::string data = "--setenv=ZUZOD_DATA_DIR=/home/player/saves";
  const std::string state = "--setenv=ZUZOD_STATE_DIR=" + folder.string();
  const std::string there = "--property=ConditionFileIsExecutable=/usr/games/zuzod";
  // The stop comes first, since its pattern would also match the timers started after it. The
  // pattern stays a literal argument for systemctl to match.
  const Commands expected = {
      {"systemctl", "--user", "stop", "--", "zuzod-reminder-*.timer"},
      {"systemd-run", "--user", "--quiet", "--collect", "--no-block", "--unit=zuzod-reminder-" + id1,
       "--description=Zuzod reminder", "--on-active=14400s", "--timer-property=AccuracySec=1min", there, data, state,
       "--", "/usr/games/zuzod", "--remind", id1},
      {"systemd-run", "--user", "--quiet", "--collect", "--no-block", "--unit=zuzod-reminder-" + id2,
       "--description=Zuzod reminder", "--on-active=46800s", "--timer-property=AccuracySec=1min", there, data, state,
       "--", "/usr/games/zuzod", "--remind", id2},
  };
  // Compares the whole record, so an extra command, a changed order or a title slipped into an
  // argument fails here.
  EXPECT_EQ(commands, expected);
  // The titles and texts never reach a command line; they are read back from the list.
  const std::vector<engine::PendingReminder> kept = engine::LoadReminderList(folder / "reminders.json");
  EXPECT_EQ(kept, s->Pending());
  EXPECT_EQ(kept[1].title, "Funny levels ");
}

TEST_F(SystemdReminderSchedulerTest, ChangesMadeTogetherAreBroughtInLineOnceAndAStartReplacesTheWholeList) {
  auto s = Make();
  ScheduleTwo(*s);
  ScheduleTwo(*s);
  s->Flush();
  // Run one by one, the two rounds would give six commands: two stops and four timers.
  EXPECT_EQ(commands.size(), 3u) << "one cancel, then the two reminders of the list of the moment";
  EXPECT_EQ(engine::LoadReminderList(folder / "reminders.json").size(), 2u);
  s->Flush();
  EXPECT_EQ(commands.size(), 3u) << "nothing changed, nothing run";
}

TEST_F(SystemdReminderSchedulerTest, WithoutAUserSystemdTheListIsKeptAndThePlayerIsToldOnceOnThisMachine) {
  systemdThere = false;
  auto s = Make();
  // One scheduler goes through three rounds, each with a changed list to flush; the counts below
  // must still be one.
  for (int start = 0; start < 3; ++start) {
    ScheduleTwo(*s);
    s->Flush();
  }
  EXPECT_EQ(LinesSaying(engine::kUndeliverableLine), 1);
  EXPECT_EQ(LinesSaying("reminders cannot be delivered here: no user systemd"), 1) << "the detail, for the log file";
  EXPECT_EQ(LinesSaying("zuzod --reminders"), 1);
  EXPECT_EQ(engine::LoadReminderList(folder / "reminders.json").size(), 2u);
  // The stop doubles as the probe: once it fails, no systemd-run follows.
  for (const auto& c : commands) EXPECT_EQ(c[0], "systemctl") << "nothing scheduled";

  // The next start on this machine logs the detail but does not tell the player again.
  logs.clear();
  // A new object over the same folder, so what the player was told has to outlive the scheduler
  // that said it.
  s = Make();
  ScheduleTwo(*s);
  s->Flush();
  EXPECT_EQ(LinesSaying(engine::kUndeliverableLine), 0);
  EXPECT_EQ(LinesSaying("no user systemd"), 1);

  // Once reminders are delivered again, a later failure is news again.
  systemdThere = true;
  // This successful round is what makes the next failure count as new; without it the last check
  // would find 0 lines.
  s = Make();
  ScheduleTwo(*s);
  s->Flush();
  systemdThere = false;
  logs.clear();
  s = Make();
  ScheduleTwo(*s);
  s->Flush();
  EXPECT_EQ(LinesSaying(engine::kUndeliverableLine), 1);
}

TEST_F(SystemdReminderSchedulerTest, WithoutANotificationServerOrWithAPathSystemdWouldExpandNothingIsTimed) {
  struct Case {
    const char* why;
    std::string program;
    std::string serverMissing;
    const char* line;
  };
  // In a unit's command line systemd replaces `$NAME` with a variable and `%n` or `%h` with a
  // specifier, so such a path would not arrive as written.
  const Case cases[] = {
      {"no server", "/usr/games/zuzod", "no notification server on the session bus",
       "reminders cannot be delivered here: no notification server on the session bus"},
      {"a '$' in the path", "/home/a$HOME/zuzod", "", "which systemd would expand"},
      {"a '%' in the path", "/opt/100%n/zuzod", "", "which systemd would expand"},
      {"a '%' in the data folder", "/usr/games/zuzod", "", R"(the folder "/home/100%h" holds)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    commands.clear();
    logs.clear();
    serverMissing = c.serverMissing;
    // The label picks the data folder: only a `why` containing "data folder" gets the path with a
    // '%'. Rewording that label changes what its case tests.
    dataFolder = std::string(c.why).find("data folder") != std::string::npos ? "/home/100%h" : "/home/player/saves";
    auto s = Make(c.program);
    ScheduleTwo(*s);
    s->Flush();
    // The recorder answers with success here, so the single command shows that the scheduler
    // itself held the timers back.
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0][0], "systemctl") << "old timers still go";
    EXPECT_EQ(LinesSaying(c.line), 1);
  }
}

// Here `background` keeps its default, unlike in the other tests, and `settle` is zero so that the
// worker need not wait for further changes.
TEST_F(SystemdReminderSchedulerTest, TheWorkerBringsTheTimersInLineWithTheLastList) {
  engine::SystemdReminderOptions o;
  o.stateFolder = folder;
  o.program = "/usr/games/zuzod";
  o.runner = std::make_unique<RecordingRunner>(commands, systemdThere);
  o.notificationServerMissing = [] { return std::string(); };
  o.settle = std::chrono::milliseconds(0);
  auto s = std::make_unique<engine::SystemdReminderScheduler>(std::move(o));
  ScheduleTwo(*s);
  s->Flush();
  // The worker may wake between two changes and run commands for a half-built list, so the total
  // is not fixed. Only the last three are checked: with five commands, index 2 must be the stop,
  // and the final argument the second id.
  ASSERT_GE(commands.size(), 3u);
  EXPECT_EQ(commands[commands.size() - 3][0], "systemctl");
  EXPECT_EQ(commands.back().back(), s->Pending()[1].id);
}

TEST_F(SystemdReminderSchedulerTest, AClickHandedToTheRunningGameIsToldOnceAndOnlyWhileFresh) {
  auto s = Make();
  const std::int64_t now = eng().devices().clock->UtcNowTicks();
  // An empty string means the click was handed off; otherwise the result is not empty, as for the
  // malformed id at the end.
  ASSERT_EQ(engine::HandOffReminderClick(folder, "63850000000-2", now), "");
  const auto opening = s->GetOpeningNotification();
  ASSERT_TRUE(opening.has_value());
  EXPECT_EQ(opening->data, "63850000000-2");
  EXPECT_FALSE(s->GetOpeningNotification().has_value());

  ASSERT_EQ(engine::HandOffReminderClick(folder, "63850000000-3", now - 3600 * engine::kTicksPerSecond), "");
  EXPECT_FALSE(s->GetOpeningNotification().has_value()) << "an hour-old click is no answer to this resume";
  EXPECT_NE(engine::HandOffReminderClick(folder, "1;rm -rf ~", now), "");
}

TEST_F(SystemdReminderSchedulerTest, AGameStartedByAClickIsToldAtItsFirstAskAndAnOldHandOffIsDropped) {
  // Stamped with the present time, so it is not age that keeps this click from being told.
  ASSERT_EQ(engine::HandOffReminderClick(folder, "63850000000-4", eng().devices().clock->UtcNowTicks()), "");
  engine::SystemdReminderOptions o;
  o.stateFolder = folder;
  o.runner = std::make_unique<RecordingRunner>(commands, systemdThere);
  o.background = false;
  o.openedBy = engine::OpeningNotification{"63850000000-7"};
  engine::SystemdReminderScheduler s(std::move(o));
  EXPECT_EQ(s.GetOpeningNotification()->data, "63850000000-7");
  // The id given at the start was told; a second ask must not bring up the click still waiting in
  // the folder.
  EXPECT_FALSE(s.GetOpeningNotification().has_value());
}

}  // namespace
