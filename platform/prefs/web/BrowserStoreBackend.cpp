// DEPENDENCIES: emscripten's IDBFS (the data folder is an IndexedDB-backed file system mounted and loaded by the page before the game starts).
// LIMITATIONS: a sync is asked for after each commit and runs in the background; a tab closed in the same moment can lose that frame's writes.
#include "platform/prefs/web/BrowserStoreBackend.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <emscripten/emscripten.h>

#include "platform/base/Log.h"

// The page (app/web/page-pre.js) mounts the folder and keeps the outcome in Module.zuzodStore.
// Returns a malloc'd text: empty when the folder is kept, else why not.
// clang-format off
EM_JS(char*, zuzod_store_problem, (const char* path), {
  var store = Module['zuzodStore'];
  var problem;
  if (!store) problem = 'the page did not prepare its storage';
  else if (store.folder !== UTF8ToString(path)) problem = 'the page keeps ' + store.folder + ', not this folder';
  else problem = store.problem || "";
  return allocateUTF8(problem);
});
// clang-format on

// Copies the folder to IndexedDB; the page runs one sync at a time and folds requests made
// meanwhile into one more.
// clang-format off
EM_JS(void, zuzod_store_sync, (), {
  if (Module['zuzodSyncStore']) Module['zuzodSyncStore']();
});
// clang-format on

// The tab's sessionStorage, under "zuzod:" and the key: a value as "i" and the number or "s"
// and the text. Read returns a malloc'd text or null when there is none (or no such storage);
// write with a null value removes the key. A storage that refuses is left alone.
// clang-format off
EM_JS(char*, zuzod_tab_read, (const char* key), {
  try {
    var value = window.sessionStorage.getItem('zuzod:' + UTF8ToString(key));
    return value === null ? 0 : allocateUTF8(value);
  } catch (e) {
    return 0;
  }
});
EM_JS(void, zuzod_tab_write, (const char* key, const char* value), {
  try {
    if (value) window.sessionStorage.setItem('zuzod:' + UTF8ToString(key), UTF8ToString(value));
    else window.sessionStorage.removeItem('zuzod:' + UTF8ToString(key));
  } catch (e) {
  }
});
// clang-format on

namespace engine {

BrowserStoreBackend::BrowserStoreBackend(std::unique_ptr<PreferenceBackend> files, bool mounted, std::string problem,
                                         std::vector<std::string> tabKeys)
    : files_(std::move(files)), mounted_(mounted), tabKeys_(std::move(tabKeys)) {
  if (!mounted_)
    LogWarning("storage: this browser keeps no saved game for this page (" + problem +
               "); progress lasts until the page is closed");
}

bool BrowserStoreBackend::PageKeepsFolder(const std::string& path, std::string& problem) {
  char* text = zuzod_store_problem(path.c_str());
  problem = text ? text : "no answer from the page";
  std::free(text);
  return problem.empty();
}

PrefMap BrowserStoreBackend::LoadAll() {
  PrefMap values = files_->LoadAll();
  if (mounted_) return values;
  for (const std::string& key : tabKeys_) {
    char* text = zuzod_tab_read(key.c_str());
    if (!text) continue;
    const std::string kept = text;
    std::free(text);
    if (kept.size() >= 1 && kept[0] == 's') {
      values[key] = kept.substr(1);
    } else if (kept.size() >= 2 && kept[0] == 'i') {
      char* end = nullptr;
      const long number = std::strtol(kept.c_str() + 1, &end, 10);
      if (*end == '\0' && number >= INT32_MIN && number <= INT32_MAX) values[key] = static_cast<std::int32_t>(number);
    }
  }
  return values;
}

bool BrowserStoreBackend::Commit(std::span<const PrefChange> changes, bool durable) {
  const bool stored = files_->Commit(changes, durable);
  if (stored && mounted_) zuzod_store_sync();
  if (stored && !mounted_) {
    for (const PrefChange& change : changes) {
      if (std::find(tabKeys_.begin(), tabKeys_.end(), change.key) == tabKeys_.end()) continue;
      const std::string key(change.key);
      if (!change.value) {
        zuzod_tab_write(key.c_str(), nullptr);
      } else if (const auto* number = std::get_if<std::int32_t>(change.value)) {
        zuzod_tab_write(key.c_str(), ("i" + std::to_string(*number)).c_str());
      } else {
        zuzod_tab_write(key.c_str(), ("s" + std::get<std::string>(*change.value)).c_str());
      }
    }
  }
  return stored;
}

std::string BrowserStoreBackend::LastError() const { return files_->LastError(); }

std::string BrowserStoreBackend::Location() const {
  return files_->Location() + (mounted_ ? " (kept in the browser's IndexedDB)" : " (in memory)");
}

}  // namespace engine
