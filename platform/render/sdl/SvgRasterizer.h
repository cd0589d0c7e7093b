// DEPENDENCIES: SDL2_image's SVG loader (thread-safe: it reads a file into a new surface) and two std::threads where the build has threads.
// LIMITATIONS: cannot make textures (SDL renderers belong to the main thread); it only hands back surfaces.
#pragma once
//
// Rasterises SVG files into surfaces on worker threads, in the order they were asked for, so
// a program can show its first frame while the rest of its art is still being drawn (the
// first two pictures asked for are drawn side by side). Whoever needs a picture now takes it:
// it is drawn there and then if no worker has begun it, and waited for only if a worker is in
// the middle of it. Used by the SDL render device.
//
// Without a worker (the browser build has no threads) the same queue is drawn in slices on the
// main thread: the frame loop calls DrawNext between frames, one picture at a time. In a page
// DrawNext hands each picture to the page's worker instead and takes in what it sent back, and
// a picture taken before it is back is drawn there and then.

#include <SDL.h>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/Threads.h"

namespace engine {

class SvgRasterizer {
 public:
  struct Job;
  using Ticket = std::shared_ptr<Job>;

  // With `useWorker` false no thread is started; pictures wait for DrawNext or Take.
  explicit SvgRasterizer(bool useWorker = kHasThreads) : useWorker_(useWorker) {}
  static constexpr std::size_t kWorkers = 2;

  // Lets the jobs in progress finish and drops the rest.
  ~SvgRasterizer();
  SvgRasterizer(const SvgRasterizer&) = delete;
  SvgRasterizer& operator=(const SvgRasterizer&) = delete;

  // Asks for `path` drawn at `width` x `height` pixels.
  Ticket Queue(const std::string& path, int width, int height);
  // The surface of `ticket` (the caller owns it), or null with `error` saying why. A ticket is
  // taken once.
  SDL_Surface* Take(const Ticket& ticket, std::string& error);
  // True when the picture is drawn and taking it costs nothing.
  static bool Ready(const Ticket& ticket);
  // Draws the oldest picture nobody has begun, on the calling thread; false when none is left.
  // Safe beside the worker (each picture is drawn once), but meant for builds without one.
  bool DrawNext();
  // Whether some picture is still waiting to be begun.
  bool HasQueued();

  // Draws `path` at `width` x `height` on the calling thread.
  static SDL_Surface* Rasterise(const std::string& path, int width, int height, std::string& error);

 private:
  void Work();
  // DrawNext with the lock held on entry and on return.
  bool DrawOne(std::unique_lock<std::mutex>& lock);
#if defined(__EMSCRIPTEN__)
  // Takes in the picture if the page's worker sent it back (platform/render/web/PageArtWorker.h).
  void CollectFromPageWorker(Job& job);
  std::vector<Ticket> inPageWorker_;  // pictures the page's worker is drawing
#endif

  std::mutex mutex_;
  std::condition_variable wake_;  // the worker: a job was queued, or stop
  std::condition_variable done_;  // a taker: the worker finished a job
  std::deque<Ticket> queue_;
  bool stop_ = false;
  const bool useWorker_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
