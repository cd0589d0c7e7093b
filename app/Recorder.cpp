#include "app/Recorder.h"

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <unistd.h>
#include <utility>
#include <variant>

#include "app/AccessStore.h"
#include "app/Script.h"
#include "app/Trace.h"
#include "platform/base/Log.h"
#include "platform/device/DeviceServices.h"
#include "platform/device/sim/SimulatedClock.h"
#include "platform/engine/Access.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/prefs/Preferences.h"
#include "platform/window/GameWindow.h"
#include "ui/HowToPlay.h"

// Each wrapper owns the machine's device and answers a whole frame with the reading taken at
// its start.
class Recorder::LatchedClock final : public engine::Clock {
 public:
  explicit LatchedClock(std::unique_ptr<engine::Clock> real) : real_(std::move(real)) { Latch(); }
  // The query is const in the engine's interface, so the flag it sets has to be mutable. Latch and
  // latched() leave the flag alone, which lets the recorder refresh and print the reading without
  // making it look used.
  std::int64_t UtcNowTicks() const override {
    read_ = true;
    return now_;
  }
  // Zone questions go straight to the real clock and do not mark the reading as used: the replay
  // gets its offsets from the tz line in the head of the file, not from a line per frame.
  std::int32_t UtcOffsetSecondsAt(std::int64_t utcTicks) const override { return real_->UtcOffsetSecondsAt(utcTicks); }
  std::string TimeZoneSetting() const override { return real_->TimeZoneSetting(); }
  void Latch() { now_ = real_->UtcNowTicks(); }
  const engine::Clock& real() const { return *real_; }
  std::int64_t latched() const { return now_; }
  // Whether the game read the reading since the last call.
  bool TakeRead() { return std::exchange(read_, false); }

 private:
  std::unique_ptr<engine::Clock> real_;
  std::int64_t now_ = 0;
  mutable bool read_ = false;
};

// Holds the tick count in the same way as the clock wrapper: constructing it takes a first
// reading, so a query made before the first Latch still gets a real value.
class Recorder::LatchedTickCount final : public engine::TickCount {
 public:
  explicit LatchedTickCount(std::unique_ptr<engine::TickCount> real) : real_(std::move(real)) { Latch(); }
  std::uint32_t Milliseconds() const override {
    read_ = true;
    return now_;
  }
  void Latch() { now_ = real_->Milliseconds(); }
  std::uint32_t latched() const { return now_; }
  bool TakeRead() { return std::exchange(read_, false); }

 private:
  std::unique_ptr<engine::TickCount> real_;
  std::uint32_t now_ = 0;
  mutable bool read_ = false;
};

// The driver replays reachability as on or off, so that is what a frame reads here: the
// machine's own answer as it is, forced to "offline" by --offline on this wrapper.
class Recorder::LatchedNetwork final : public engine::Network {
 public:
  explicit LatchedNetwork(std::unique_ptr<engine::Network> real) : real_(std::move(real)) { Latch(); }
  void Latch() { now_ = real_->Reachability(); }
  bool TakeRead() { return std::exchange(read_, false); }

 protected:
  // Runs beneath IsReachable, so the recorder's own question sets the flag as well; Begin and
  // WriteReadings clear it again after looking.
  engine::NetworkReachability Measure() const override {
    read_ = true;
    return now_;
  }

 private:
  std::unique_ptr<engine::Network> real_;
  engine::NetworkReachability now_ = engine::NetworkReachability::NotReachable;
  mutable bool read_ = false;
};

