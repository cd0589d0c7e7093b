/*
 * Keeps a single 128-bit state for the whole process and turns its 32-bit outputs into bounded
 * integers and floats. InitState and ResetState replace the state, and Next advances it. A draw
 * takes one step, so adding, dropping or reordering draws changes the results that follow.
 */
#include "platform/engine/Random.h"

namespace engine {
namespace {

constexpr std::uint32_t kStartState[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x85A308D3u};
std::uint32_t gState[4] = {kStartState[0], kStartState[1], kStartState[2], kStartState[3]};

// k must lie in 1..31, because a shift by 32 is undefined; Next passes 7 and 11.
std::uint32_t Rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }

std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

}  // namespace

void Random::InitState(std::int32_t seed) {
  // Going through uint32 stops sign extension: seed -1 starts from 0x00000000FFFFFFFF.
  std::uint64_t x = static_cast<std::uint32_t>(seed);
  const std::uint64_t a = SplitMix64(x);
  const std::uint64_t b = SplitMix64(x);
  gState[0] = static_cast<std::uint32_t>(a);
  gState[1] = static_cast<std::uint32_t>(a >> 32);
  gState[2] = static_cast<std::uint32_t>(b);
  gState[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would stay zero through the xors, shifts and rotations of Next, and every
  // draw would be 0.
  if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

void Random::ResetState() {
  for (int i = 0; i < 4; ++i) gState[i] = kStartState[i];
}

std::uint32_t Random::Next() {
  const std::uint32_t result = Rotl(gState[1] * 5, 7) * 9;
  const std::uint32_t t = gState[1] << 9;
  gState[2] ^= gState[0];
  gState[3] ^= gState[1];
  gState[1] ^= gState[2];
  gState[0] ^= gState[3];
  gState[2] ^= t;
  gState[3] = Rotl(gState[3], 11);
  return result;
}

std::int32_t Random::Range(std::int32_t minInclusive, std::int32_t maxExclusive) {
  // An empty range returns before Next, so it does not advance the sequence.
  if (maxExclusive <= minInclusive) return minInclusive;
  // The subtraction is done in 64 bits because a wide range overflows int32. With span 6, a draw
  // of 0x80000000 gives offset 3.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-shift maps 32 random bits onto the span without the bias of a plain modulo.
  const std::uint64_t offset = (static_cast<std::uint64_t>(Next()) * span) >> 32;
  return static_cast<std::int32_t>(minInclusive + static_cast<std::int64_t>(offset));
}

float Random::Value() {
  // 24 bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(Next() >> 8) / 16777215.0f;
}

float Random::Range(float minInclusive, float maxInclusive) {
  const float t = Value();
  const float v = minInclusive + (maxInclusive - minInclusive) * t;
  // Rounding must not push a draw outside the closed range.
  const float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
  // Ends may come reversed: Range(5, 2) interpolates down from 5 and is clamped to 2..5.
  const float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
  return v < lo ? lo : (v > hi ? hi : v);
}

}  // namespace engine
