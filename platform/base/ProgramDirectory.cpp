/*
 * Reads the kernel's link without throwing, then strips the executable's name from its target.
 */
#include "platform/base/ProgramDirectory.h"

namespace engine {

std::filesystem::path ProgramDirectory() {
  std::error_code error;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || self.empty()) return {};
  return self.parent_path();
}

}  // namespace engine
