/*
 * Each row's press edits a copy of the settings from engine::Access, hands it back through Change,
 * and Refresh then redraws the rows from what engine::Access holds. Capturing a key takes several
 * frames: Listen raises the input's listenForKey, OnUpdate reads what was captured, and the flag
 * is lowered when a key is bound or listening stops. listening_ and listenForKey therefore have to
 * change together. shownVersion_ holds the settings version last drawn, so OnUpdate notices
 * changes made elsewhere.
 */
#include "ui/AccessPage.h"

#include <cctype>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/i18n/Translate.h"

namespace {

using engine::BoundAction;
using engine::InputDevice;

const char* ActionName(BoundAction action) {
  switch (action) {
    case BoundAction::Throw:
      return engine::Tr("THROW");
    case BoundAction::Pause:
      return engine::Tr("PAUSE");
    case BoundAction::Back:
      break;
  }
  return engine::Tr("BACK");
}

void SetText(const engine::Handle<engine::Text>& text, std::string_view value) {
  if (engine::Text* t = text.Get()) t->SetText(value);
}

// A message in the player's language, set again by the text itself when the language changes.
void SetMessage(const engine::Handle<engine::Text>& text, std::string_view english,
                engine::Text::MessageValues values = {}) {
  if (engine::Text* t = text.Get()) t->SetMessage(english, values);
}

}  // namespace

std::string AccessPage::Shown(std::string_view name) {
  std::string shown(name);
  // The cast to unsigned char is needed because std::toupper is undefined for negative values.
  // "left-shift" comes out as "LEFT SHIFT".
  for (char& c : shown) c = c == '-' ? ' ' : static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return shown;
}

void AccessPage::Open() {
  // build is emptied before it runs, so a later Open cannot fill the page twice. It runs ahead of
  // Refresh, which writes into the rows' texts.
  if (build) std::exchange(build, nullptr)();
  if (engine::GameObject* p = page.Get()) p->SetActive(true);
  Refresh();
}

void AccessPage::Close() {
  StopListening();
  if (engine::GameObject* p = page.Get()) p->SetActive(false);
}

void AccessPage::Change(const engine::AccessSettings& settings) {
  engine::Access::Change(settings);
  Refresh();
}

void AccessPage::NextTextSize() {
  engine::AccessSettings s = engine::Access::Settings();
  // Goes round the three sizes: 0 to 1, 1 to 2, 2 back to 0. The 3 has to match the length of
  // kSizes in Refresh, which is indexed by the same value.
  s.textSize = static_cast<engine::TextSize>((static_cast<int>(s.textSize) + 1) % 3);
  Change(s);
}

void AccessPage::NextMotion() {
  engine::AccessSettings s = engine::Access::Settings();
  s.motion = static_cast<engine::MotionChoice>((static_cast<int>(s.motion) + 1) % 3);
  Change(s);
}

void AccessPage::ToggleContrast() {
  engine::AccessSettings s = engine::Access::Settings();
  s.highContrast = !s.highContrast;
  Change(s);
}

void AccessPage::DefaultKeys() {
  // Listening ends first, so a key still being waited for cannot land on top of the restored
  // bindings.
  StopListening();
  engine::AccessSettings s = engine::Access::Settings();
  s.bindings = engine::InputBindings{};
  Change(s);
}

void AccessPage::Listen(BoundAction action, InputDevice device) {
  // Replaces any row listened for before, and framesWaited starts again at 0.
  listening_ = Listened{action, device};
  engine::Engine::Current().input().listenForKey = true;
  Refresh();
}

void AccessPage::StopListening() {
  // Close and OnDisable call this whether or not a row listens; without a listener there is no
  // flag to lower and nothing to redraw.
  if (!listening_) return;
  listening_.reset();
  if (engine::Engine::HasCurrent()) engine::Engine::Current().input().listenForKey = false;
  Refresh();
}

void AccessPage::OnCreate() { instanceSlot() = this; }

void AccessPage::OnDestroy() {
  // The slot is cleared only if it still names this page, so a page created later keeps its place.
  if (instanceSlot().Get() == this) instanceSlot() = nullptr;
}

