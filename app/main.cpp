// The program: command line, choice of backend, the frame loop.

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace {

void PrintHelp() {
  std::puts(
      "Usage: zuzod [OPTION]...\n"
      "Throw knives into a turning target.\n"
      "\n"
      "  --headless      run without a window or sound device\n"
      "  --help          display this help and exit\n"
      "  --version       output version information and exit");
}

int RunWindow(engine::Engine& engine) {
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "zuzod: cannot open a window (%s); run with --headless instead\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = SDL_CreateWindow("Zuzod", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) {
    std::fprintf(stderr, "zuzod: cannot open a window (%s); run with --headless instead\n", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  Uint64 last = SDL_GetPerformanceCounter();
  while (!engine.QuitRequested()) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
      if (event.type == SDL_QUIT) engine.Quit();
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    const float frameTime = static_cast<float>(now - last) / static_cast<float>(SDL_GetPerformanceFrequency());
    last = now;
    engine.Step(frameTime);
    SDL_SetRenderDrawColor(renderer, 22, 24, 38, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0) {
      PrintHelp();
      return 0;
    }
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zuzod %s\n", ZUZOD_VERSION);
      return 0;
    }
    if (std::strcmp(argv[i], "--headless") == 0) {
      headless = true;
      continue;
    }
    std::fprintf(stderr, "zuzod: unrecognized option '%s'; try 'zuzod --help'\n", argv[i]);
    return 2;
  }

  engine::Engine engine;
  if (headless) {
    for (int frame = 0; frame < 60 && !engine.QuitRequested(); ++frame) engine.Step(1.0f / 60.0f);
    engine.Quit();
    return 0;
  }
  return RunWindow(engine);
}
