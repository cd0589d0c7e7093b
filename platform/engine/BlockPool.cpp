#include "platform/engine/BlockPool.h"

#include <array>
#include <new>

namespace engine::block_pool {

namespace {

// Size classes in 16-byte steps up to 2 KiB (every object and component of the game, lists of up
// to 256 children), then in doublings up to 64 KiB (the buffers of particle effects).
constexpr std::size_t kStep = 16;
constexpr std::size_t kSmallClasses = 128;
constexpr std::size_t kSmallLimit = kStep * kSmallClasses;
constexpr std::size_t kLargeClasses = 5;  // 4, 8, 16, 32 and 64 KiB
constexpr std::size_t kClasses = kSmallClasses + kLargeClasses;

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

std::size_t ClassOf(std::size_t size) {
  if (size <= kSmallLimit) return (size + kStep - 1) / kStep;
  std::size_t c = kSmallClasses + 1;
  for (std::size_t bytes = kSmallLimit * 2; bytes < size; bytes *= 2) ++c;
  return c;  // past kClasses: not pooled
}

// The bytes a block of class `c` holds.
std::size_t BytesOf(std::size_t c) {
  if (c == 0) return kStep;
  if (c <= kSmallClasses) return c * kStep;
  return kSmallLimit << (c - kSmallClasses);
}

}  // namespace

bool Pooled() { return kPooled; }

void* Take(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kPooled || c > kClasses) return ::operator new(size);
  FreeBlock*& head = FreeLists()[c];
  if (!head) return ::operator new(BytesOf(c));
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