namespace {

// Puts a wrapper into a device slot. The slot must hold a device, since the wrapper's constructor
// reads it at once. Afterwards the slot owns the wrapper, the wrapper owns the device, and the
// returned pointer is borrowed: it is good for as long as whoever takes over the slot keeps the
// wrapper alive, which must include the call to End.
template <class Wrapper, class Device>
Wrapper* Wrap(std::unique_ptr<Device>& slot) {
  auto wrapper = std::make_unique<Wrapper>(std::move(slot));
  Wrapper* raw = wrapper.get();
  slot = std::move(wrapper);
  return raw;
}

// Whether a simulated clock in `zone` gives the real clock's offsets now and half a year on
// either side (both sides of a change to summer time).
bool SameOffsets(const engine::Clock& real, std::string_view zone, std::int64_t utcTicks) {
  if (zone.empty()) return false;
  try {
    const engine::SimulatedClock replay(utcTicks, zone);
    constexpr std::int64_t kHalfYear = 182 * engine::kTicksPerDay;
    for (const std::int64_t t : {utcTicks - kHalfYear, utcTicks, utcTicks + kHalfYear}) {
      // Near either end of the calendar one of the three moments can fall outside it; that one is
      // skipped rather than counted as a mismatch.
      if (t < 0 || t > engine::kMaxTicks) continue;
      if (replay.UtcOffsetSecondsAt(t) != real.UtcOffsetSecondsAt(t)) return false;
    }
    return true;
  } catch (const std::exception&) {
    // A zone name the simulated clock refuses is simply not a match, so the caller goes on to its
    // next candidate.
    return false;
  }
}

// Gives an empty string when the file cannot be opened or has no text, which SameOffsets turns
// down.
std::string FirstLine(const char* file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  return line;
}

// These words are read back by ReadInput in app/Script.cpp, so a new action needs the same
// spelling in both places, or its recording will not parse.
const char* ActionName(engine::InputAction action) {
  switch (action) {
    case engine::InputAction::Submit:
      return "submit";
    case engine::InputAction::Cancel:
      return "cancel";
    case engine::InputAction::Up:
      return "up";
    case engine::InputAction::Down:
      return "down";
    case engine::InputAction::Left:
      return "left";
    case engine::InputAction::Right:
      return "right";
    case engine::InputAction::Next:
      return "next";
    case engine::InputAction::Previous:
      return "previous";
    case engine::InputAction::Pause:
      return "pause";
  }
  // Reached just by a value outside the enumerators above, and still yields a word the script
  // reader accepts.
  return "submit";
}

// The same pairing holds here: ReadInput looks these device words up in its own table.
const char* DeviceName(engine::InputDevice device) {
  switch (device) {
    case engine::InputDevice::Mouse:
      return "mouse";
    case engine::InputDevice::Touch:
      return "touch";
    case engine::InputDevice::Keyboard:
      return "keyboard";
    case engine::InputDevice::Controller:
      return "controller";
  }
  return "mouse";
}

// A comment line holds no line break, whatever a path holds.
std::string Shown(const std::string& text) { return engine::EscapeForLog(text, kShownPathChars); }

}  // namespace

Recorder::Recorder(const std::filesystem::path& file, engine::DeviceServices& devices) {
  clock_ = Wrap<LatchedClock>(devices.clock);
  ticks_ = Wrap<LatchedTickCount>(devices.tickCount);
  network_ = Wrap<LatchedNetwork>(devices.network);
  // The wrappers are in place before the file is tried. If opening fails, file_ stays null and
  // Line writes nothing, so the remaining methods can be called as usual.
  file_ = std::fopen(file.c_str(), "w");
  if (!file_) error_ = "--record: cannot write '" + Shown(file.string()) + "': " + std::strerror(errno);
}

Recorder::~Recorder() {
  // Matters when the run ends without End: the engine would otherwise keep a pointer to a
  // destroyed listener. An attached engine must therefore outlive the recorder or End must come
  // first; End clears engine_.
  if (engine_) engine_->input().SetListener(nullptr);
  if (file_) std::fclose(file_);
}

void Recorder::Line(const char* format, ...) {
  if (!file_) return;
  std::va_list args;
  va_start(args, format);
  std::vfprintf(file_, format, args);
  va_end(args);
  std::fputc('\n', file_);
}

