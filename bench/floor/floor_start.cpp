// The floor of the start: plain SDL2 and SDL2_image opening a window of the game's size with a
// renderer (made smaller, as the game's window is, where it would not fit 95 % of the display's
// usable area), drawing the pictures the game's first frame shows (the splash's backdrop and
// its picture, each over the whole window) and presenting them once, then quitting. Run with
// SDL_VIDEODRIVER=dummy beside the game's own start.
//
//   floor_start [--size WIDTH HEIGHT] PICTURE.svg...

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
  int w = 540, h = 960, first = 1;
  if (argc > 3 && std::strcmp(argv[1], "--size") == 0) {
    w = std::atoi(argv[2]);
    h = std::atoi(argv[3]);
    first = 4;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: floor_start [--size WIDTH HEIGHT] PICTURE.svg...\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double room = 0.95 * std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    if (room < 1.0) {
      w = std::max(1, static_cast<int>(w * room));
      h = std::max(1, static_cast<int>(h * room));
    }
  }
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 1;
  SDL_RenderClear(renderer);
  for (int i = first; i < argc; ++i) {
    SDL_RWops* rw = SDL_RWFromFile(argv[i], "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (texture) SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    if (texture) SDL_DestroyTexture(texture);
    if (surface) SDL_FreeSurface(surface);
  }
  SDL_RenderPresent(renderer);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
