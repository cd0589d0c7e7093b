// The block pool behind scene objects: blocks fit what was asked for, and a freed block is what
// the next object of its size class gets (so a scene load builds in the storage the last scene
// freed).

#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "platform/engine/BlockPool.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace {

namespace block_pool = engine::block_pool;

TEST(BlockPool, BlocksAreAlignedAndHoldWhatWasAskedFor) {
  // Class edges: the small steps, the last small class, the doublings, and past the largest.
  const std::size_t sizes[] = {0, 1, 16, 17, 2048, 2049, 4096, 4097, 65536, 65537, 200000};
  for (std::size_t size : sizes) {
    SCOPED_TRACE(size);
    void* block = block_pool::Take(size);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % 16, 0u);
    std::memset(block, 0xA5, size);  // the sanitizer build catches a block too small
    block_pool::Give(block, size);
  }
}

TEST(BlockPool, AFreedBlockIsTheNextOfItsClassAndOnlyOfItsClass) {
  if (!block_pool::Pooled()) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
  struct Case {
    const char* name;
    std::size_t freed;
    std::size_t next;
    bool same;
  };
  const Case cases[] = {
      {"the same size", 40, 40, true},          {"a size of the same 16-byte class", 33, 48, true},
      {"the next small class", 48, 49, false},  {"a size of the same doubling", 5000, 8000, true},
      {"the next doubling", 8192, 8193, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    void* freed = block_pool::Take(c.freed);
    block_pool::Give(freed, c.freed);
    void* next = block_pool::Take(c.next);
    EXPECT_EQ(next == freed, c.same);
    block_pool::Give(next, c.next);
  }
}

class BlockPoolObjects : public testing_support::EngineFixture {};

TEST_F(BlockPoolObjects, AnObjectBuiltAfterAnotherWasDestroyedTakesItsStorageAndNotItsIdentity) {
  if (!block_pool::Pooled()) GTEST_SKIP() << "every block comes from the heap under AddressSanitizer";
  engine::GameObject* first = engine::GameObject::Create("First");
  const engine::Handle<engine::GameObject> handle = first;
  const void* storage = first;
  engine::DestroyImmediate(first);
  Frames(1);  // destroyed objects are freed at the end of the frame
  engine::GameObject* second = engine::GameObject::Create("Second");
  EXPECT_EQ(static_cast<const void*>(second), storage);
  EXPECT_EQ(handle.Get(), nullptr) << "a handle to the destroyed object stays empty";
  EXPECT_NE(second->Id(), handle.Id());
}

TEST(BlockPool, ListsGrowAndShrinkThroughThePool) {
  std::vector<int, block_pool::Allocator<int>> list;
  for (int i = 0; i < 20000; ++i) list.push_back(i);  // through small classes, doublings and past
  list.shrink_to_fit();
  for (int i = 0; i < 20000; ++i) ASSERT_EQ(list[static_cast<std::size_t>(i)], i);
}

}  // namespace
