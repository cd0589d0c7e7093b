#include "support/AllocationCounter.h"

#include <atomic>
#include <cstddef>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define ZUZOD_COUNT_ALLOCATIONS 0
#else
#define ZUZOD_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<long> gAllocations{0};
std::atomic<bool> gWatching{false};
// ZUZOD_ALLOC_TRAP=1 stops the program at the first allocation made while watching, so a
// debugger shows who allocated in a frame that should not (gdb -ex run --args ...).
const bool gTrap = [] {
  const char* trap = std::getenv("ZUZOD_ALLOC_TRAP");
  return trap && trap[0] == '1';
}();

inline void Count() {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  if (gTrap && gWatching.load(std::memory_order_relaxed)) __builtin_trap();
}
}  // namespace

namespace bench {
long Allocations() { return gAllocations.load(std::memory_order_relaxed); }
bool CountingAllocations() { return ZUZOD_COUNT_ALLOCATIONS != 0; }
void WatchAllocations(bool watching) { gWatching.store(watching, std::memory_order_relaxed); }
}  // namespace bench

#if ZUZOD_COUNT_ALLOCATIONS
// The C allocator itself is interposed, so allocations made by C libraries (SDL, SDL_ttf,
// fontconfig, SQLite, glibc's time-zone code) count as much as operator new, which calls
// malloc. The real work is glibc's, reached through its exported __libc_ entry points.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void* __libc_memalign(std::size_t alignment, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) {
  Count();
  return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
  Count();
  return __libc_calloc(count, size);
}
void* realloc(void* p, std::size_t size) {
  Count();
  return __libc_realloc(p, size);
}
void* memalign(std::size_t alignment, std::size_t size) {
  Count();
  return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) { return memalign(alignment, size); }
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
  void* p = memalign(alignment, size);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }
}
#endif
