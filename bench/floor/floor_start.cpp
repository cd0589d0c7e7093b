// The floor of the start: plain SDL2 and SDL2_image doing the least a program can to show the
// game's first picture: it opens a window of the game's size with a renderer (made smaller, as
// the game's window is, where it would not fit 95 % of the display's usable area), reads the
// splash as one picture already drawn at that size (a PNG a previous start left in a cache, as
// any program may keep), draws it over the whole window and presents it once, then quits. It is
// honest because the game's first frame shows exactly that picture and a game is free to cache
// it the same way; rasterising the SVG at every start is the game's choice, not the floor's.
// Run with SDL_VIDEODRIVER=dummy beside the game's own start.
//
//   floor_start [--size WIDTH HEIGHT] SPLASH.png
//   floor_start --make SPLASH.png WIDTH HEIGHT PICTURE.svg...   fills the cache once, untimed:
//                 the pictures rasterised at the window's size, drawn over each other, saved

#include <SDL.h>
#include <SDL_image.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// The window's size: as asked, made smaller where it would not fit the display.
void Fit(int& w, int& h) {
  SDL_Rect usable{};
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    const double room = 0.95 * std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    if (room < 1.0) {
      w = std::max(1, static_cast<int>(w * room));
      h = std::max(1, static_cast<int>(h * room));
    }
  }
}

// The cache a previous start would have left: the splash's pictures drawn over each other.
int Make(const char* png, int w, int h, int count, char** pictures) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  Fit(w, h);
  SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!canvas) return 1;
  for (int i = 0; i < count; ++i) {
    SDL_RWops* rw = SDL_RWFromFile(pictures[i], "rb");
    SDL_Surface* picture = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!picture) return 1;
    SDL_BlitSurface(picture, nullptr, canvas, nullptr);
    SDL_FreeSurface(picture);
  }
  const int saved = IMG_SavePNG(canvas, png);
  SDL_FreeSurface(canvas);
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
  if (argc > 5 && std::strcmp(argv[1], "--make") == 0)
    return Make(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), argc - 5, argv + 5);
  int w = 540, h = 960, first = 1;
  if (argc > 3 && std::strcmp(argv[1], "--size") == 0) {
    w = std::atoi(argv[2]);
    h = std::atoi(argv[3]);
    first = 4;
  }
  if (first >= argc) {
    std::fprintf(stderr, "usage: floor_start [--size WIDTH HEIGHT] SPLASH.png\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  Fit(w, h);
  SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (!renderer) return 1;
  SDL_Surface* surface = IMG_Load(argv[first]);
  SDL_Texture* texture = surface ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
  if (!texture) return 1;
  SDL_RenderCopy(renderer, texture, nullptr, nullptr);
  SDL_RenderPresent(renderer);
  SDL_DestroyTexture(texture);
  SDL_FreeSurface(surface);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
