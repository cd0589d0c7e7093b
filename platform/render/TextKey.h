#pragma once
// Key of the devices' text caches: (text, size, bold). Lookups take a string_view, so drawing
// a cached text every frame builds no string.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

struct TextKey {
  std::string text;
  int size = 0;
  bool bold = false;
};

struct TextKeyView {
  std::string_view text;
  int size = 0;
  bool bold = false;
};

struct TextKeyHash {
  using is_transparent = void;
  std::size_t operator()(const TextKey& k) const { return Hash(k.text, k.size, k.bold); }
  std::size_t operator()(const TextKeyView& k) const { return Hash(k.text, k.size, k.bold); }
  static std::size_t Hash(std::string_view text, int size, bool bold) {
    std::size_t h = std::hash<std::string_view>{}(text);
    h ^= static_cast<std::size_t>(size) * 0x9E3779B97F4A7C15ull + (bold ? 0x51u : 0x0u) + (h << 6) + (h >> 2);
    return h;
  }
};

struct TextKeyEqual {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return a.size == b.size && a.bold == b.bold && std::string_view(a.text) == std::string_view(b.text);
  }
};

}  // namespace engine
