// render_icon: renders an SVG into a square PNG of SIZE pixels through SDL2_image, the
// rasteriser the game draws its art with; the build makes the desktop icon's PNG sizes with it.
//
// Usage: render_icon IN.svg SIZE OUT.png   (exit status 2 on a bad argument or file)
#include <SDL.h>
#include <SDL_image.h>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <string_view>

int main(int argc, char** argv) {
  int size = 0;
  const std::string_view sizeText = argc == 4 ? argv[2] : "";
  const auto [end, ec] = std::from_chars(sizeText.data(), sizeText.data() + sizeText.size(), size);
  if (argc != 4 || ec != std::errc() || end != sizeText.data() + sizeText.size() || size < 1 || size > 4096) {
    std::fprintf(stderr, "usage: render_icon IN.svg SIZE OUT.png (SIZE 1..4096 pixels)\n");
    return 2;
  }
  SDL_RWops* in = SDL_RWFromFile(argv[1], "rb");
  if (!in) {
    std::fprintf(stderr, "render_icon: %s: cannot be read (%s)\n", argv[1], SDL_GetError());
    return 2;
  }
  SDL_Surface* picture = IMG_LoadSizedSVG_RW(in, size, size);
  SDL_RWclose(in);
  if (!picture || picture->w != size || picture->h != size) {
    std::fprintf(stderr, "render_icon: %s: not a square SVG SDL2_image can draw (%s)\n", argv[1], IMG_GetError());
    if (picture) SDL_FreeSurface(picture);
    return 2;
  }
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(argv[3]).parent_path(), error);
  const int saved = IMG_SavePNG(picture, argv[3]);
  SDL_FreeSurface(picture);
  if (saved != 0) {
    std::fprintf(stderr, "render_icon: %s: cannot be written (%s)\n", argv[3], IMG_GetError());
    return 2;
  }
  return 0;
}
