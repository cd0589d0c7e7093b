// The floor of the game's memory: plain SDL2, SDL2_image, SDL2_ttf and SDL2_mixer holding the
// game's content and nothing else: every picture of the art rasterised at the size a 540 x 960
// window draws it, the font open with a line of text drawn, and every sound's PCM loaded as a
// mixer chunk on an open (dummy) device. Prints its resident set in kB while it holds them all.
// Run with SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy beside the game's own long run.
//
//   floor_memory ART_LIST FONT PCM_FOLDER
//
// ART_LIST has one picture a line, "FILE WIDTH HEIGHT"; PCM_FOLDER holds one NAME.raw a sound,
// 44100 Hz interleaved 16-bit stereo.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: floor_memory ART_LIST FONT PCM_FOLDER\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) return 1;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return 1;

  std::vector<SDL_Surface*> pictures;
  std::ifstream list(argv[1]);
  std::string file;
  int w = 0, h = 0;
  while (list >> file >> w >> h) {
    SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) return 1;
    pictures.push_back(surface);
  }

  TTF_Font* font = TTF_OpenFont(argv[2], 64);
  if (!font) return 1;
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Stage 12", SDL_Color{255, 255, 255, 255});
  if (!text) return 1;

  std::vector<std::vector<Uint8>> pcm;
  std::vector<Mix_Chunk*> chunks;
  DIR* folder = opendir(argv[3]);
  if (!folder) return 1;
  while (dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.size() < 5 || name.compare(name.size() - 4, 4, ".raw") != 0) continue;
    std::ifstream in(std::string(argv[3]) + "/" + name, std::ios::binary);
    pcm.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    Mix_Chunk* chunk = Mix_QuickLoad_RAW(pcm.back().data(), static_cast<Uint32>(pcm.back().size()));
    if (!chunk) return 1;
    chunks.push_back(chunk);
  }
  closedir(folder);

  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  std::printf("%ld\n", resident * (sysconf(_SC_PAGESIZE) / 1024));

  for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  for (SDL_Surface* surface : pictures) SDL_FreeSurface(surface);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
