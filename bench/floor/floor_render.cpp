// The floor of a drawn frame: plain SDL2, SDL2_image and SDL2_ttf showing the picture a frame of
// the game showed, as well as those libraries can. The draw list (bench/support/DrawList.h) says
// only what is seen: which picture, where, how large, turned how far, how tinted. How it is
// drawn is this program's own choice, the cheapest that shows the same:
//   - every picture is rasterised once at exactly the pixel size it is shown at (a sheet at the
//     size that makes the shown part exact), so no draw scales: unturned ones are plain blits;
//   - every text is rendered once at the font size that gives its shown height;
//   - untextured triangles (the turning rays behind a centrepiece, a glow) are drawn once into
//     one picture, turned back to their rest angle, and each frame that picture is copied
//     turned by the batch's angle (read from its first triangle), since the rays turn;
//   - with --window the frame goes to a window of the list's pixel size drawn by SDL's software
//     renderer and is presented through the window's surface, as the game's software window
//     is; otherwise to a surface. In the window every picture is composited by pixman (as the
//     game's window does) straight into the window's surface, with its tint (fixed in a
//     list) multiplied in once beforehand, so each draw is one plain "over": unturned ones by
//     pixman's SIMD blits, turned ones sampled bilinearly (the rays' picture nearest).
// Nothing of the game's own calls is replayed: no texture at the game's sizes, no scaled draw,
// no per-frame triangles. Prints "median_ms p99_ms" of FRAMES frames; FLOOR_PICTURE=FILE keeps
// the last frame as a PNG.
//
//   floor_render DRAWLIST [FRAMES] [--window]

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <pixman.h>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }
int Round(float v) { return static_cast<int>(std::lround(v)); }

struct Source {
  bool text = false;
  int size = 0;
  bool bold = false;
  int w = 0, h = 0;  // a picture's size in the game, for textured triangles
  std::string what;
};

// One thing the frame shows, ready to draw.
struct Item {
  enum Kind { Picture, Geometry, Rect, Clip, NoClip } kind = Picture;
  SDL_Texture* texture = nullptr;
  SDL_Rect src{}, dst{};
  double angle = 0.0;
  SDL_Point pivot{};
  SDL_Color tint{255, 255, 255, 255};
  std::vector<SDL_Vertex> vertices;  // textured triangles, drawn as they are
  bool additive = false;
  bool nearest = false;               // the rays' picture
  pixman_image_t* tinted = nullptr;   // in the window: the picture premultiplied, tint multiplied in
  SDL_Rect box{};                     // the pixels a composited picture covers
};

