// What the browser build's C library lacks: emscripten 3.1.6 declares posix_spawnp but has no
// body for it, as a page or node's WebAssembly cannot start other programs. Callers are told
// so the usual way, as by posix_spawn, which it does have.

#include <spawn.h>

#include <cerrno>

extern "C" int posix_spawnp(pid_t*, const char*, const posix_spawn_file_actions_t*, const posix_spawnattr_t*,
                            char* const[], char* const[]) {
  return ENOSYS;
}
