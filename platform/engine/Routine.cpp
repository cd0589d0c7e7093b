#include "platform/engine/Routine.h"

#include <array>
#include <exception>
#include <new>
#include <vector>

namespace engine {

namespace {

// Free routine frames by size class (64-byte steps up to 4 KiB); larger frames go to the heap.
// Under AddressSanitizer every frame goes to the heap, so a frame used after its end is caught.
constexpr std::size_t kFrameStep = 64;
constexpr std::size_t kPooledClasses = 64;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolFrames = false;
#else
constexpr bool kPoolFrames = true;
#endif

std::array<std::vector<void*>, kPooledClasses>& FreeFrames() {
  thread_local std::array<std::vector<void*>, kPooledClasses> pools;
  return pools;
}

std::size_t SizeClass(std::size_t size) { return (size + kFrameStep - 1) / kFrameStep; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = SizeClass(size);
  if (!kPoolFrames || c >= kPooledClasses) return ::operator new(size);
  std::vector<void*>& pool = FreeFrames()[c];
  if (pool.empty()) return ::operator new(c* kFrameStep);
  void* frame = pool.back();
  pool.pop_back();
  return frame;
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = SizeClass(size);
  if (!kPoolFrames || c >= kPooledClasses) {
    ::operator delete(frame);
    return;
  }
  std::vector<void*>& pool = FreeFrames()[c];
  try {
    pool.push_back(frame);
  } catch (...) {
    ::operator delete(frame);  // no room to keep it: give it back
  }
}

// Routines must not throw: an exception escaping one ends the program, as from any hook.
void Routine::promise_type::unhandled_exception() noexcept { std::terminate(); }

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    if (handle_) handle_.destroy();
    handle_ = other.handle_;
    other.handle_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

}  // namespace engine