// The picture's pixels (ARGB) premultiplied with the tint multiplied in, as pixman's picture.
pixman_image_t* TintedPicture(SDL_Surface* pixels, SDL_Color tint) {
  const int w = pixels->w, h = pixels->h;
  pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
  if (image) {
    auto* out = reinterpret_cast<Uint8*>(pixman_image_get_data(image));
    const int stride = pixman_image_get_stride(image);
    const Uint32 kr = tint.r, kg = tint.g, kb = tint.b, ka = tint.a;
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<Uint8*>(pixels->pixels) + y * pixels->pitch);
      auto* to = reinterpret_cast<Uint32*>(out + y * stride);
      for (int x = 0; x < w; ++x) {
        const Uint32 p = row[x];
        const Uint32 a = ((p >> 24) * ka + 127) / 255;
        auto c = [a](Uint32 v, Uint32 k) { return (((v * k + 127) / 255) * a + 127) / 255; };
        to[x] = (a << 24) | (c((p >> 16) & 255, kr) << 16) | (c((p >> 8) & 255, kg) << 8) | c(p & 255, kb);
      }
    }
  }
  return image;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: floor_render DRAWLIST [FRAMES] [--window]\n");
    return 2;
  }
  const int frames = argc > 2 ? std::atoi(argv[2]) : 200;
  const bool windowed = argc > 3 && std::strcmp(argv[3], "--window") == 0;
  std::ifstream in(argv[1]);
  if (!in) {
    std::fprintf(stderr, "floor_render: cannot read %s\n", argv[1]);
    return 2;
  }
  if (SDL_Init(windowed ? SDL_INIT_VIDEO : 0) != 0 || TTF_Init() != 0) return 1;

  // The list, read whole first: the pixel size comes first, the sources before their calls.
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line) && line != "end";) lines.push_back(line);
  int pw = 0, ph = 0;
  float lw = 0, lh = 0;
  for (const std::string& line : lines)
    if (std::sscanf(line.c_str(), "size %d %d %f %f", &pw, &ph, &lw, &lh) == 4) break;
  if (pw <= 0 || ph <= 0 || lw <= 0 || lh <= 0) {
    std::fprintf(stderr, "floor_render: %s holds no frame\n", argv[1]);
    return 2;
  }
  // The layout letterboxed into the pixels as the game places it.
  const float scale = std::min(static_cast<float>(pw) / lw, static_cast<float>(ph) / lh);
  const float ox = std::floor((static_cast<float>(pw) - std::floor(lw * scale)) * 0.5f);
  const float oy = std::floor((static_cast<float>(ph) - std::floor(lh * scale)) * 0.5f);
  auto X = [&](float x) { return ox + x * scale; };
  auto Y = [&](float y) { return oy + y * scale; };

  SDL_Window* window = nullptr;
  SDL_Surface* target = nullptr;
  SDL_Renderer* renderer = nullptr;
  if (windowed) {
    // Frames go to the display through the window's own surface (MIT-SHM), as the game's do.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window = SDL_CreateWindow("floor", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, pw, ph, 0);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  } else {
    target = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (target) renderer = SDL_CreateSoftwareRenderer(target);
  }
  if (!renderer) {
    std::fprintf(stderr, "floor_render: no software renderer (%s)\n", SDL_GetError());
    return 1;
  }

  std::string boldFont, regularFont;
  SDL_Color clear{0, 0, 0, 255};
  std::map<int, Source> sources;
  std::map<std::tuple<int, int, int>, SDL_Texture*> rasters;  // (source, width, height)
  std::map<SDL_Texture*, SDL_Surface*> pixelsOf;               // each picture's pixels, in ARGB
  std::map<std::pair<std::string, int>, TTF_Font*> fonts;
  auto font = [&](bool bold, int size) {
    TTF_Font*& f = fonts[{bold ? boldFont : regularFont, size}];
    if (!f) f = TTF_OpenFont((bold ? boldFont : regularFont).c_str(), size);
    return f;
  };
  auto textOf = [](const Source& s) {
    std::string text = s.what;
    if (const auto nl = text.find("\\n"); nl != std::string::npos) text = text.substr(0, nl);
    return text;
  };
  // A picture made at exactly w x h pixels.
  auto raster = [&](int id, int w, int h) -> SDL_Texture* {
    w = std::max(1, w);
    h = std::max(1, h);
    SDL_Texture*& t = rasters[{id, w, h}];
    if (t) return t;
    const Source& s = sources[id];
    SDL_Surface* surface = nullptr;
    if (s.text) {
      // The font size whose line is h pixels high.
      TTF_Font* f = font(s.bold, s.size);
      const int native = f ? TTF_FontHeight(f) : 0;
      if (native > 0) f = font(s.bold, std::max(1, Round(static_cast<float>(s.size) * h / native)));
      const std::string text = textOf(s);
      if (f && !text.empty()) surface = TTF_RenderUTF8_Blended(f, text.c_str(), SDL_Color{255, 255, 255, 255});
    } else if (SDL_RWops* rw = SDL_RWFromFile(s.what.c_str(), "rb")) {
      surface = IMG_LoadSizedSVG_RW(rw, w, h);
      SDL_RWclose(rw);
    }
    if (!surface) return nullptr;
    t = SDL_CreateTextureFromSurface(renderer, surface);
    if (t) pixelsOf[t] = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    // Pictures and texts are sampled smoothly, so a turned one keeps its edges as the game's
    // does; the soft rays below are sampled nearest, which shows the same light.
    if (t) SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
  };

  std::vector<Item> items;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    std::istringstream s(lines[i]);
    std::string kind;
    s >> kind;
    if (kind == "font") {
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
      sources[id] = src;
    } else if (kind == "text") {
      Source src;
      int id, bold;
      src.text = true;
      s >> id >> src.size >> bold;
      src.bold = bold != 0;
      s.get();
      std::getline(s, src.what);
      sources[id] = src;
    } else if (kind == "tex") {
      int id, additive;
      float sx, sy, sw, sh, dx, dy, dw, dh, angle, px, py, r, g, b, a;
      s >> id >> sx >> sy >> sw >> sh >> dx >> dy >> dw >> dh >> angle >> px >> py >> r >> g >> b >> a >> additive;
      Item item;
      // The shown rectangle in whole pixels; the picture made so its shown part is exactly that.
      item.dst = {Round(X(dx)), Round(Y(dy)), std::max(1, Round(dw * scale)), std::max(1, Round(dh * scale))};
      const float fw = std::max(1e-4f, std::fabs(sw)), fh = std::max(1e-4f, std::fabs(sh));
      const int w = Round(static_cast<float>(item.dst.w) / fw), h = Round(static_cast<float>(item.dst.h) / fh);
      item.texture = raster(id, w, h);
      if (!item.texture) continue;
      int tw = 0, th = 0;
      SDL_QueryTexture(item.texture, nullptr, nullptr, &tw, &th);
      if (sources[id].text) {
        item.dst.w = tw;  // a text is shown at its own rendered size
        item.dst.h = th;
      }
      item.src = {Round(std::min(sx, sx + sw) * static_cast<float>(tw)), Round(std::min(sy, sy + sh) * static_cast<float>(th)),
                  item.dst.w, item.dst.h};
      item.angle = angle;
      item.pivot = {Round(px * scale), Round(py * scale)};
      item.tint = {Byte(r), Byte(g), Byte(b), Byte(a)};
      item.additive = additive != 0;
      SDL_SetTextureBlendMode(item.texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      items.push_back(item);
    } else if (kind == "tri") {
      int id, additive;
      std::size_t n;
      s >> id >> n >> additive;
      std::vector<SDL_Vertex> v;
      for (std::size_t k = 0; k < n && i + 1 < lines.size(); ++k) {
        std::istringstream p(lines[++i]);
        float x, y, r, g, b, a, u, w;
        p >> x >> y >> r >> g >> b >> a >> u >> w;
        v.push_back({{X(x), Y(y)}, {Byte(r), Byte(g), Byte(b), Byte(a)}, {u, w}});
      }
      if (v.size() < 3) continue;
      Item item;
      if (id >= 0) {
        // Textured triangles are what they are: drawn as given, from a raster at the shown scale.
        item.kind = Item::Geometry;
        item.texture = raster(id, sources[id].w, sources[id].h);
        item.vertices = std::move(v);
        items.push_back(std::move(item));
        continue;
      }
      // Untextured: one picture of the whole batch at its rest angle, turned each frame. The
      // batch's angle is that of its first triangle's far edge seen from its first vertex.
      const SDL_FPoint centre = v[0].position;
      const float ax = (v[1].position.x + v[2].position.x) * 0.5f - centre.x;
      const float ay = (v[1].position.y + v[2].position.y) * 0.5f - centre.y;
      const float turn = std::atan2(ay, ax);
      const float c = std::cos(-turn), sn = std::sin(-turn);
      float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
      for (SDL_Vertex& p : v) {
        const float rx = p.position.x - centre.x, ry = p.position.y - centre.y;
        p.position = {centre.x + rx * c - ry * sn, centre.y + rx * sn + ry * c};
        x0 = std::min(x0, p.position.x);
        y0 = std::min(y0, p.position.y);
        x1 = std::max(x1, p.position.x);
        y1 = std::max(y1, p.position.y);
      }
      const int bx = static_cast<int>(std::floor(x0)), by = static_cast<int>(std::floor(y0));
      const int bw = static_cast<int>(std::ceil(x1)) - bx, bh = static_cast<int>(std::ceil(y1)) - by;
      for (SDL_Vertex& p : v) p.position = {p.position.x - static_cast<float>(bx), p.position.y - static_cast<float>(by)};
      SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, bw), std::max(1, bh), 32,
                                                            SDL_PIXELFORMAT_ARGB8888);
      SDL_Renderer* painter = picture ? SDL_CreateSoftwareRenderer(picture) : nullptr;
      if (!painter) continue;
      SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
      SDL_RenderClear(painter);
      SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
      SDL_RenderGeometry(painter, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
      SDL_RenderFlush(painter);
      SDL_DestroyRenderer(painter);
      // Blending onto a clear picture leaves colours multiplied by their alpha; the picture is
      // blended again when drawn, so its colours go back to what was asked.
      for (int y = 0; y < picture->h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
        for (int x = 0; x < picture->w; ++x) {
          const Uint32 p = row[x], a = p >> 24;
          if (a == 0) continue;
          auto up = [a](Uint32 ch) { return std::min<Uint32>(255, (ch * 255 + a / 2) / a); };
          row[x] = (a << 24) | (up((p >> 16) & 255) << 16) | (up((p >> 8) & 255) << 8) | up(p & 255);
        }
      }
      item.texture = SDL_CreateTextureFromSurface(renderer, picture);
      if (item.texture) pixelsOf[item.texture] = picture;
      else SDL_FreeSurface(picture);
      if (!item.texture) continue;
      SDL_SetTextureScaleMode(item.texture, SDL_ScaleModeNearest);
      SDL_SetTextureBlendMode(item.texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      item.src = {0, 0, bw, bh};
      item.dst = {bx, by, bw, bh};
      item.angle = turn * 180.0 / M_PI;
      item.pivot = {Round(centre.x) - bx, Round(centre.y) - by};
      item.additive = additive != 0;
      item.nearest = true;
      items.push_back(item);
    } else if (kind == "rect") {
      float x, y, w, h, r, g, b, a;
      s >> x >> y >> w >> h >> r >> g >> b >> a;
      Item item;
      item.kind = Item::Rect;
      item.dst = {Round(X(x)), Round(Y(y)), Round(w * scale), Round(h * scale)};
      item.tint = {Byte(r), Byte(g), Byte(b), Byte(a)};
      items.push_back(item);
    } else if (kind == "clip") {
      Item item;
      float x, y, w, h;
      if (s >> x >> y >> w >> h) {
        item.kind = Item::Clip;
        const int cx = static_cast<int>(std::floor(X(x))), cy = static_cast<int>(std::floor(Y(y)));
        item.dst = {cx, cy, static_cast<int>(std::ceil(X(x + w))) - cx, static_cast<int>(std::ceil(Y(y + h))) - cy};
      } else {
        item.kind = Item::NoClip;
      }
      items.push_back(item);
    }
  }

  // In the window: each picture as pixman's, placed where it is shown (its transform maps the
  // window's pixels back to the picture's), and the box of pixels it covers.
  pixman_image_t* composited = nullptr;
  SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
  if (surface && surface->format->BytesPerPixel == 4 && surface->pitch % 4 == 0)
    composited = pixman_image_create_bits(surface->format->Amask ? PIXMAN_a8r8g8b8 : PIXMAN_x8r8g8b8, surface->w,
                                      surface->h, static_cast<uint32_t*>(surface->pixels), surface->pitch);
  if (composited) {
    for (Item& item : items) {
      if (item.kind != Item::Picture) continue;
      if (SDL_Surface* pixels = pixelsOf[item.texture]) item.tinted = TintedPicture(pixels, item.tint);
      if (!item.tinted) continue;
      const double turn = item.angle * M_PI / 180.0, c = std::cos(turn), sn = std::sin(turn);
      const double tx = item.dst.x + item.pivot.x, ty = item.dst.y + item.pivot.y;
      const double px = item.pivot.x, py = item.pivot.y;
      double x0 = 1e30, y0 = 1e30, x1 = -1e30, y1 = -1e30;
      for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, std::pair{double(item.dst.w), 0.0},
                                   std::pair{0.0, double(item.dst.h)}, std::pair{double(item.dst.w), double(item.dst.h)}}) {
        const double qx = tx + c * (lx - px) - sn * (ly - py), qy = ty + sn * (lx - px) + c * (ly - py);
        x0 = std::min(x0, qx), y0 = std::min(y0, qy), x1 = std::max(x1, qx), y1 = std::max(y1, qy);
      }
      item.box = {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), 0, 0};
      item.box.w = static_cast<int>(std::ceil(x1)) - item.box.x;
      item.box.h = static_cast<int>(std::ceil(y1)) - item.box.y;
      if (item.angle != 0.0) {
        // The window's pixel p -> the picture's texel: src + R^-1 (p - T) + pivot.
        pixman_f_transform f{};
        f.m[0][0] = c, f.m[0][1] = sn, f.m[0][2] = item.src.x + px - c * tx - sn * ty;
        f.m[1][0] = -sn, f.m[1][1] = c, f.m[1][2] = item.src.y + py + sn * tx - c * ty;
        f.m[2][2] = 1.0;
        pixman_transform t;
        pixman_transform_from_pixman_f_transform(&t, &f);
        pixman_image_set_transform(item.tinted, &t);
        pixman_image_set_filter(item.tinted, item.nearest ? PIXMAN_FILTER_NEAREST : PIXMAN_FILTER_BILINEAR, nullptr, 0);
      }
    }
  }

  // An opaque picture over the whole window first (the backdrop) replaces every pixel: it is
  // copied, and the clear under it is left out.
  bool coveredFirst = false;
  if (!items.empty() && items[0].tinted && items[0].angle == 0.0 && !items[0].additive && items[0].box.x <= 0 &&
      items[0].box.y <= 0 && items[0].box.x + items[0].box.w >= pw && items[0].box.y + items[0].box.h >= ph) {
    pixman_image_t* p = items[0].tinted;
    const auto* bits = reinterpret_cast<const Uint8*>(pixman_image_get_data(p));
    const int stride = pixman_image_get_stride(p);
    coveredFirst = true;
    for (int y = 0; y < pixman_image_get_height(p) && coveredFirst; ++y)
      for (int x = 0; x < pixman_image_get_width(p) && coveredFirst; ++x)
        coveredFirst = (reinterpret_cast<const Uint32*>(bits + y * stride)[x] >> 24) == 255;
  }

  std::vector<double> times;
  SDL_Rect clip{0, 0, pw, ph};
  for (int f = 0; f < frames + 10; ++f) {
    const auto start = std::chrono::steady_clock::now();
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, clear.r, clear.g, clear.b, clear.a);
    if (!coveredFirst) SDL_RenderClear(renderer);
    for (const Item& item : items) {
      switch (item.kind) {
        case Item::Rect:
          SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
          SDL_SetRenderDrawColor(renderer, item.tint.r, item.tint.g, item.tint.b, item.tint.a);
          SDL_RenderFillRect(renderer, &item.dst);
          break;
        case Item::Clip:
          SDL_RenderSetClipRect(renderer, &item.dst);
          clip = item.dst;
          break;
        case Item::NoClip:
          SDL_RenderSetClipRect(renderer, nullptr);
          clip = {0, 0, pw, ph};
          break;
        case Item::Geometry:
          SDL_RenderGeometry(renderer, item.texture, item.vertices.data(), static_cast<int>(item.vertices.size()),
                             nullptr, 0);
          break;
        case Item::Picture:
          if (item.tinted) {
            SDL_Rect box = item.box;
            const SDL_Rect whole{0, 0, surface->w, surface->h};
            if (!SDL_IntersectRect(&box, &clip, &box) || !SDL_IntersectRect(&box, &whole, &box)) break;
            SDL_RenderFlush(renderer);  // what SDL queued (the clear, rectangles) lands first
            const int sx = item.angle != 0.0 ? box.x : box.x - item.dst.x + item.src.x;
            const int sy = item.angle != 0.0 ? box.y : box.y - item.dst.y + item.src.y;
            const pixman_op_t op = item.additive ? PIXMAN_OP_ADD
                                   : coveredFirst && &item == &items[0] ? PIXMAN_OP_SRC
                                                                        : PIXMAN_OP_OVER;
            // A large one in bands of rows on as many threads as the game uses (four): an empty
            // composite first brings the images up to date, so the bands only read them.
            const int bands = static_cast<int>(std::clamp<long long>(static_cast<long long>(box.w) * box.h >> 17, 1, 4));
            pixman_image_composite32(op, item.tinted, nullptr, composited, sx, sy, 0, 0, box.x, box.y, 0, 0);
#pragma omp parallel for num_threads(bands) schedule(static, 1) if (bands > 1)
            for (int band = 0; band < bands; ++band) {
              const int y0 = box.y + box.h * band / bands, y1 = box.y + box.h * (band + 1) / bands;
              pixman_image_composite32(op, item.tinted, nullptr, composited, sx, sy + (y0 - box.y), 0, 0, box.x, y0,
                                       box.w, y1 - y0);
            }
            break;
          }
          SDL_SetTextureColorMod(item.texture, item.tint.r, item.tint.g, item.tint.b);
          SDL_SetTextureAlphaMod(item.texture, item.tint.a);
          if (item.angle == 0.0)
            SDL_RenderCopy(renderer, item.texture, &item.src, &item.dst);
          else
            SDL_RenderCopyEx(renderer, item.texture, &item.src, &item.dst, item.angle, &item.pivot, SDL_FLIP_NONE);
          break;
      }
    }
    if (window)
      SDL_RenderPresent(renderer);
    else
      SDL_RenderFlush(renderer);
    const auto end = std::chrono::steady_clock::now();
    if (f >= 10) times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
  }
  // FLOOR_PICTURE=FILE keeps the last frame as a PNG, to look at beside the game's.
  if (const char* picture = std::getenv("FLOOR_PICTURE")) {
    SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (shot && SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0)
      IMG_SavePNG(shot, picture);
    if (shot) SDL_FreeSurface(shot);
  }
  std::sort(times.begin(), times.end());
  std::printf("%.4f %.4f\n", times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]);
  return 0;
}
