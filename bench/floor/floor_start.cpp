// The floor of the start: plain SDL2 and SDL2_image opening a window of the game's size with a
// renderer, drawing the splash picture (what the game's first frame shows) and presenting it
// once, then quitting. Run with SDL_VIDEODRIVER=dummy beside the game's own start.
//
//   floor_start SPLASH.svg [WIDTH HEIGHT]

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor_start SPLASH.svg [WIDTH HEIGHT]\n");
    return 2;
  }
  const int w = argc > 3 ? std::atoi(argv[2]) : 540;
  const int h = argc > 3 ? std::atoi(argv[3]) : 960;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 1;
  SDL_RWops* rw = SDL_RWFromFile(argv[1], "rb");
  SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
  if (rw) SDL_RWclose(rw);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  SDL_RenderClear(renderer);
  if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  if (texture) SDL_DestroyTexture(texture);
  if (surface) SDL_FreeSurface(surface);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
