#include "platform/engine/BlockPool.h"

#include <array>
#include <new>

namespace engine::block_pool {

namespace {

// Size classes in 16-byte steps up to 2 KiB: every object and component of the game, and lists
// of up to 256 children.
constexpr std::size_t kStep = 16;
constexpr std::size_t kClasses = 128;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

// A free block holds the link to the next free block of its class.
struct FreeBlock {
  FreeBlock* next;
};

std::array<FreeBlock*, kClasses + 1>& FreeLists() {
  thread_local std::array<FreeBlock*, kClasses + 1> lists{};
  return lists;
}

std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

}  // namespace

void* Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c > kClasses) return ::operator new(size);
  FreeBlock*& head = FreeLists()[c];
  if (!head) return ::operator new(c == 0 ? kStep : c * kStep);
  FreeBlock* block = head;
  head = block->next;
  return block;
}

void Give(void* block, std::size_t size) noexcept {
  if (!block) return;
  const std::size_t c = ClassOf(size);
  if (!kPooled || c > kClasses) {
    ::operator delete(block);
    return;
  }
  FreeBlock*& head = FreeLists()[c];
  auto* freed = ::new (block) FreeBlock{head};
  head = freed;
}

}  // namespace engine::block_pool