void Recorder::Begin(const Options& options, const engine::Preferences& prefs) {
  Line("# zuzod %s: a window run, recorded", ZUZOD_VERSION);
  std::string replay = "zuzod --headless --script FILE --trace -";
  if (!options.settingsDir.empty()) replay += " --settings=" + Shown(options.settingsDir);
  if (!options.safeArea.empty()) replay += " --safe-area=" + Shown(options.safeArea);
  Line("# replay: %s", replay.c_str());
  std::string played = "--size=" + std::to_string(options.width) + "x" + std::to_string(options.height);
  if (options.fullscreenGiven) played += options.fullscreen ? " --fullscreen" : " --windowed";
  if (!options.dataDir.empty()) played += " --data-dir=" + Shown(options.dataDir);
  if (options.offline) played += " --offline";
  Line("# played with: %s", played.c_str());
  // What the store held when the game opened it.
  for (const auto& [key, value] : prefs.Snapshot()) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
      Line("pref %s int %d", PercentEncode(key).c_str(), *i);
    } else {
      Line("pref %s text %s", PercentEncode(key).c_str(), PercentEncode(std::get<std::string>(value)).c_str());
    }
  }
  // The access settings the window run plays with, as the replay's store holds them; motion as
  // the desktop made it, since a replay reads no desktop.
  engine::AccessSettings access = engine::Access::Settings();
  if (engine::Access::ReduceMotion()) access.motion = engine::MotionChoice::Reduce;
  for (const auto& [key, value] : engine::ToValues(access))
    Line("pref %s text %s", PercentEncode(kAccessPrefix + key).c_str(), PercentEncode(value).c_str());
  // A first start shows how to play; a replay, which would skip it, is told so.
  if (HowToPlay::FirstTimeGuideOn() && !prefs.HasKey(HowToPlay::kSeenKey)) Line("pref %s int 0", HowToPlay::kSeenKey);
  Line("tz %s", ReplayTimeZone(clock_->real(), clock_->latched()).c_str());
  // The readings the start-up takes, before the first frame, whether it takes them or not.
  Latch();
  const bool reachable = network_->IsReachable();
  Line("network %s", reachable ? "on" : "off");
  lastReachable_ = reachable;
  Line("ticks %u", static_cast<unsigned>(ticks_->latched()));
  Line("clock utc %lld", static_cast<long long>(clock_->latched()));
  ticks_->TakeRead();
  clock_->TakeRead();
  network_->TakeRead();
  if (file_ && std::fflush(file_) != 0 && error_.empty()) error_ = "--record: cannot write the recording";
}

void Recorder::Attach(engine::Engine& engine) {
  engine_ = &engine;
  engine.input().SetListener(this);
}

void Recorder::Latch() {
  clock_->Latch();
  ticks_->Latch();
  network_->Latch();
}

void Recorder::WriteReadings() {
  // Only what the game read needs replaying; a reading it never took may be anything.
  if (network_->TakeRead()) {
    const bool reachable = network_->IsReachable();
    network_->TakeRead();  // the recorder's own look
    // Reachability is written on a change alone, unlike ticks and clock, because the replay's
    // network setting stays as it was last set. lastReachable_ starts from the line Begin wrote.
    if (reachable != lastReachable_) Line("network %s", reachable ? "on" : "off");
    lastReachable_ = reachable;
  }
  if (ticks_->TakeRead()) Line("ticks %u", static_cast<unsigned>(ticks_->latched()));
  if (clock_->TakeRead()) Line("clock utc %lld", static_cast<long long>(clock_->latched()));
}

void Recorder::FlushFrame() {
  if (!framePending_) return;
  // Cleared before writing, so that several events queued between two steps write the frame once:
  // the first one flushes it and the rest find nothing pending.
  framePending_ = false;
  WriteReadings();
  // Nine significant digits are enough to tell any two floats apart. The readings stand above this
  // line because the replay must set its devices before it runs the frame.
  Line("frame %.9g", static_cast<double>(pendingStep_));
  if (file_) std::fflush(file_);
}

void Recorder::BeforeStep(float frameTime) {
  // The finished frame has to be written before Latch replaces the values it read. The new frame
  // is then marked pending and waits for the next call that flushes.
  FlushFrame();
  WriteReadings();  // taken between frames, from the readings of the frame before
  Latch();
  framePending_ = true;
  // The engine clamps the step the same way; written so that it reads back as the same float.
  pendingStep_ = std::clamp(frameTime, 0.0f, engine::kMaximumDeltaTime);
}

void Recorder::OnPause(bool paused) {
  // The engine has paused already: what the game read while it paused comes first.
  FlushFrame();
  WriteReadings();
  Line("pause %s", paused ? "on" : "off");
}

