// The floor of the game's memory: plain SDL2, SDL2_image, SDL2_ttf, SDL2_mixer and nlohmann/json
// holding what the game's run holds to play, and nothing else, each kept as cheaply as those
// libraries allow:
//   - SDL's video (dummy) and audio started, the mixer open on a (dummy) device and playing;
//   - every settings file of the game parsed and kept as JSON;
//   - the font open at the game's text size with a line of text drawn;
//   - every sound effect's PCM loaded as a mixer chunk; the music streamed from an Ogg Vorbis
//     file with Mix_LoadMUS and playing (a program does not hold minutes of music as PCM);
//   - with --pictures, every picture of the art rasterised at the size it is drawn (for a
//     drawn run), kept as surfaces; with --window too, a window of the game's size (540 x 960)
//     with SDL's accelerated renderer holds them as its textures instead, the surfaces freed,
//     and presents them once.
// It is honest because the game's run must hold each of these to play and show what it does;
// what the game holds beyond them (its objects, caches, copies) is the difference measured.
// Prints its resident set in kB once it holds them all and the music has played a while.
// Run with SDL_VIDEODRIVER=dummy and SDL_AUDIODRIVER=dummy beside the game's own long run.
//
//   floor_memory SETTINGS_DIR FONT PCM_FOLDER MUSIC.ogg [--pictures ART_LIST [--window]]
//
// ART_LIST has one picture a line, "FILE WIDTH HEIGHT"; PCM_FOLDER holds one NAME.raw a sound
// effect, 44100 Hz interleaved 16-bit stereo.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: floor_memory SETTINGS_DIR FONT PCM_FOLDER MUSIC.ogg [--pictures ART_LIST [--window]]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_AUDIO) != 0 || TTF_Init() != 0) return 1;
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return 1;
  Mix_Init(MIX_INIT_OGG);

  std::vector<nlohmann::json> settings;
  if (DIR* folder = opendir(argv[1])) {
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name.size() < 6 || name.compare(name.size() - 5, 5, ".json") != 0) continue;
      std::ifstream in(std::string(argv[1]) + "/" + name);
      settings.push_back(nlohmann::json::parse(in, nullptr, false));
    }
    closedir(folder);
  }

  std::vector<SDL_Surface*> pictures;
  if (argc > 6 && std::strcmp(argv[5], "--pictures") == 0) {
    std::ifstream list(argv[6]);
    std::string file;
    int w = 0, h = 0;
    while (list >> file >> w >> h) {
      SDL_RWops* rw = SDL_RWFromFile(file.c_str(), "rb");
      SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (!surface) return 1;
      pictures.push_back(surface);
    }
  }

  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::vector<SDL_Texture*> textures;
  if (argc > 7 && std::strcmp(argv[7], "--window") == 0) {
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 540, 960, 0);
    renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!renderer) return 1;
    for (SDL_Surface*& surface : pictures) {
      SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
      if (!texture) return 1;
      textures.push_back(texture);
      SDL_FreeSurface(surface);
      SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    }
    pictures.clear();
    SDL_RenderPresent(renderer);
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

  Mix_Music* music = Mix_LoadMUS(argv[4]);
  if (!music || Mix_PlayMusic(music, -1) != 0) {
    std::fprintf(stderr, "floor_memory: %s: %s\n", argv[4], Mix_GetError());
    return 1;
  }
  SDL_Delay(500);  // the mixer has decoded and played a while, as it has in the game's run

  long pages = 0, resident = 0;
  std::ifstream statm("/proc/self/statm");
  statm >> pages >> resident;
  std::printf("%ld\n", resident * (sysconf(_SC_PAGESIZE) / 1024));

  Mix_HaltMusic();
  Mix_FreeMusic(music);
  for (Mix_Chunk* chunk : chunks) Mix_FreeChunk(chunk);
  Mix_CloseAudio();
  SDL_FreeSurface(text);
  TTF_CloseFont(font);
  for (SDL_Surface* surface : pictures) SDL_FreeSurface(surface);
  for (SDL_Texture* texture : textures) SDL_DestroyTexture(texture);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  TTF_Quit();
  SDL_Quit();
  return 0;
}
