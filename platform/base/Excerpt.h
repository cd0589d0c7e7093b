#pragma once
// Text from outside the program (a script line, a link, a stored value) quoted in an error or a
// log line: cut to a readable length and with every byte that could upset a terminal or a log
// reader escaped. Error messages and log lines everywhere use it, so a 3 MB line or a line of
// escape sequences never reaches the console as it is.

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

inline constexpr std::size_t kExcerptBytes = 80;

// At most `maxBytes` bytes of `text`, printable ASCII kept, '\\' doubled, tab, newline and
// carriage return as \t \n \r, every other byte below 0x20 or from 0x7f up as \xNN. A cut text
// ends in "..." and how many bytes there were in all: `frames 1234567...` (3145728 bytes).
std::string Excerpt(std::string_view text, std::size_t maxBytes = kExcerptBytes);

}  // namespace engine
