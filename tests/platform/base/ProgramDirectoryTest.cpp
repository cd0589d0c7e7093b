// The running program's own folder: where the program looks for what it ships with.

#include <filesystem>
#include <gtest/gtest.h>

#include "platform/base/ProgramDirectory.h"

namespace {

TEST(ProgramDirectory, IsTheAbsoluteFolderOfTheRunningTestProgram) {
  const std::filesystem::path dir = engine::ProgramDirectory();
  ASSERT_FALSE(dir.empty());
  EXPECT_TRUE(dir.is_absolute());
  EXPECT_EQ(std::filesystem::canonical(dir), std::filesystem::canonical(ZUZOD_TEST_BINARY_DIR))
      << "the test programs are built in the tests folder of the build tree";
}

}  // namespace
