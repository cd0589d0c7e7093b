// DEPENDENCIES: emscripten's IDBFS (the data folder is an IndexedDB-backed file system mounted and loaded by the page before the game starts).
// LIMITATIONS: a sync is asked for after each commit and runs in the background; a tab closed in the same moment can lose that frame's writes.
#include "platform/prefs/web/BrowserStoreBackend.h"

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

namespace engine {

BrowserStoreBackend::BrowserStoreBackend(std::unique_ptr<PreferenceBackend> files, bool mounted, std::string problem)
    : files_(std::move(files)), mounted_(mounted) {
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

PrefMap BrowserStoreBackend::LoadAll() { return files_->LoadAll(); }

bool BrowserStoreBackend::Commit(std::span<const PrefChange> changes, bool durable) {
  const bool stored = files_->Commit(changes, durable);
  if (stored && mounted_) zuzod_store_sync();
  return stored;
}

std::string BrowserStoreBackend::LastError() const { return files_->LastError(); }

std::string BrowserStoreBackend::Location() const {
  return files_->Location() + (mounted_ ? " (kept in the browser's IndexedDB)" : " (in memory)");
}

}  // namespace engine
