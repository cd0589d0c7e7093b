// Reading a data file: only a regular file within its size limit is read; anything else is
// refused from its kind before it is opened.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/base/RegularFile.h"

namespace engine {
namespace {

std::filesystem::path Dir() {
  const auto dir = std::filesystem::path(ZUZOD_TEST_BINARY_DIR) / "zuzod_regular_file_test";
  std::filesystem::create_directories(dir);
  return dir;
}

TEST(RegularFile, ReadsAWholeFileUpToItsLimit) {
  const auto file = Dir() / "ten.txt";
  std::ofstream(file, std::ios::binary) << "0123456789";
  std::string text;
  EXPECT_EQ(ReadRegularFile(file, 10, text), "");
  EXPECT_EQ(text, "0123456789");
  EXPECT_EQ(ReadRegularFile(file, 9, text), "is larger than 9 bytes");
  EXPECT_EQ(text, "");
  std::ofstream(file, std::ios::binary | std::ios::trunc);
  EXPECT_EQ(ReadRegularFile(file, 9, text), "");
  EXPECT_EQ(text, "");
}

TEST(RegularFile, RefusesWhatIsNotAFileWithoutOpeningIt) {
  const auto fifo = Dir() / "pipe";
  std::filesystem::remove(fifo);
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);  // opening it to read would block: it must not be
  struct Case {
    std::filesystem::path path;
    const char* error;
  };
  const Case cases[] = {
      {Dir(), "is a folder, not a file"},
      {fifo, "is a pipe, not a file"},
      {"/dev/zero", "is a device, not a file"},
      {Dir() / "missing", "does not exist"},
      {Dir() / "missing" / "below", "does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string text = "old";
    EXPECT_EQ(ReadRegularFile(c.path, 1 << 20, text), c.error);
    EXPECT_EQ(text, "");
  }
  std::filesystem::remove(fifo);
}

}  // namespace
}  // namespace engine
