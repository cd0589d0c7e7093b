// DEPENDENCIES: SDL2_image's SVG loader (thread-safe: it reads a file into a new surface) and two std::threads where the build has threads.
// LIMITATIONS: cannot make textures (SDL renderers belong to the main thread); it only hands back surfaces.

#include "platform/render/sdl/SvgRasterizer.h"

#include <SDL_image.h>
#include <algorithm>
#include <atomic>
#if defined(__EMSCRIPTEN__)
#include "platform/render/web/PageArtWorker.h"
#endif

namespace engine {

struct SvgRasterizer::Job : std::enable_shared_from_this<SvgRasterizer::Job> {
  enum class State : std::uint8_t { Queued, Drawing, Drawn, Taken };
  std::string path;
  int width = 0;
  int height = 0;
  // Changed under the rasteriser's mutex; atomic so that Ready may glance at it without.
  std::atomic<State> state{State::Queued};
  SDL_Surface* surface = nullptr;
  std::string error;
  int inPageWorker = 0;          // the page's worker draws it (its number there), state Drawing
  bool triedPageWorker = false;  // asked once; a failure there is drawn here
  ~Job() {
    if (surface) SDL_FreeSurface(surface);
  }
};

SvgRasterizer::~SvgRasterizer() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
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
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(job);
    if (useWorker_ && workers_.size() < kWorkers) workers_.emplace_back([this] { Work(); });
  }
  wake_.notify_one();
  return job;
}

bool SvgRasterizer::Ready(const Ticket& ticket) {
  // Read without the lock: a stale "not yet" only means the picture is taken a frame later.
  return ticket && ticket->state == Job::State::Drawn;
}

SDL_Surface* SvgRasterizer::Take(const Ticket& ticket, std::string& error) {
  if (!ticket) return nullptr;
  std::unique_lock<std::mutex> lock(mutex_);
#if defined(__EMSCRIPTEN__)
  if (ticket->state == Job::State::Drawing && ticket->inPageWorker) {
    // Back from the page's worker already, or drawn here now: a page cannot wait for it.
    CollectFromPageWorker(*ticket);
    if (ticket->state == Job::State::Drawing) {
      art_worker::Drop(ticket->inPageWorker);
      std::erase(inPageWorker_, ticket);
      ticket->inPageWorker = 0;
      ticket->state = Job::State::Queued;
    }
  }
#endif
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
  done_.wait(lock, [&] { return ticket->state != Job::State::Drawing; });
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
  std::unique_lock<std::mutex> lock(mutex_);
  return DrawOne(lock);
}

bool SvgRasterizer::HasQueued() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const Ticket& job : queue_)
    if (job->state == Job::State::Queued) return true;
  return false;
}

#if defined(__EMSCRIPTEN__)
void SvgRasterizer::CollectFromPageWorker(Job& job) {
  SDL_Surface* surface = nullptr;
  std::string error;
  const art_worker::Outcome outcome = art_worker::Take(job.inPageWorker, surface, error);
  if (outcome == art_worker::Outcome::Waiting) return;
  if (outcome == art_worker::Outcome::Failed) {
    // Drawn here instead, in its turn.
    job.inPageWorker = 0;
    job.state = Job::State::Queued;
    queue_.push_front(std::static_pointer_cast<Job>(job.shared_from_this()));
  } else {
    job.surface = surface;
    job.inPageWorker = 0;
    job.state = Job::State::Drawn;
  }
  std::erase_if(inPageWorker_, [&](const Ticket& t) { return t.get() == &job; });
}
#endif

bool SvgRasterizer::DrawOne(std::unique_lock<std::mutex>& lock) {
#if defined(__EMSCRIPTEN__)
  // In a page the queue goes to the page's worker, and what it sent back is taken in.
  const std::vector<Ticket> waiting = inPageWorker_;
  for (const Ticket& job : waiting) CollectFromPageWorker(*job);
#endif
  // Pictures a taker drew already are dropped on the way.
  while (!queue_.empty() && queue_.front()->state != Job::State::Queued) queue_.pop_front();
  if (queue_.empty()) return false;
  Ticket job = queue_.front();
  queue_.pop_front();
  job->state = Job::State::Drawing;
#if defined(__EMSCRIPTEN__)
  if (!useWorker_ && !job->triedPageWorker) {
    job->triedPageWorker = true;
    if (const int number = art_worker::Ask(job->path, job->width, job->height)) {
      job->inPageWorker = number;
      inPageWorker_.push_back(job);
      return true;
    }
  }
#endif
  lock.unlock();
  std::string error;
  SDL_Surface* surface = Rasterise(job->path, job->width, job->height, error);
  lock.lock();
  job->surface = surface;
  job->error = std::move(error);
  job->state = Job::State::Drawn;
  done_.notify_all();
  return true;
}

void SvgRasterizer::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    DrawOne(lock);
  }
}

}  // namespace engine
