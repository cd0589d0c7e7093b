/*
 * Reads a whole file into memory and replaces one as a whole, each outcome reported as a string
 * that is empty on success. Reading checks the file's kind by path, opens it, then checks the
 * descriptor again before it takes any bytes. Writing goes to a temporary file that is synced and
 * closed, and the rename over the target comes last, so a failure on the way leaves the target
 * untouched. Both directions share the check that turns a file mode into a refusal.
 */
#include "platform/base/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

std::string KindError(mode_t mode) {
  if (S_ISDIR(mode)) return "is a folder, not a file";
  if (S_ISFIFO(mode)) return "is a pipe, not a file";
  if (S_ISSOCK(mode)) return "is a socket, not a file";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
  if (!S_ISREG(mode)) return "is not a regular file";
  return {};
}

std::string TooLarge(std::size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

std::string CannotRead(int error) {
  // ENOTDIR means that a parent in the path is not a folder, so no file can exist there either.
  if (error == ENOENT || error == ENOTDIR) return "does not exist";
  return std::string("cannot be read (") + std::strerror(error) + ")";
}

// Closes the descriptor on every way out.
struct Descriptor {
  int fd = -1;
  ~Descriptor() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::string ReadRegularFile(const std::filesystem::path& file, std::size_t maxBytes, std::string& text) {
  text.clear();
  struct stat before {};
  if (::stat(file.c_str(), &before) != 0) return CannotRead(errno);
  if (std::string kind = KindError(before.st_mode); !kind.empty()) return kind;
  if (static_cast<std::uintmax_t>(before.st_size) > maxBytes) return TooLarge(maxBytes);

  // Non-blocking and no controlling terminal, in case the path was swapped for something else
  // between the stat and the open; the fstat below then refuses it.
  Descriptor d;
  d.fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (d.fd < 0) return CannotRead(errno);
  struct stat opened {};
  if (::fstat(d.fd, &opened) != 0) return CannotRead(errno);
  if (std::string kind = KindError(opened.st_mode); !kind.empty()) return kind;
  // Device and inode together identify a file, so another regular file swapped in after the stat
  // is caught here.
  if (opened.st_dev != before.st_dev || opened.st_ino != before.st_ino) return "changed while it was being opened";

  // The reported size is only a first guess, as the loop reads on to the end of the file. With
  // maxBytes 1000 and a file of 1000 bytes, the full buffer grows to 1001 and the next read
  // returns 0, so the file fits.
  text.resize(static_cast<std::size_t>(opened.st_size));
  std::size_t have = 0;
  for (;;) {
    // One byte past the limit tells a file that grew beyond it from one that fits exactly.
    if (have == text.size()) text.resize(std::min(maxBytes + 1, std::max<std::size_t>(have * 2, 4096)));
    if (have == text.size()) break;
    const ssize_t n = ::read(d.fd, text.data() + have, text.size() - have);
    if (n < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      text.clear();
      return CannotRead(error);
    }
    if (n == 0) break;
    have += static_cast<std::size_t>(n);
  }
  text.resize(have);
  if (have > maxBytes) {
    text.clear();
    return TooLarge(maxBytes);
  }
  return {};
}

std::string ReplaceRegularFile(const std::filesystem::path& file, const std::function<std::string(std::FILE*)>& write) {
  // Used for a new file. mkostemp creates its file readable by the owner alone, so the mode has to
  // be set explicitly.
  mode_t mode = 0644;
  struct stat existing {};
  // lstat looks at a link itself, where stat would report the file it leads to.
  if (::lstat(file.c_str(), &existing) == 0) {
    if (S_ISLNK(existing.st_mode)) return "is a symbolic link, not a file";
    if (std::string kind = KindError(existing.st_mode); !kind.empty()) return kind;
    mode = existing.st_mode & 0777;  // a file replaced keeps its permissions
  } else if (errno != ENOENT) {
    return std::string("cannot be looked at (") + std::strerror(errno) + ")";
  }
  // The same folder means the same file system, which rename needs. mkostemp overwrites the six
  // X's in place, so the string then holds the real name.
  std::string temporary = file.string() + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return std::string("cannot be written (") + std::strerror(errno) + ")";
  ::fchmod(fd, mode);
  std::FILE* out = ::fdopen(fd, "wb");
  if (out == nullptr) {
    // Saved first, because close and unlink may change errno.
    const int error = errno;
    ::close(fd);
    ::unlink(temporary.c_str());
    return std::string("cannot be written (") + std::strerror(error) + ")";
  }
  std::string failure = write(out);
  // Every byte must reach the disk before the new file takes the old one's place.
  if (failure.empty() && (std::fflush(out) != 0 || std::ferror(out) != 0 || ::fsync(fd) != 0))
    failure = std::string("cannot be written (") + std::strerror(errno != 0 ? errno : EIO) + ")";
  // Runs after a failure too, since it also closes fd; the earlier message is then kept.
  if (std::fclose(out) != 0 && failure.empty())
    failure = std::string("cannot be written (") + std::strerror(errno) + ")";
  if (failure.empty() && ::rename(temporary.c_str(), file.c_str()) != 0)
    failure = std::string("cannot be written (") + std::strerror(errno) + ")";
  if (!failure.empty()) ::unlink(temporary.c_str());
  return failure;
}

}  // namespace engine
