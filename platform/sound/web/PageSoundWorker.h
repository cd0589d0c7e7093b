// DEPENDENCIES: the page's worker (app/web/page-worker.js, running app/web/SoundRenders.cpp), a Web Worker.
// LIMITATIONS: only in a page (a browser with workers); the driver under node has none and renders on its own thread.
#pragma once
//
// The sound library's renders handed to the page's worker, so the page's one thread never
// stops for a sound: each recipe's text goes to the worker, which renders it (or reads it from
// its own cache in IndexedDB, kept across visits) and sends the 16-bit samples back. The
// library looks for them between frames.

#include <optional>
#include <string>

#include "platform/sound/AudioClip.h"

namespace engine::sound_worker {

// Hands the recipe to the worker, started at the first call. False when there is no worker
// (not a page, or it could not start or has failed): the caller renders the sound itself.
bool Render(const std::string& name, const std::string& recipeText);

enum class Outcome { Waiting, Done, Failed };
// Whether the worker has sent the sound of that name back; Done fills `clip` with it. Failed:
// the worker could not make it (or stopped); the caller renders it itself.
Outcome Take(const std::string& name, std::optional<AudioClip>& clip);

// No more renders will be asked for: the worker is let go once it has stored its last render.
void Finish();

}  // namespace engine::sound_worker
