// Feeds arbitrary text to the headless driver's script reader: it must either give actions or
// refuse the script with a ScriptError naming a line.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "app/Script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  try {
    for (const ScriptAction& action : ParseScript(in, "fuzz.txt"))
      if (action.line < 1) std::abort();
  } catch (const ScriptError& e) {
    if (std::string_view(e.what()).rfind("fuzz.txt:", 0) != 0) std::abort();  // names the file and line
  }
  return 0;
}
