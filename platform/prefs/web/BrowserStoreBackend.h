// DEPENDENCIES: emscripten's IDBFS (the data folder is an IndexedDB-backed file system mounted and loaded by the page before the game starts).
// LIMITATIONS: a sync is asked for after each commit and runs in the background; a tab closed in the same moment can lose that frame's writes.
#pragma once
//
// The preference store in a browser: any backend working in the data folder (SQLite, as on the
// desktop), whose committed writes are copied to the browser's IndexedDB after every commit
// that wrote something, so progress survives a reload. Where the browser keeps no storage (a
// private window, storage refused or full) the game still plays from memory, the log says so
// once and the page shows a line. A few keys may be named to be kept in the tab's
// sessionStorage then, where a browser that refuses IndexedDB often still keeps that: what must
// not start afresh at a reload in the same tab (the daily gift's due time, which would pay
// again). Picked by the browser program (app/web/).

#include <memory>
#include <string>
#include <vector>

#include "platform/prefs/Preferences.h"

namespace engine {

class BrowserStoreBackend final : public PreferenceBackend {
 public:
  // `files` works in the folder the page mounted; `mounted` is false when the page could not
  // load it from IndexedDB, with `problem` saying why (then nothing is synced).
  // `tabKeys` are kept in the tab's sessionStorage when the folder is not kept.
  BrowserStoreBackend(std::unique_ptr<PreferenceBackend> files, bool mounted, std::string problem,
                      std::vector<std::string> tabKeys = {});

  // The page's answer for the folder at `path`: whether it is kept in IndexedDB, and if not, why.
  static bool PageKeepsFolder(const std::string& path, std::string& problem);

  PrefMap LoadAll() override;
  bool Commit(std::span<const PrefChange> changes, bool durable) override;
  std::string LastError() const override;
  std::string Location() const override;

 private:
  std::unique_ptr<PreferenceBackend> files_;
  bool mounted_;
  std::vector<std::string> tabKeys_;
};

}  // namespace engine
