// DEPENDENCIES: SDL2_image's SVG loader (thread-safe: it reads a file into a new surface) and two std::threads where the build has threads.
// LIMITATIONS: cannot make textures (SDL renderers belong to the main thread); it only hands back surfaces.

#include "platform/render/sdl/SvgRasterizer.h"

#include <SDL_image.h>
#include <atomic>
#include <thread>

namespace engine {

struct SvgRasterizer::Job {
  enum class State : std::uint8_t { Queued, Drawing, Drawn, Taken };
  std::string path;
  int width = 0;
  int height = 0;
  // Changed under the rasteriser's mutex; atomic so that Ready may glance at it without.
  std::atomic<State> state{State::Queued};
  SDL_Surface* surface = nullptr;
  std::string error;
  ~Job() {
    if (surface) SDL_FreeSurface(surface);
  }
};

SvgRasterizer::~SvgRasterizer() {
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->stop = true;
    shared_->queue.clear();
  }
  shared_->wake.notify_all();
}

SDL_Surface* SvgRasterizer::Rasterise(const std::string& path, int width, int height, std::string& error) {
  SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
  if (!rw) {
    error = path + ": cannot open file (" + SDL_GetError() + ")";
    return nullptr;
  }
  SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
  SDL_RWclose(rw);
  if (!surface) error = path + ": cannot rasterise SVG (" + IMG_GetError() + ")";
  return surface;
}

SvgRasterizer::Ticket SvgRasterizer::Queue(const std::string& path, int width, int height) {
  auto job = std::make_shared<Job>();
  job->path = path;
  job->width = width;
  job->height = height;
  {
    std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->queue.push_back(job);
    if (useWorker_ && workers_ < kWorkers) {
      std::thread(Work, shared_).detach();
      ++workers_;
    }
  }
  shared_->wake.notify_one();
  return job;
}

bool SvgRasterizer::Ready(const Ticket& ticket) {
  // Read without the lock: a stale "not yet" only means the picture is taken a frame later.
  return ticket && ticket->state == Job::State::Drawn;
}

SDL_Surface* SvgRasterizer::Take(const Ticket& ticket, std::string& error) {
  if (!ticket) return nullptr;
  std::unique_lock<std::mutex> lock(shared_->mutex);
  if (ticket->state == Job::State::Queued) {
    // Not begun: quicker to draw it here than to wait for the worker's turn.
    ticket->state = Job::State::Drawing;
    lock.unlock();
    std::string why;
    SDL_Surface* surface = Rasterise(ticket->path, ticket->width, ticket->height, why);
    lock.lock();
    ticket->state = Job::State::Taken;
    error = why;
    return surface;
  }
  shared_->done.wait(lock, [&] { return ticket->state != Job::State::Drawing; });
  if (ticket->state == Job::State::Taken) {
    error = ticket->path + ": taken twice";
    return nullptr;
  }
  ticket->state = Job::State::Taken;
  error = ticket->error;
  SDL_Surface* surface = ticket->surface;
  ticket->surface = nullptr;
  return surface;
}

bool SvgRasterizer::DrawNext() {
  std::unique_lock<std::mutex> lock(shared_->mutex);
  return DrawOne(*shared_, lock);
}

bool SvgRasterizer::HasQueued() {
  std::lock_guard<std::mutex> lock(shared_->mutex);
  for (const Ticket& job : shared_->queue)
    if (job->state == Job::State::Queued) return true;
  return false;
}

bool SvgRasterizer::DrawOne(Shared& shared, std::unique_lock<std::mutex>& lock) {
  // Pictures a taker drew already are dropped on the way.
  while (!shared.queue.empty() && shared.queue.front()->state != Job::State::Queued) shared.queue.pop_front();
  if (shared.queue.empty()) return false;
  Ticket job = shared.queue.front();
  shared.queue.pop_front();
  job->state = Job::State::Drawing;
  lock.unlock();
  std::string error;
  SDL_Surface* surface = Rasterise(job->path, job->width, job->height, error);
  lock.lock();
  job->surface = surface;
  job->error = std::move(error);
  job->state = Job::State::Drawn;
  shared.done.notify_all();
  return true;
}

void SvgRasterizer::Work(std::shared_ptr<Shared> shared) {
  std::unique_lock<std::mutex> lock(shared->mutex);
  while (true) {
    shared->wake.wait(lock, [&] { return shared->stop || !shared->queue.empty(); });
    if (shared->stop) return;
    DrawOne(*shared, lock);
  }
}

}  // namespace engine