void AccessPage::OnStart() { Refresh(); }

void AccessPage::OnDisable() { StopListening(); }

void AccessPage::OnUpdate() {
  if (listening_) {
    engine::InputState& input = engine::Engine::Current().input();
    // The press that asked for listening is not an answer: only what comes after it.
    const bool first = listening_->framesWaited++ == 0;
    const std::string key = input.capturedKey;
    const InputDevice device = input.capturedDevice;
    // framesWaited is 0 only in the first update after Listen, and the pointer is ignored just
    // then. Later a pointer press wins over a key captured in the same frame.
    if (!first && input.pointerDown) {
      StopListening();
    } else if (!key.empty()) {
      // Escape cancels for both kinds of row, "back" only when it comes from a controller. A fixed
      // key or one from the other device matches neither branch, so the page goes on listening.
      if (key == "escape" || (device == InputDevice::Controller && key == "back")) {
        StopListening();
      } else if (device == listening_->device && !engine::InputBindings::IsFixed(device, key)) {
        engine::AccessSettings s = engine::Access::Settings();
        auto& bound = device == InputDevice::Controller ? s.bindings.buttons : s.bindings.keys;
        const auto moved = static_cast<std::size_t>(listening_->action);
        // The action that had the key takes the one the moved action leaves.
        for (std::string& other : bound)
          if (other == key) other = bound[moved];
        // Written last, since the loop above still needs the old value. With throw on "space" and
        // pause on "p", pressing "p" for throw gives pause "space", then throw "p".
        bound[moved] = key;
        // Cleared before Change, so the Refresh inside it shows the new key and not "...".
        listening_.reset();
        input.listenForKey = false;
        Change(s);
      }
    }
  }
  if (shownVersion_ != engine::Access::Version()) Refresh();
}

void AccessPage::Refresh() {
  shownVersion_ = engine::Access::Version();
  const engine::AccessSettings& s = engine::Access::Settings();
  static const char* const kSizes[] = {engine::TrMark("NORMAL"), engine::TrMark("LARGE"), engine::TrMark("LARGER")};
  SetMessage(textSizeValue, kSizes[static_cast<int>(s.textSize)]);
  // Reduce and Full show the player's own choice; the remaining value asks the device and shows
  // its answer after "AUTO".
  const char* motion = s.motion == engine::MotionChoice::Reduce ? engine::TrMark("ON")
                       : s.motion == engine::MotionChoice::Full ? engine::TrMark("OFF")
                       // TRANSLATORS: reduced motion follows the device's own setting, now on
                       : engine::Access::DeviceAsksReducedMotion() ? engine::TrMark("AUTO: ON")
                                                                   // TRANSLATORS: ... now off
                                                                   : engine::TrMark("AUTO: OFF");
  SetMessage(motionValue, motion);
  SetMessage(contrastValue, s.highContrast ? engine::TrMark("ON") : engine::TrMark("OFF"));
  for (std::size_t i = 0; i < engine::kBoundActionCount; ++i) {
    // Action and device must both match, so at most one text among the two columns shows "...".
    const bool keyListened =
        listening_ && listening_->device == InputDevice::Keyboard && static_cast<std::size_t>(listening_->action) == i;
    const bool buttonListened = listening_ && listening_->device == InputDevice::Controller &&
                                static_cast<std::size_t>(listening_->action) == i;
    SetText(keyValues[i], keyListened ? "..." : Shown(s.bindings.keys[i]));
    SetText(buttonValues[i], buttonListened ? "..." : Shown(s.bindings.buttons[i]));
  }
  if (!listening_) {
    SetMessage(hint, engine::TrMark("Choose a key, then press the new one"));
  } else if (listening_->device == InputDevice::Keyboard) {
    SetMessage(hint, engine::TrMark("Press a key for {action} (Escape: cancel)"),
               {{"action", ActionName(listening_->action)}});
  } else {
    SetMessage(hint, engine::TrMark("Press a button for {action} (Back: cancel)"),
               {{"action", ActionName(listening_->action)}});
  }
}
