/*
 * Keeps the process-wide list of enabled renderers, where each one remembers its index so that it
 * can leave without a search. Enabling joins before the subclass hook runs, and disabling leaves
 * after it.
 */
#include "platform/render/Renderer.h"

namespace engine {
namespace {

std::uint64_t gNextSequence = 1;
std::uint64_t gActiveChanges = 1;

std::vector<Renderer*>& ActiveList() {
  static std::vector<Renderer*> list = [] {
    std::vector<Renderer*> v;
    v.reserve(1024);
    return v;
  }();
  return list;
}

}  // namespace

Renderer::Renderer() : sequence_(gNextSequence++) {}

// slot_ is not copied: the copy starts off the list.
Renderer::Renderer(const Renderer& other)
    : Component(other), sortingOrder(other.sortingOrder), sequence_(gNextSequence++) {}

Renderer::~Renderer() { Leave(); }

const std::vector<Renderer*>& Renderer::Active() { return ActiveList(); }

std::uint64_t Renderer::ActiveChanges() { return gActiveChanges; }

void Renderer::OnEnable() {
  Join();
  OnRendererEnable();
}

void Renderer::OnDisable() {
  OnRendererDisable();
  Leave();
}

void Renderer::Join() {
  if (slot_ >= 0) return;
  auto& list = ActiveList();
  slot_ = static_cast<std::int64_t>(list.size());
  list.push_back(this);
  ++gActiveChanges;
}

void Renderer::Leave() {
  if (slot_ < 0) return;
  auto& list = ActiveList();
  // Swap-remove: the frame renderer sorts anyway, so the list's order does not matter.
  Renderer* last = list.back();
  // With three entries and slot 0 leaving, entry 2 moves to slot 0. A last entry overwrites
  // itself, so slot_ may become -1 only afterwards.
  list[static_cast<std::size_t>(slot_)] = last;
  last->slot_ = slot_;
  list.pop_back();
  slot_ = -1;
  ++gActiveChanges;
}

}  // namespace engine
