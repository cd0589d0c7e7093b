#include "platform/prefs/Preferences.h"

#include <algorithm>
#include <utility>

#include "platform/base/Log.h"

namespace engine {

Preferences::Preferences(std::unique_ptr<PreferenceBackend> backend) : backend_(std::move(backend)) {
  PrefMap stored = backend_->LoadAll();
  values_.reserve(stored.size());
  while (!stored.empty()) {
    auto node = stored.extract(stored.begin());
    values_.emplace(std::move(node.key()), Entry{std::move(node.mapped()), false});
  }
  // A store that could only be read has said so; its failing commits need no second line.
  reportedFailure_ = backend_->OpenedReadOnly();
}

Preferences::~Preferences() { Flush(); }

template <class T>
std::pair<const Preferences::EntryMap::value_type*, const T*> Preferences::Lookup(std::string_view key,
                                                                                  const char* wanted) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return {nullptr, nullptr};
  const auto* value = std::get_if<T>(&it->second.value);
  if (value == nullptr) ReportMistyped(*it, wanted);
  return {&*it, value};
}

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const std::int32_t* value = Lookup<std::int32_t>(key, "an int").second;
  return value ? *value : defaultValue;
}

std::int32_t Preferences::GetIntInRange(std::string_view key, std::int32_t min, std::int32_t max,
                                        std::int32_t defaultValue) const {
  const auto [entry, value] = Lookup<std::int32_t>(key, "an int");
  if (value == nullptr) return defaultValue;
  if (*value >= min && *value <= max) return *value;
  if (!entry->second.mistypeReported) {
    entry->second.mistypeReported = true;
    LogWarning("Preferences: key " + QuoteForLog(entry->first) + " holds " + std::to_string(*value) + ", outside " +
               std::to_string(min) + " to " + std::to_string(max) + "; it reads as " + std::to_string(defaultValue));
  }
  return defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  return std::string(GetStringView(key, defaultValue));
}

std::string_view Preferences::GetStringView(std::string_view key, std::string_view defaultValue) const {
  const std::string* value = Lookup<std::string>(key, "a text").second;
  return value ? std::string_view(*value) : defaultValue;
}

void Preferences::ReportMistyped(const EntryMap::value_type& entry, const char* wanted) {
  // Only another program, or an older game, leaves a value of the other type (coins stored as a
  // text). Readers look every frame, so the line comes once per key.
  if (entry.second.mistypeReported) return;
  entry.second.mistypeReported = true;
  const std::string held = std::holds_alternative<std::string>(entry.second.value)
                               ? "the text " + QuoteForLog(std::get<std::string>(entry.second.value))
                               : "the int " + std::to_string(std::get<std::int32_t>(entry.second.value));
  LogWarning("Preferences: key " + QuoteForLog(entry.first) + " holds " + held + ", not " + wanted +
             "; it reads as the default");
}

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void Preferences::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }

void Preferences::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

void Preferences::Set(std::string_view key, PrefValue value) {
  auto it = values_.find(key);
  if (it == values_.end()) {
    it = values_.emplace(std::string(key), Entry{std::move(value), false}).first;
  } else if (it->second.value != value) {
    it->second.value = std::move(value);
    it->second.mistypeReported = false;
  } else {
    // A clean entry already holds what is stored, so rewriting the same value (the wallet
    // writes its balance at every change) costs no commit.
    if (listener_) listener_(it->first, it->second.value);
    return;
  }
  if (!it->second.dirty) {
    it->second.dirty = true;
    dirty_.push_back(&*it);
  }
  if (listener_) listener_(it->first, it->second.value);
}

void Preferences::CommitFrame() {
  if (dirty_.empty() && !durableRetry_) return;
  // After a failed Flush every later commit also syncs until one succeeds, so a quit that
  // follows a failed Flush is not the only chance to get the values onto the disk.
  Commit(durableRetry_);
}

void Preferences::Flush() {
  if (dirty_.empty() && !unsynced_ && !durableRetry_) return;
  Commit(true);
}

bool Preferences::HasPendingWrites() const { return !dirty_.empty(); }

void Preferences::SetWriteListener(WriteListener listener) { listener_ = std::move(listener); }

void Preferences::Commit(bool durable) {
  changes_.clear();
  for (const auto* entry : dirty_) changes_.push_back({entry->first, &entry->second.value});
  const bool stored = backend_->Commit(changes_, durable);
  changes_.clear();

  if (!stored) {
    if (durable) durableRetry_ = true;
    // A full disk or a locked file fails every frame until it clears: say it once per run of
    // failures, not sixty times a second.
    if (!reportedFailure_) {
      reportedFailure_ = true;
      LogWarning("Preferences: cannot save to " + backend_->Location() + " (" + backend_->LastError() +
                 "); changes are kept in memory and saving is retried every frame");
    }
    return;
  }

  for (auto* entry : dirty_) entry->second.dirty = false;
  dirty_.clear();
  unsynced_ = !durable;
  durableRetry_ = false;
  if (reportedFailure_) {
    reportedFailure_ = false;
    Log("Preferences: saving to " + backend_->Location() + " works again");
  }
}

std::vector<std::pair<std::string, PrefValue>> Preferences::Snapshot() const {
  std::vector<std::pair<std::string, PrefValue>> out;
  out.reserve(values_.size());
  for (const auto& [key, entry] : values_) out.emplace_back(key, entry.value);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace engine
