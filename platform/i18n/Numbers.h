#pragma once
// Numbers and times as the language spoken now writes them. Every one of the game's languages
// writes Western digits; they differ in how they group long numbers (German "12.500", French
// "12 500") and in whether a countdown pads its minutes and seconds. English keeps the game's
// own forms: numbers ungrouped ("12500"), the countdown unpadded ("1:5:9").
//
// Both write into a caller's buffer, so a text rewritten every frame allocates nothing.

#include <cstddef>
#include <string_view>

namespace engine {

// Room for any number or countdown these write.
inline constexpr std::size_t kNumberRoom = 40;

// The whole number n; returns the characters written into out.
std::string_view FormatNumber(long long n, char (&out)[kNumberRoom]);
// A countdown of hours, minutes and seconds.
std::string_view FormatCountdown(int hours, int minutes, int seconds, char (&out)[kNumberRoom]);

}  // namespace engine
