#pragma once
// The storage of scene objects, their components and their lists of children and components:
// blocks kept by size class once freed, and handed out again to the next object of that size.
// A scene load frees a whole scene and builds the next one of the same shapes, so after the
// first load the objects of a stage take no memory from the C allocator (which would otherwise
// be asked for, and fragmented by, a few thousand blocks per load). Blocks larger than the
// biggest class (64 KiB) go to the heap. Under AddressSanitizer every block goes to the heap, so an
// object used after it was freed is still caught.
//
// Each thread keeps its own free blocks; a block freed on another thread than the one that
// took it joins that thread's blocks, which is harmless. Blocks are never given back to the
// heap: what is kept is what the busiest scene so far needed.

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::block_pool {

// A block of at least `size` bytes, aligned for any object of up to 16-byte alignment.
void* Take(std::size_t size);
// Gives back a block taken with the same `size`.
void Give(void* block, std::size_t size) noexcept;
// False under AddressSanitizer, where every block comes from the heap and goes back to it.
bool Pooled();

// A standard allocator over the pool, for the engine's object lists.
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Give(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::block_pool

namespace engine {

// A list of owned objects whose storage comes from the pool (a scene's roots, an object's
// children and components).
template <class T>
using PooledList = std::vector<std::unique_ptr<T>, block_pool::Allocator<std::unique_ptr<T>>>;

}  // namespace engine
