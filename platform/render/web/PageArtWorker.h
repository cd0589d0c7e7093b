// DEPENDENCIES: the page's worker (app/web/page-worker.js, started by page-pre.js), which runs this same program and draws with SDL2_image there.
// LIMITATIONS: only in a page with workers; pictures come back a frame or more later, so a picture needed at once is drawn on the page's thread.
#pragma once
//
// Pictures of the art queue drawn in the page's worker, so the page's one thread never stops
// for a large one while a screen is up (the splash while the game's art is drawn): the SVG's
// path (the worker has the same packed assets) and size go there, RGBA pixels come back, and
// the rasteriser looks for them between frames. Used by SvgRasterizer in the browser build.

#include <SDL.h>
#include <string>

namespace engine::art_worker {

// Asks the worker for `path` drawn at `width` x `height`: a number to look for it by, or 0 when
// there is no worker (the caller draws it itself).
int Ask(const std::string& path, int width, int height);

enum class Outcome { Waiting, Done, Failed };
// Whether picture `number` is back; Done hands over a new surface (the caller owns it), Failed
// says why in `error` (the caller may draw it itself). Done and Failed forget the number.
Outcome Take(int number, SDL_Surface*& surface, std::string& error);
// The picture is not wanted any more (drawn elsewhere): whatever comes back for it is dropped.
void Drop(int number);

}  // namespace engine::art_worker
