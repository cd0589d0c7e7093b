// Preloaded into a program whose start is timed (the game and the start floor alike): at the end
// of the first SDL_RenderPresent it writes CLOCK_MONOTONIC in nanoseconds to the file named by
// FIRST_PRESENT_FILE, so the start is measured to the first picture shown, not to the end of the
// process. The same shim for both sides, so neither is measured differently.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

typedef struct SDL_Renderer SDL_Renderer;

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*) = NULL;
  static int presented = 0;
  if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
  real(renderer);
  if (presented) return;
  presented = 1;
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* file = getenv("FIRST_PRESENT_FILE");
  FILE* out = file ? fopen(file, "w") : NULL;
  if (!out) return;
  fprintf(out, "%lld\n", (long long)now.tv_sec * 1000000000LL + now.tv_nsec);
  fclose(out);
}
