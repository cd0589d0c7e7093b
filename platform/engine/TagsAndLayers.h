#pragma once
// Tags and layers by name. The built-in ones are always there ("Untagged", "Finish", ...;
// "Default", "Ignore Raycast", "UI", ...); a game may register more before it uses them.
// Asking for a name that was never registered throws std::invalid_argument naming it.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

class Tags {
 public:
  static void Register(std::string_view tag);
  static bool IsKnown(std::string_view tag);
  static void Require(std::string_view tag);  // throws for an unknown tag
};

class Layers {
 public:
  static constexpr int kCount = 32;
  static constexpr int kDefault = 0;
  static constexpr int kIgnoreRaycast = 2;
  static constexpr int kUI = 5;

  // Registers a name at a free layer index (or at `index`) and returns the index.
  static int Register(std::string_view name, int index = -1);
  static int NameToLayer(std::string_view name);  // throws for an unknown name
};

// A set of layers as bits.
struct LayerMask {
  std::uint32_t bits = 0;
  static LayerMask GetMask(std::initializer_list<std::string_view> names);
  static constexpr LayerMask All() { return {0xFFFFFFFFu}; }
  constexpr bool Contains(int layer) const { return (bits >> layer) & 1u; }
  constexpr LayerMask operator~() const { return {~bits}; }
};

}  // namespace engine