void Recorder::OnQueued(const engine::InputEvent& e) {
  using Kind = engine::InputEvent::Kind;
  FlushFrame();
  const double x = e.position.x, y = e.position.y;
  switch (e.kind) {
    case Kind::PointerDown:
      if (e.device == engine::InputDevice::Touch) {
        Line("pointer down %.9g %.9g touch", x, y);
      } else {
        Line("pointer down %.9g %.9g", x, y);
      }
      break;
    case Kind::PointerMove:
      Line("pointer move %.9g %.9g", x, y);
      break;
    case Kind::PointerUp:
      Line("pointer up %.9g %.9g", x, y);
      break;
    case Kind::Back:
      Line("input back");
      break;
    case Kind::Action:
      Line("input %s %s", ActionName(e.action), DeviceName(e.device));
      break;
    case Kind::Wheel:
      Line("input wheel %.9g", y);
      break;
    case Kind::Key:
      if (e.device == engine::InputDevice::Controller)
        Line("button %s", std::string(e.keyName()).c_str());
      else
        Line("key %s", std::string(e.keyName()).c_str());
      break;
  }
}

void Recorder::End() {
  // The listener goes first, so nothing queued from here on adds lines; clearing engine_ keeps the
  // destructor from touching the engine later.
  if (engine_) engine_->input().SetListener(nullptr);
  engine_ = nullptr;
  FlushFrame();
  WriteReadings();  // what the game read while it quit
  Line("quit");
  if (!file_) return;
  // The error flag must be read while the stream is still open. fclose writes out what is still
  // buffered and can fail itself, so both results count.
  const bool failed = std::ferror(file_) != 0;
  if (std::fclose(file_) != 0 || failed) {
    if (error_.empty()) error_ = "--record: the recording could not be written whole";
  }
  file_ = nullptr;
}

// Tries the named zones from the most direct source to the least and accepts the first whose
// offsets agree with the real clock. A name is preferred to a fixed offset because it also follows
// changes to summer time.
std::string Recorder::ReplayTimeZone(const engine::Clock& real, std::int64_t utcTicks) {
  if (SameOffsets(real, real.TimeZoneSetting(), utcTicks)) return real.TimeZoneSetting();
  if (const char* tz = std::getenv("TZ"); tz && *tz) {
    // A TZ value may begin with a colon, which is not part of the zone's name.
    const std::string_view zone = tz[0] == ':' ? tz + 1 : tz;
    if (SameOffsets(real, zone, utcTicks)) return std::string(zone);
  }
  std::error_code error;
  const std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", error);
  if (!error) {
    const std::string text = target.string();
    if (const auto at = text.find("zoneinfo/"); at != std::string::npos) {
      // Nine is the length of "zoneinfo/": a link to /usr/share/zoneinfo/Europe/Paris gives
      // Europe/Paris.
      const std::string zone = text.substr(at + 9);
      if (SameOffsets(real, zone, utcTicks)) return zone;
    }
  }
  if (const std::string zone = FirstLine("/etc/timezone"); SameOffsets(real, zone, utcTicks)) return zone;
  // POSIX counts west of Greenwich as positive.
  const std::int32_t east = real.UtcOffsetSecondsAt(utcTicks);
  const std::int32_t west = -east;
  const std::int32_t magnitude = west < 0 ? -west : west;
  char text[32];
  if (magnitude % 3600 == 0) {
    std::snprintf(text, sizeof text, "UTC%s%d", west < 0 ? "-" : "", magnitude / 3600);
  } else {
    // Offsets that are not whole hours are spelled out. For 19800 s east, west is -19800 and the
    // magnitude gives 5 hours, 330 % 60 = 30 minutes and 0 seconds: "UTC-5:30:00".
    std::snprintf(text, sizeof text, "UTC%s%d:%02d:%02d", west < 0 ? "-" : "", magnitude / 3600, magnitude / 60 % 60,
                  magnitude % 60);
  }
  return text;
}

void ConnectToWindow(engine::GameWindow& window, engine::Engine& engine, Trace& trace, Recorder* recorder) {
  window.onBeforeStep = [&engine, &trace, recorder](float frameTime) {
    // The step has not run yet, so the frame about to run is one more than the count of those
    // done.
    trace.SetFrame(engine.frameCount() + 1);
    if (recorder) recorder->BeforeStep(frameTime);
  };
  if (!recorder) return;
  // The window's existing handler is moved into the new one before being replaced, and is called
  // after the pause line is written. The handlers keep references to the engine and trace and the
  // recorder's pointer, so all three must outlive the window's last callback.
  window.onFocusChanged = [recorder, then = std::move(window.onFocusChanged)](bool focused) {
    recorder->OnPause(!focused);
    if (then) then(focused);
  };
}
