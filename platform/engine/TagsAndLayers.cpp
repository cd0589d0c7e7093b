/*
 * Keeps the process-wide tables of tag and layer names that registration fills and lookups search.
 * A layer's position in its table is its bit in a LayerMask.
 */
#include "platform/engine/TagsAndLayers.h"

#include <algorithm>
#include <array>
#include <stdexcept>
#include <vector>

namespace engine {
namespace {

std::vector<std::string>& TagList() {
  static std::vector<std::string> tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
                                          "MainCamera", "Player",  "GameController"};
  return tags;
}

// An empty string marks a free index, as 3 is at the start.
std::array<std::string, Layers::kCount>& LayerNames() {
  static std::array<std::string, Layers::kCount> names = [] {
    std::array<std::string, Layers::kCount> n;
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
  }();
  return names;
}

}  // namespace

void Tags::Register(std::string_view tag) {
  if (!IsKnown(tag)) TagList().emplace_back(tag);
}

bool Tags::IsKnown(std::string_view tag) {
  const auto& tags = TagList();
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

void Tags::Require(std::string_view tag) {
  if (!IsKnown(tag)) throw std::invalid_argument("unknown tag \"" + std::string(tag) + "\": register it first");
}

int Layers::Register(std::string_view name, int index) {
  auto& names = LayerNames();
  // A known name keeps its index, even when the caller asks for a different one.
  for (int i = 0; i < kCount; ++i)
    if (names[i] == name) return i;
  if (index < 0) {
    // The search starts at 8, so free indices below that, such as 6, are given out only on
    // request.
    for (int i = 8; i < kCount && index < 0; ++i)
      if (names[i].empty()) index = i;
  }
  // The index is still negative here when 8 to 31 are all taken.
  if (index < 0 || index >= kCount || !names[index].empty())
    throw std::invalid_argument("cannot register layer \"" + std::string(name) + "\": no free layer index");
  names[index] = std::string(name);
  return index;
}

int Layers::NameToLayer(std::string_view name) {
  const auto& names = LayerNames();
  // Skipping free entries keeps an empty name from matching one.
  for (int i = 0; i < kCount; ++i)
    if (!names[i].empty() && names[i] == name) return i;
  throw std::invalid_argument("unknown layer \"" + std::string(name) + "\"");
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  LayerMask mask;
  // "Water" (4) and "UI" (5) give 16 | 32 = 48; an unknown name throws.
  for (std::string_view n : names) mask.bits |= 1u << Layers::NameToLayer(n);
  return mask;
}

}  // namespace engine
