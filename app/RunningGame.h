#pragma once
// How a second start reaches the game that already runs on the same data folder: the running
// window listens on a socket in the user's runtime folder, named after the data folder, and a
// start that finds the store in use asks it to come to the front instead of failing without a
// word (a start from the desktop's menu has nobody reading its standard error). The window run
// (app/Program.cpp) uses both ends.

#include <filesystem>

// The socket of the game on `dataFolder`, or empty where there is no runtime folder or its path
// would not fit a socket's name.
std::filesystem::path RunningGameSocket(const std::filesystem::path& dataFolder);

// The running window's end: listens while it lives. A socket left by a game that died is
// replaced (the store's lock says no other game runs here).
class RunningGameListener {
 public:
  explicit RunningGameListener(const std::filesystem::path& dataFolder);
  ~RunningGameListener();
  RunningGameListener(const RunningGameListener&) = delete;
  RunningGameListener& operator=(const RunningGameListener&) = delete;

  // True once for every start that asked since the last call; never blocks.
  bool TakeRequest();
  bool Listening() const { return fd_ >= 0; }

 private:
  std::filesystem::path path_;
  int fd_ = -1;
};

// The second start's end: true when a running game on `dataFolder` took the request.
bool AskRunningGameToShow(const std::filesystem::path& dataFolder);
