// DEPENDENCIES: POSIX local sockets, the runtime folder ($XDG_RUNTIME_DIR).
// LIMITATIONS: one machine and one user; without a runtime folder a second start only says the
// game is running.
#include "app/RunningGame.h"

#if defined(__EMSCRIPTEN__)
// A page has no second start to answer.
std::filesystem::path RunningGameSocket(const std::filesystem::path&) { return {}; }
RunningGameListener::RunningGameListener(const std::filesystem::path&) {}
RunningGameListener::~RunningGameListener() = default;
bool RunningGameListener::TakeRequest() { return false; }
bool AskRunningGameToShow(const std::filesystem::path&) { return false; }
#else

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <system_error>
#include <unistd.h>

#include "platform/prefs/DataDirectory.h"

std::filesystem::path RunningGameSocket(const std::filesystem::path& dataFolder) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/' || dataFolder.empty()) return {};
  std::error_code error;
  const std::filesystem::path where = std::filesystem::weakly_canonical(dataFolder, error);
  // FNV-1a: short, and the same in every build, so both starts name the same socket.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : (error ? dataFolder : where).string())
    hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  char name[40];
  std::snprintf(name, sizeof name, "window-%016llx.sock", static_cast<unsigned long long>(hash));
  std::filesystem::path socket = std::filesystem::path(runtime) / "zuzod" / name;
  if (socket.string().size() >= sizeof(sockaddr_un{}.sun_path)) return {};
  return socket;
}

namespace {

sockaddr_un AddressOf(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path, path.c_str(), path.string().size());
  return address;
}

}  // namespace

RunningGameListener::RunningGameListener(const std::filesystem::path& dataFolder)
    : path_(RunningGameSocket(dataFolder)) {
  if (path_.empty() || !engine::CreatePrivateDirectories(path_.parent_path()).empty()) return;
  fd_ = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd_ < 0) return;
  unlink(path_.c_str());  // a socket of a game that died
  const sockaddr_un address = AddressOf(path_);
  if (bind(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 || listen(fd_, 4) != 0) {
    close(fd_);
    fd_ = -1;
  }
}

RunningGameListener::~RunningGameListener() {
  if (fd_ < 0) return;
  close(fd_);
  unlink(path_.c_str());
}

bool RunningGameListener::TakeRequest() {
  if (fd_ < 0) return false;
  bool asked = false;
  for (int client; (client = accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC)) >= 0;) {
    close(client);  // the connection is the request
    asked = true;
  }
  return asked;
}

bool AskRunningGameToShow(const std::filesystem::path& dataFolder) {
  const std::filesystem::path path = RunningGameSocket(dataFolder);
  if (path.empty()) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  const sockaddr_un address = AddressOf(path);
  const bool answered = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
  close(fd);
  return answered;
}

#endif
