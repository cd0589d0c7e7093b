// The floor of a software-rendered frame: plain SDL2, SDL2_image and SDL2_ttf drawing a frame
// the game recorded (bench/support/DrawList.h) into a surface of the same size, each picture
// made once at its final pixel size and every call placed in physical pixels: the least work
// that shows the same picture. Prints "median_ms p99_ms" of FRAMES frames.
//
//   floor_render DRAWLIST [FRAMES]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One recorded draw, already in the target's pixels. Parsing fills it, a later pass turns src into
// texels, and the timed loop only reads it. Which fields count depends on kind: rectangles use dst
// and tint, while triangles carry position and colour in their vertices.
struct Call {
  enum Kind { Texture, Triangles, Rect } kind;
  // Stays -1 when no texture applies; the draw loop then finds no texture for it.
  int id = -1;
  SDL_Rect src{};
  SDL_FRect dst{};
  double angle = 0.0;
  // Measured from the top-left corner of dst, as SDL_RenderCopyExF expects.
  SDL_FPoint pivot{};
  SDL_Color tint{};
  bool additive = false;
  std::vector<SDL_Vertex> vertices;
};

// Clamps before scaling so the cast cannot wrap, and adds a half to round to nearest: 0.5 gives
// 127.5 + 0.5 = 128, and 1.7 gives 255.
Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor_render DRAWLIST [FRAMES]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "floor_render: cannot read %s\n", argv[1]);
    return 2;
  }
  // No subsystem is needed, since the renderer draws into a plain surface and no window is opened.
  SDL_Init(0);
  TTF_Init();
  int pw = 0, ph = 0;
  float lw = 0, lh = 0;
  std::string boldFont, regularFont;
  SDL_Color clear{0, 0, 0, 255};
  struct Source {
    bool text = false;
    int w = 0, h = 0, size = 0;
    bool bold = false;
    std::string what;
  };
  std::map<int, Source> sources;
  std::vector<Call> calls;
  std::string line;
  float scale = 1.0f;
  float ox = 0.0f, oy = 0.0f;
  // Captures scale and offsets by reference, so a "size" line has to come before the draws it
  // should place; earlier ones would be mapped with scale 1 and no offset.
  auto P = [&](float x, float y) { return SDL_FPoint{ox + x * scale, oy + y * scale}; };
  while (std::getline(in, line)) {
    std::istringstream s(line);
    std::string kind;
    s >> kind;
    if (kind == "size") {
      s >> pw >> ph >> lw >> lh;
      // The smaller ratio keeps the whole logical area visible and the offsets centre it. For 600
      // x 960 pixels and 1080 x 1920 units, scale is 0.5 and ox is (600 - 540) / 2 = 30.
      scale = std::min(static_cast<float>(pw) / lw, static_cast<float>(ph) / lh);
      ox = (static_cast<float>(pw) - lw * scale) * 0.5f;
      oy = (static_cast<float>(ph) - lh * scale) * 0.5f;
    } else if (kind == "font") {
      s >> boldFont >> regularFont;
    } else if (kind == "clear") {
      float r, g, b, a;
      s >> r >> g >> b >> a;
      clear = {Byte(r), Byte(g), Byte(b), Byte(a)};
    } else if (kind == "svg") {
      Source src;
      int id;
      s >> id >> src.w >> src.h >> std::ws;
      std::getline(s, src.what);
      // A repeated id replaces the earlier source for every call, because textures are made only
      // after the whole list is read.
      sources[id] = src;
    } else if (kind == "text") {
      Source src;
      int id, bold;
      src.text = true;
      s >> id >> src.size >> bold;
      src.bold = bold != 0;
      // Drops just the one separator, so leading spaces that belong to the text survive.
      s.get();
      std::getline(s, src.what);
      sources[id] = src;
    } else if (kind == "tex") {
      Call c{Call::Texture};
      float sx, sy, sw, sh, dx, dy, dw, dh, angle, px, py, r, g, b, a;
      int additive;
      s >> c.id >> sx >> sy >> sw >> sh >> dx >> dy >> dw >> dh >> angle >> px >> py >> r >> g >> b >> a >> additive;
      // SDL_Rect holds integers, so fractions are kept in ten-thousandths: 0.25 becomes 2500.
      c.src = {static_cast<int>(sx * 1e4f), static_cast<int>(sy * 1e4f), static_cast<int>(sw * 1e4f),
               static_cast<int>(sh * 1e4f)};  // fractions, resolved once the texture's size is known
      // Only positions take the centring offset; sizes and the pivot are lengths and are just
      // scaled.
      const SDL_FPoint at = P(dx, dy);
      c.dst = {at.x, at.y, dw * scale, dh * scale};
      c.angle = angle;
      c.pivot = {px * scale, py * scale};
      c.tint = {Byte(r), Byte(g), Byte(b), Byte(a)};
      c.additive = additive != 0;
      calls.push_back(c);
    } else if (kind == "tri") {
      Call c{Call::Triangles};
      std::size_t n;
      int additive;
      s >> c.id >> n >> additive;
      c.additive = additive != 0;
      // The count is tested before reading, so the line after the last vertex is left for the
      // outer loop.
      for (std::size_t i = 0; i < n && std::getline(in, line); ++i) {
        std::istringstream v(line);
        float x, y, r, g, b, a, u, w;
        v >> x >> y >> r >> g >> b >> a >> u >> w;
        c.vertices.push_back({P(x, y), {Byte(r), Byte(g), Byte(b), Byte(a)}, {u, w}});
      }
      calls.push_back(c);
    } else if (kind == "rect") {
      Call c{Call::Rect};
      float x, y, w, h, r, g, b, a;
      s >> x >> y >> w >> h >> r >> g >> b >> a;
      const SDL_FPoint at = P(x, y);
      c.dst = {at.x, at.y, w * scale, h * scale};
      c.tint = {Byte(r), Byte(g), Byte(b), Byte(a)};
      calls.push_back(c);
    } else if (kind == "end") {
      break;
    }
  }
  if (pw <= 0 || ph <= 0) {
    std::fprintf(stderr, "floor_render: %s holds no frame\n", argv[1]);
    return 2;
  }

  SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
  std::map<int, SDL_Texture*> textures;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  for (auto& [id, src] : sources) {
    SDL_Surface* surface = nullptr;
    if (src.text) {
      const std::string& file = src.bold ? boldFont : regularFont;
      // A reference into the cache, so texts of the same file and size share one opened font.
      TTF_Font*& font = fonts[{file, src.size}];
      if (!font) font = TTF_OpenFont(file.c_str(), src.size);
      std::string text = src.what;
      // Looks for a backslash followed by an n, two characters, and keeps only what precedes them.
      if (const auto nl = text.find("\\n"); nl != std::string::npos) text = text.substr(0, nl);
      // Rendered white so that the colour modulation at draw time yields exactly the tint.
      if (font && !text.empty()) surface = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
    } else if (SDL_RWops* rw = SDL_RWFromFile(src.what.c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, src.w, src.h);
      SDL_RWclose(rw);
    }
    // An id without a surface gets no texture: its picture calls are skipped and its triangles are
    // drawn with vertex colours alone.
    if (!surface) continue;
    textures[id] = SDL_CreateTextureFromSurface(renderer, surface);
    SDL_SetTextureScaleMode(textures[id], SDL_ScaleModeLinear);
    SDL_FreeSurface(surface);
  }
  for (Call& c : calls) {
    // Triangles need no conversion, as SDL_RenderGeometry takes texture coordinates as fractions.
    if (c.kind != Call::Texture || !textures.count(c.id)) continue;
    int w, h;
    SDL_QueryTexture(textures[c.id], nullptr, nullptr, &w, &h);
    // Multiplies before dividing to keep precision: 2500 on a 200-pixel-wide texture gives 50. The
    // minimum of 1 keeps a thin slice from rounding away to an empty source.
    c.src = {c.src.x * w / 10000, c.src.y * h / 10000, std::max(1, c.src.w * w / 10000),
             std::max(1, c.src.h * h / 10000)};
  }

  std::vector<double> times;
  // The first ten frames warm up and are not recorded.
  for (int f = 0; f < frames + 10; ++f) {
    const auto start = std::chrono::steady_clock::now();
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(renderer);
    for (const Call& c : calls) {
      if (c.kind == Call::Rect) {
        // Set on each rectangle because an untextured additive triangle call may have changed the
        // renderer's blend mode.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, c.tint.r, c.tint.g, c.tint.b, c.tint.a);
        SDL_RenderFillRectF(renderer, &c.dst);
        continue;
      }
      SDL_Texture* t = c.id >= 0 && textures.count(c.id) ? textures[c.id] : nullptr;
      const SDL_BlendMode blend = c.additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
      if (c.kind == Call::Texture) {
        if (!t) continue;
        // Modulation and blend mode stay on the texture, and several calls may share one, so they
        // are set again before each copy.
        SDL_SetTextureColorMod(t, c.tint.r, c.tint.g, c.tint.b);
        SDL_SetTextureAlphaMod(t, c.tint.a);
        SDL_SetTextureBlendMode(t, blend);
        SDL_RenderCopyExF(renderer, t, &c.src, &c.dst, c.angle, &c.pivot, SDL_FLIP_NONE);
      } else {
        // SDL takes the blend mode from the texture when there is one, otherwise from the
        // renderer's draw state.
        if (t)
          SDL_SetTextureBlendMode(t, blend);
        else
          SDL_SetRenderDrawBlendMode(renderer, blend);
        SDL_RenderGeometry(renderer, t, c.vertices.data(), static_cast<int>(c.vertices.size()), nullptr, 0);
      }
    }
    // SDL may queue draws, so the flush has to happen before the clock is read, or rasterising
    // could fall outside the measured time.
    SDL_RenderFlush(renderer);
    const auto end = std::chrono::steady_clock::now();
    if (f >= 10) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  std::sort(times.begin(), times.end());
  // Both are read by index from the sorted times: with 200 frames, the median is element 100 and
  // p99 is element 198.
  std::printf("%.4f %.4f\n", times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]);
  return 0;
}
