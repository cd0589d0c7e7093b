// DEPENDENCIES: SDL2 (SDL_Renderer, any backend incl. the software one; its software renderer also fills shape
// pictures), SDL2_image for SVG and PNG, SDL2_ttf + fontconfig for text, pixman (desktop) to composite pictures on a
// software renderer. LIMITATIONS: no render-to-texture, no shaders; blend modes alpha and additive only; text is one
// font, left-aligned.

#include "platform/render/sdl/SdlRenderDevice.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextCache.h"

#if ZUZOD_PIXMAN
#include <pixman.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace engine {

struct SdlRenderDevice::SdlTexture final : Texture {
  enum class Source : std::uint8_t { Svg, Text, Shape };

  int width() const override { return w; }
  int height() const override { return h; }

  Source source = Source::Svg;
  std::string path;  // Svg: the file; Text: the text
  float scale = 1.0f;
  int pixelSize = 0;
  bool bold = false;
  int w = 0;
  int h = 0;
  SDL_Texture* sdl = nullptr;
  SvgRasterizer::Ticket pending;  // Svg: its first drawing, asked of the worker
  std::vector<SDL_Vertex> shape;  // Shape: its triangles, in the picture's pixels
  std::uint64_t lastUsed = 0;
  bool failed = false;  // remaking it failed once; not retried every frame
#if ZUZOD_PIXMAN
  // While compositing: the picture premultiplied, or for a text (always white) its coverage
  // alone, which is the mask its tint is drawn through.
  pixman_image_t* pix = nullptr;
  bool opaque = false;  // every pixel of the picture is opaque: an unturned copy replaces
  // The picture multiplied by the last coloured tint it was drawn with (a tint rarely changes
  // its colour, only its alpha): one pass of pixman's fast paths instead of two general ones.
  pixman_image_t* tinted = nullptr;
  std::uint32_t tintedColour = 0;
#endif
};

// The target and the one-pixel pictures that carry a draw's tint, for compositing with pixman.
struct SdlRenderDevice::Compositor {
#if ZUZOD_PIXMAN
  SDL_Surface* surface = nullptr;  // the surface `target` wraps, as it was then
  void* pixels = nullptr;
  int w = 0, h = 0, pitch = 0;
  pixman_image_t* target = nullptr;
  std::uint32_t alphaPixel = 0, solidPixel = 0;
  pixman_image_t* alpha = nullptr;  // the tint's alpha alone
  pixman_image_t* solid = nullptr;  // the tint premultiplied: the colour a text's coverage lets through

  Compositor() {
    auto one = [](std::uint32_t* pixel) {
      pixman_image_t* image = pixman_image_create_bits(PIXMAN_a8r8g8b8, 1, 1, pixel, 4);
      if (image) pixman_image_set_repeat(image, PIXMAN_REPEAT_NORMAL);
      return image;
    };
    alpha = one(&alphaPixel);
    solid = one(&solidPixel);
  }
  ~Compositor() {
    {
      std::lock_guard lock(mutex);
      stop = true;
    }
    wake.notify_all();
    for (std::thread& worker : workers) worker.join();
    for (pixman_image_t* image : {target, alpha, solid})
      if (image) pixman_image_unref(image);
  }
  Compositor(const Compositor&) = delete;
  Compositor& operator=(const Compositor&) = delete;
  bool ok() const { return alpha && solid; }

  // One composite. A large one (a backdrop, the rays turning behind a centrepiece) is cut into
  // bands of rows drawn at once on a few worker threads, the first on this one. pixman reads
  // the images from every band and each band writes rows of its own; the images are brought
  // up to date (pixman validates them at the start of a composite) by an empty composite here
  // first, so the bands only read them.
  struct Composite {
    pixman_op_t op;
    pixman_image_t* source;
    pixman_image_t* mask;
    int sx, sy, mx, my;
    SDL_Rect box;
  };
  static constexpr int kBandPixels = 1 << 17;  // smaller composites are not worth a band
  void Run(const Composite& c) {
    const long long area = static_cast<long long>(c.box.w) * c.box.h;
    if (area >= 2LL * kBandPixels && workers.empty() && !startedWorkers) StartWorkers();
    const int bands = std::min<long long>(static_cast<int>(workers.size()) + 1, area / kBandPixels);
    if (bands <= 1) {
      Band(c, 0, 1);
      return;
    }
    pixman_image_composite32(c.op, c.source, c.mask, target, c.sx, c.sy, c.mx, c.my, c.box.x, c.box.y, 0, 0);
    {
      std::lock_guard lock(mutex);
      job = c;
      jobBands = bands;
      pending = bands - 1;
      ++generation;
    }
    wake.notify_all();
    Band(c, 0, bands);
    std::unique_lock lock(mutex);
    done.wait(lock, [this] { return pending == 0; });
  }
  void Band(const Composite& c, int band, int bands) {
    const int y0 = c.box.y + c.box.h * band / bands, y1 = c.box.y + c.box.h * (band + 1) / bands;
    const int dy = y0 - c.box.y;
    pixman_image_composite32(c.op, c.source, c.mask, target, c.sx, c.sy + dy, c.mx, c.my + dy, c.box.x, y0, c.box.w,
                             y1 - y0);
  }
  void StartWorkers() {
    startedWorkers = true;
    const unsigned cores = std::thread::hardware_concurrency();
    const int count = cores > 1 ? static_cast<int>(std::min(3u, cores - 1)) : 0;
    for (int i = 0; i < count; ++i) workers.emplace_back([this, i] { Work(i + 1); });
  }
  void Work(int band) {
    std::uint64_t seen = 0;
    for (;;) {
      Composite c;
      int bands = 0;
      {
        std::unique_lock lock(mutex);
        wake.wait(lock, [&] { return stop || generation != seen; });
        if (stop) return;
        seen = generation;
        c = job;
        bands = jobBands;
      }
      if (band >= bands) continue;
      Band(c, band, bands);
      std::lock_guard lock(mutex);
      if (--pending == 0) done.notify_one();
    }
  }
  std::mutex mutex;
  std::condition_variable wake, done;
  std::vector<std::thread> workers;
  bool startedWorkers = false;
  bool stop = false;
  std::uint64_t generation = 0;
  Composite job{};
  int jobBands = 0;
  int pending = 0;

  // The surface as pixman's target; null for a pixel format it is not wrapped for.
  pixman_image_t* Target(SDL_Surface* s) {
    if (!s || !s->pixels) return nullptr;
    if (target && s == surface && s->pixels == pixels && s->w == w && s->h == h && s->pitch == pitch) return target;
    if (target) pixman_image_unref(target);
    target = nullptr;
    surface = s;
    pixels = s->pixels;
    w = s->w;
    h = s->h;
    pitch = s->pitch;
    pixman_format_code_t format;
    switch (s->format->format) {
      case SDL_PIXELFORMAT_ARGB8888: format = PIXMAN_a8r8g8b8; break;
      case SDL_PIXELFORMAT_RGB888: format = PIXMAN_x8r8g8b8; break;
      case SDL_PIXELFORMAT_ABGR8888: format = PIXMAN_a8b8g8r8; break;
      case SDL_PIXELFORMAT_BGR888: format = PIXMAN_x8b8g8r8; break;
      default: return nullptr;
    }
    if (pitch % 4 != 0) return nullptr;
    target = pixman_image_create_bits(format, w, h, static_cast<std::uint32_t*>(pixels), pitch);
    return target;
  }
#endif
};

namespace {

// Clamping comes first because a value above 1 would wrap in the byte: 1.2 gives 306, which would
// be stored as 50. In range it rounds, so 0.5 becomes 128.
Uint8 ToByte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// The triangles filled by SDL's software renderer into a clear surface. Blending onto clear
// pixels leaves each colour multiplied by its alpha; the picture is blended again when drawn,
// so its colours are divided back to what the vertices asked for.
SDL_Surface* FillShape(const std::vector<SDL_Vertex>& shape, int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) return nullptr;
  SDL_Renderer* painter = SDL_CreateSoftwareRenderer(surface);
  if (!painter) {
    SDL_FreeSurface(surface);
    return nullptr;
  }
  SDL_SetRenderDrawColor(painter, 0, 0, 0, 0);
  SDL_RenderClear(painter);
  SDL_SetRenderDrawBlendMode(painter, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(painter, nullptr, shape.data(), static_cast<int>(shape.size()), nullptr, 0);
  SDL_RenderFlush(painter);
  SDL_DestroyRenderer(painter);
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const Uint32 p = row[x], a = p >> 24;
      if (a == 0 || a == 255) continue;
      auto up = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (up((p >> 16) & 255) << 16) | (up((p >> 8) & 255) << 8) | up(p & 255);
    }
  }
  return surface;
}

#if ZUZOD_PIXMAN
// A copy of a premultiplied picture with each channel multiplied by the colour (0xRRGGBB).
pixman_image_t* TintedCopy(pixman_image_t* picture, std::uint32_t rgb) {
  const int w = pixman_image_get_width(picture), h = pixman_image_get_height(picture);
  pixman_image_t* copy = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
  if (!copy) return nullptr;
  const std::uint32_t r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  const int inStride = pixman_image_get_stride(picture), outStride = pixman_image_get_stride(copy);
  const auto* in = reinterpret_cast<const Uint8*>(pixman_image_get_data(picture));
  auto* out = reinterpret_cast<Uint8*>(pixman_image_get_data(copy));
  auto times = [](std::uint32_t c, std::uint32_t k) { return (c * k + 127) / 255; };
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(in + y * inStride);
    auto* to = reinterpret_cast<std::uint32_t*>(out + y * outStride);
    for (int x = 0; x < w; ++x) {
      const std::uint32_t p = row[x];
      to[x] = (p & 0xff000000u) | (times((p >> 16) & 255, r) << 16) | (times((p >> 8) & 255, g) << 8) | times(p & 255, b);
    }
  }
  return copy;
}

// The surface's pixels as pixman's picture: premultiplied ARGB, or for a text its alpha alone
// (the text is white; its tint is the colour drawn through it). Null when it cannot be made.
pixman_image_t* MakePicture(SDL_Surface* surface, bool coverage, bool& opaque) {
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return nullptr;
  const int w = argb->w, h = argb->h;
  pixman_image_t* image = pixman_image_create_bits(coverage ? PIXMAN_a8 : PIXMAN_a8r8g8b8, w, h, nullptr, 0);
  opaque = !coverage;
  if (image) {
    auto* bits = reinterpret_cast<Uint8*>(pixman_image_get_data(image));
    const int stride = pixman_image_get_stride(image);
    for (int y = 0; y < h; ++y) {
      const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) + y * argb->pitch);
      Uint8* out = bits + y * stride;
      if (coverage) {
        for (int x = 0; x < w; ++x) out[x] = static_cast<Uint8>(row[x] >> 24);
        continue;
      }
      for (int x = 0; x < w && opaque; ++x) opaque = (row[x] >> 24) == 255;
    }
    if (!coverage)
      SDL_PremultiplyAlpha(w, h, SDL_PIXELFORMAT_ARGB8888, argb->pixels, argb->pitch, SDL_PIXELFORMAT_ARGB8888, bits,
                           stride);
  }
  if (argb != surface) SDL_FreeSurface(argb);
  return image;
}
#endif

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Vec2 logicalSize)
    : SdlRenderDevice(renderer, nullptr, logicalSize) {}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, Vec2 logicalSize)
    : renderer_(renderer), surface_(surface), ownsRenderer_(surface != nullptr), logicalSize_(logicalSize) {
  FitToOutput();
  vertexScratch_.reserve(4096);
  texts_.reserve(512);
  // A window drawn by SDL's software renderer composites its pictures (see SetCompositing).
  SDL_RendererInfo info{};
  if (!surface && SDL_GetRendererInfo(renderer, &info) == 0 && info.name && std::string_view(info.name) == "software")
    SetCompositing(true);
}

bool SdlRenderDevice::SetCompositing(bool on) {
#if ZUZOD_PIXMAN
  SDL_RendererInfo info{};
  if (on && (SDL_GetRendererInfo(renderer_, &info) != 0 || !info.name || std::string_view(info.name) != "software"))
    on = false;
  if (on && !compositor_) {
    compositor_ = std::make_unique<Compositor>();
    if (!compositor_->ok()) {
      compositor_.reset();
      on = false;
    }
  }
  if (on != composite_) {
    composite_ = on;
    OnRenderReset(false);  // pictures are remade with (or without) their composited form
  }
#else
  (void)on;
#endif
  return composite_;
}

void SdlRenderDevice::FollowOutputShape() {
  followShape_ = true;
  fitted_ = false;
  FitToOutput();
}

void SdlRenderDevice::FitToOutput() {
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  if (w <= 0 || h <= 0) return;  // a minimised window keeps its last layout
  if (fitted_ && w == fittedW_ && h == fittedH_) return;
  fitted_ = true;
  fittedW_ = w;
  fittedH_ = h;
  const Vec2 output{static_cast<float>(w), static_cast<float>(h)};
  if (followShape_) logicalSize_ = LayoutScreenFor(output);
  if (logicalSize_.x <= 0.0f || logicalSize_.y <= 0.0f) return;
  // The largest picture of the layout's shape, centred: the whole output when the shapes agree,
  // with bars (cleared to the backdrop's colour) on a display beyond the shapes the art covers.
  ownScaling_ = true;
  scale_ = std::min(output.x / logicalSize_.x, output.y / logicalSize_.y);
  offset_ = {std::floor((output.x - std::floor(logicalSize_.x * scale_)) * 0.5f),
             std::floor((output.y - std::floor(logicalSize_.y * scale_)) * 0.5f)};
  picture_ = {static_cast<int>(offset_.x), static_cast<int>(offset_.y),
              static_cast<int>(std::ceil(logicalSize_.x * scale_)),
              static_cast<int>(std::ceil(logicalSize_.y * scale_))};
  // Nothing drawn strays into the bars: what reaches past the layout (a backdrop drawn for a
  // wider shape, pieces flying off) is cut at the picture's edge.
  const bool bars = picture_.x > 0 || picture_.y > 0 || picture_.w < w || picture_.h < h;
  clipToPicture_ = bars;
  SDL_RenderSetClipRect(renderer_, bars ? &picture_ : nullptr);
  clipped_ = bars;
  clip_ = picture_;
}

std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateSoftware(int pixelWidth, int pixelHeight, Vec2 logicalSize) {
  if (pixelWidth <= 0 || pixelHeight <= 0) {
    LogError("software renderer: size " + std::to_string(pixelWidth) + "x" + std::to_string(pixelHeight) +
             " must be positive");
    return nullptr;
  }
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pixelWidth, pixelHeight, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface) {
    LogError(std::string("software renderer: cannot make a surface (") + SDL_GetError() + ")");
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    LogError(std::string("software renderer: cannot make a renderer (") + SDL_GetError() + ")");
    SDL_FreeSurface(surface);
    return nullptr;
  }
  // With the layout equal to the surface size, the constructor leaves ownScaling_ off and draws
  // pixel for pixel.
  if (logicalSize.x <= 0.0f || logicalSize.y <= 0.0f)
    logicalSize = {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  // The constructor used here is private, out of reach of make_unique. From here the device owns
  // the renderer and surface and frees them.
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface, logicalSize));
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [key, t] : svgs_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
  for (auto& [key, t] : texts_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
  for (auto& [key, t] : shapes_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
#if ZUZOD_PIXMAN
  auto unref = [](SdlTexture* t) {
    if (t && t->pix) pixman_image_unref(t->pix);
    if (t && t->tinted) pixman_image_unref(t->tinted);
  };
  for (auto& [key, t] : svgs_) unref(t.get());
  for (auto& [key, t] : texts_) unref(t.get());
  for (auto& [key, t] : shapes_) unref(t.get());
#endif
  compositor_.reset();
  if (ownsRenderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

Vec2 SdlRenderDevice::OutputSize() const {
  if (logicalSize_.x > 0.0f && logicalSize_.y > 0.0f) return logicalSize_;
  int w = 0;
  int h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

float SdlRenderDevice::PixelScale() const { return ownScaling_ ? scale_ : 1.0f; }

// ---------------------------------------------------------------- textures

const Texture* SdlRenderDevice::LoadSvg(const std::string& path, float scale) {
  auto key = std::make_pair(path, scale);
  if (auto it = svgs_.find(key); it != svgs_.end()) return it->second.get();
  auto& slot = svgs_[std::move(key)];  // a failure stays cached as null, so it is logged once
  const SvgSizeResult size = CheckSvgForRaster(path, scale);
  if (!size.ok) return nullptr;
  auto t = std::make_unique<SdlTexture>();
  t->source = SdlTexture::Source::Svg;
  t->path = path;
  t->scale = scale;
  // Sizes round to whole pixels but never reach 0: a 33x20 picture at 1.5 becomes 50x30. They are
  // known at once, so layout can use the texture before its pixels exist.
  t->w = std::max(1, static_cast<int>(std::lround(size.size.x * scale)));
  t->h = std::max(1, static_cast<int>(std::lround(size.size.y * scale)));
  t->pending = rasterizer_.Queue(path, t->w, t->h);
  // The list holds a plain pointer, which stays good because the map owns the record through a
  // unique_ptr. Resident removes it when it takes the drawing.
  pendingSvgs_.push_back(t.get());
  slot = std::move(t);
  return slot.get();
}

bool SdlRenderDevice::MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  return MeasureTextWith(text_, utf8, pixelSize, bold, width, height);
}

const Texture* SdlRenderDevice::TextTexture(std::string_view utf8, int pixelSize, bool bold) {
  if (auto it = texts_.find(TextKeyView{utf8, pixelSize, bold}); it != texts_.end()) {
    if (it->second) it->second->lastUsed = frame_;
    return it->second.get();
  }
  auto t = std::make_unique<SdlTexture>();
  t->source = SdlTexture::Source::Text;
  t->path.assign(utf8);
  t->pixelSize = pixelSize;
  t->bold = bold;
  t->lastUsed = frame_;
  SDL_Surface* surface = text_.Render(utf8, pixelSize, bold);
  if (surface) {
    t->w = surface->w;
    t->h = surface->h;
    t->sdl = SDL_CreateTextureFromSurface(renderer_, surface);
#if ZUZOD_PIXMAN
    if (composite_ && t->sdl) t->pix = MakePicture(surface, true, t->opaque);
#endif
    SDL_FreeSurface(surface);
    if (t->sdl) {
      SDL_SetTextureScaleMode(t->sdl, SDL_ScaleModeLinear);
      CountResidentText(*t, +1);
    }
  } else if (utf8.empty() && pixelSize > 0) {
    t->h = text_.LineHeight(pixelSize, bold);  // nothing to draw, but it takes a line
  } else {
    t.reset();  // no font: cached as null so the failure is not retried every frame
  }
  auto& slot = texts_[TextKey{std::string(utf8), pixelSize, bold}];
  slot = std::move(t);
  return slot.get();
}

const Texture* SdlRenderDevice::ShapePicture(std::uint64_t key, std::span<const Vertex> vertices, int width,
                                            int height) {
  if (auto it = shapes_.find(key); it != shapes_.end()) return it->second.get();
  if (width <= 0 || height <= 0 || vertices.size() < 3) return nullptr;
  auto t = std::make_unique<SdlTexture>();
  t->source = SdlTexture::Source::Shape;
  t->w = width;
  t->h = height;
  const std::size_t count = vertices.size() - vertices.size() % 3;
  t->shape.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    t->shape.push_back({SDL_FPoint{v.position.x, v.position.y},
                        SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                        SDL_FPoint{0.0f, 0.0f}});
  }
  auto& slot = shapes_[key];
  slot = std::move(t);
  return slot.get();
}

SDL_Texture* SdlRenderDevice::Resident(SdlTexture& t) {
  if (t.sdl || t.failed) return t.sdl;
  SDL_Surface* surface = nullptr;
  if (t.source == SdlTexture::Source::Shape) {
    surface = FillShape(t.shape, t.w, t.h);
    if (!surface) {
      LogError(std::string("shape picture: cannot fill it (") + SDL_GetError() + ")");
      t.failed = true;
      return nullptr;
    }
  } else if (t.source == SdlTexture::Source::Svg) {
    std::string error;
    if (t.pending) {
      surface = rasterizer_.Take(t.pending, error);
      t.pending.reset();
      std::erase(pendingSvgs_, &t);
    } else {
      surface = SvgRasterizer::Rasterise(t.path, t.w, t.h, error);
    }
    if (!surface) {
      LogError(error);
      t.failed = true;
      return nullptr;
    }
  } else {
    if (t.w == 0) return nullptr;  // empty text
    surface = text_.Render(t.path, t.pixelSize, t.bold);
    if (!surface) {
      t.failed = true;
      return nullptr;
    }
  }
  t.sdl = SDL_CreateTextureFromSurface(renderer_, surface);
#if ZUZOD_PIXMAN
  if (composite_ && t.sdl && !t.pix) t.pix = MakePicture(surface, t.source == SdlTexture::Source::Text, t.opaque);
#endif
  SDL_FreeSurface(surface);
  if (!t.sdl) {
    const std::string what = t.source == SdlTexture::Source::Text  ? "text \"" + t.path + "\""
                             : t.source == SdlTexture::Source::Svg ? t.path
                                                                   : std::string("shape picture");
    LogError(what + ": cannot make a texture (" +
             SDL_GetError() + ")");
    t.failed = true;
    return nullptr;
  }
  // A shape is soft light: sampled nearest when turned it looks the same, and a software
  // renderer turns it several times faster than with blending of neighbours.
  SDL_SetTextureScaleMode(t.sdl, t.source == SdlTexture::Source::Shape ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
  if (t.source == SdlTexture::Source::Text) CountResidentText(t, +1);
  return t.sdl;
}

void SdlRenderDevice::Drop(SdlTexture& t) {
#if ZUZOD_PIXMAN
  if (t.pix) pixman_image_unref(t.pix);
  if (t.tinted) pixman_image_unref(t.tinted);
  t.pix = nullptr;
  t.tinted = nullptr;
#endif
  if (!t.sdl) return;
  SDL_DestroyTexture(t.sdl);
  t.sdl = nullptr;
  if (t.source == SdlTexture::Source::Text) CountResidentText(t, -1);
}

void SdlRenderDevice::CountResidentText(const SdlTexture& t, int change) {
  // Four bytes per pixel, so a 200x50 text counts 40000. Adding and subtracting agree because w
  // and h do not change once the pixels are counted.
  const std::size_t bytes = static_cast<std::size_t>(t.w) * static_cast<std::size_t>(t.h) * 4;
  if (change > 0) {
    ++residentText_;
    residentTextBytes_ += bytes;
  } else {
    --residentText_;
    residentTextBytes_ -= bytes;
  }
}

void SdlRenderDevice::OnRenderReset(bool deviceLost) {
  (void)deviceLost;  // either way the pixels on the renderer cannot be trusted any more
  for (auto& [key, t] : svgs_)
    if (t) {
      Drop(*t);
      t->failed = false;
    }
  for (auto& [key, t] : texts_)
    if (t) {
      Drop(*t);
      t->failed = false;
    }
  for (auto& [key, t] : shapes_)
    if (t) {
      Drop(*t);
      t->failed = false;
    }
}

bool SdlRenderDevice::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_RENDER_TARGETS_RESET || event.type == SDL_RENDER_DEVICE_RESET) {
    OnRenderReset(event.type == SDL_RENDER_DEVICE_RESET);
    return true;
  }
  return false;
}

void SdlRenderDevice::EvictIdleText() {
  // Forgetting removes whole records, so pointers to them die; textGeneration_ changes to tell
  // holders to ask again. Drop runs on each one first, to free its pixels and keep the resident
  // totals right.
  if (text_cache::ForgetIdle(texts_, frame_, [this](SdlTexture& t) { Drop(t); })) ++textGeneration_;
  if (residentText_ <= kTextResidentLimit && residentTextBytes_ <= kTextResidentBytes) return;
  // Over either limit, idle texts lose only their pixels. At frame 1000 a text last used at 699 is
  // dropped and one used at 700 stays, even if the totals remain above the limits.
  for (auto& [key, t] : texts_)
    if (t && t->sdl && frame_ - t->lastUsed > kTextIdleFrames) Drop(*t);
}

SDL_BlendMode SdlRenderDevice::ToSdl(BlendMode blend) {
  return blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

// ---------------------------------------------------------------- drawing

void SdlRenderDevice::SetClip(const RectF* clip) {
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, clipToPicture_ ? &picture_ : nullptr);
    clipped_ = clipToPicture_;
    clip_ = picture_;
    return;
  }
  // Whole pixels that cover the rectangle (in real pixels where the device scales the layout
  // itself); an empty one still clips everything away.
  const RectF c{offset_.x + clip->x * scale_, offset_.y + clip->y * scale_, clip->w * scale_, clip->h * scale_};
  const int x0 = static_cast<int>(std::floor(c.x)), y0 = static_cast<int>(std::floor(c.y));
  const int x1 = static_cast<int>(std::ceil(c.x + c.w)), y1 = static_cast<int>(std::ceil(c.y + c.h));
  SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
  if (clipToPicture_ && !SDL_IntersectRect(&rect, &picture_, &rect)) rect = {picture_.x, picture_.y, 0, 0};
  SDL_RenderSetClipRect(renderer_, &rect);
  clipped_ = true;
  clip_ = rect;
}

void SdlRenderDevice::AdoptDrawnSvgs() {
  // Walks backwards because Resident erases the current entry, which shifts only entries already
  // visited.
  for (std::size_t i = pendingSvgs_.size(); i-- > 0;) {
    SdlTexture* t = pendingSvgs_[i];
    if (SvgRasterizer::Ready(t->pending)) Resident(*t);  // takes it off the list
  }
}

void SdlRenderDevice::Clear(Color color) {
  ++frame_;
  if (!pendingSvgs_.empty()) AdoptDrawnSvgs();
  if (frame_ % text_cache::kSweepEvery == 0) EvictIdleText();
  clearColour_ = {ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a)};
  clearPending_ = true;
  // While compositing, the clear waits for the first drawing: an opaque picture over the whole
  // target (the backdrop) makes it needless.
  if (!composite_) ClearNow();
}

void SdlRenderDevice::ClearNow() {
  if (!clearPending_) return;
  clearPending_ = false;
  SDL_SetRenderDrawColor(renderer_, clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawTexture(const Texture& texture, RectF src, RectF dst, float angleDegrees, Vec2 pivot,
                                  Color tint, BlendMode blend) {
  if (dst.w <= 0.0f || dst.h <= 0.0f || tint.a <= 0.0f) return;
  auto& t = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
  SDL_Texture* sdl = Resident(t);
  if (!sdl) return;
  t.lastUsed = frame_;
  if (composite_ && Composite(t, src, dst, angleDegrees, pivot, tint, blend)) return;
  ClearNow();

  int flip = SDL_FLIP_NONE;
  if (src.w < 0.0f) {
    flip |= SDL_FLIP_HORIZONTAL;
    src.x += src.w;
    src.w = -src.w;
  }
  if (src.h < 0.0f) {
    flip |= SDL_FLIP_VERTICAL;
    src.y += src.h;
    src.h = -src.h;
  }
  const int x0 = static_cast<int>(std::lround(src.x * static_cast<float>(t.w)));
  const int y0 = static_cast<int>(std::lround(src.y * static_cast<float>(t.h)));
  const int x1 = static_cast<int>(std::lround((src.x + src.w) * static_cast<float>(t.w)));
  const int y1 = static_cast<int>(std::lround((src.y + src.h) * static_cast<float>(t.h)));
  if (x1 <= x0 || y1 <= y0) return;
  const SDL_Rect srcRect{x0, y0, x1 - x0, y1 - y0};
  const SDL_FRect dstRect{offset_.x + dst.x * scale_, offset_.y + dst.y * scale_, dst.w * scale_, dst.h * scale_};
  const SDL_FPoint center{pivot.x * scale_, pivot.y * scale_};

  SDL_SetTextureColorMod(sdl, ToByte(tint.r), ToByte(tint.g), ToByte(tint.b));
  SDL_SetTextureAlphaMod(sdl, ToByte(tint.a));
  SDL_SetTextureBlendMode(sdl, ToSdl(blend));
  SDL_RenderCopyExF(renderer_, sdl, &srcRect, &dstRect, static_cast<double>(angleDegrees), &center,
                    static_cast<SDL_RendererFlip>(flip));
}

bool SdlRenderDevice::Composite(SdlTexture& t, RectF src, RectF dst, float angleDegrees, Vec2 pivot, Color tint,
                                BlendMode blend) {
#if ZUZOD_PIXMAN
  if (!t.pix || !compositor_) return false;
  SDL_Surface* surface = surface_ ? surface_ : SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_));
  // What SDL has queued lands first, so the order of drawing stays the order of the calls.
  SDL_RenderFlush(renderer_);
  pixman_image_t* target = compositor_->Target(surface);
  if (!target) return false;

  // The texels shown, as the SDL path picks them; a negative size mirrors.
  const bool flipX = src.w < 0.0f, flipY = src.h < 0.0f;
  if (flipX) {
    src.x += src.w;
    src.w = -src.w;
  }
  if (flipY) {
    src.y += src.h;
    src.h = -src.h;
  }
  const double x0 = std::lround(src.x * static_cast<float>(t.w)), y0 = std::lround(src.y * static_cast<float>(t.h));
  const double sw = std::lround((src.x + src.w) * static_cast<float>(t.w)) - x0;
  const double sh = std::lround((src.y + src.h) * static_cast<float>(t.h)) - y0;
  if (sw <= 0.0 || sh <= 0.0) return true;

  // Real pixels: the rectangle, its pivot and the turn (clockwise on screen, y down).
  const double dx = offset_.x + dst.x * scale_, dy = offset_.y + dst.y * scale_;
  const double dw = dst.w * scale_, dh = dst.h * scale_;
  const double cx = pivot.x * scale_, cy = pivot.y * scale_;
  double turn = std::fmod(static_cast<double>(angleDegrees), 360.0);
  if (turn < 0.0) turn += 360.0;
  const bool turned = std::fabs(turn) > 1e-4 && std::fabs(turn - 360.0) > 1e-4;
  const double a = turned ? turn * M_PI / 180.0 : 0.0, c = std::cos(a), s = std::sin(a);
  const double tx = dx + cx, ty = dy + cy;  // the pivot on screen

  // The pixels it may touch: its turned corners' box, inside the clip and the target.
  double bx0 = 1e30, by0 = 1e30, bx1 = -1e30, by1 = -1e30;
  for (const auto& [lx, ly] : {std::pair{0.0, 0.0}, std::pair{dw, 0.0}, std::pair{0.0, dh}, std::pair{dw, dh}}) {
    const double px = tx + c * (lx - cx) - s * (ly - cy), py = ty + s * (lx - cx) + c * (ly - cy);
    bx0 = std::min(bx0, px);
    by0 = std::min(by0, py);
    bx1 = std::max(bx1, px);
    by1 = std::max(by1, py);
  }
  SDL_Rect box{static_cast<int>(std::floor(bx0)), static_cast<int>(std::floor(by0)), 0, 0};
  box.w = static_cast<int>(std::ceil(bx1)) - box.x;
  box.h = static_cast<int>(std::ceil(by1)) - box.y;
  const SDL_Rect whole{0, 0, surface->w, surface->h};
  if (!SDL_IntersectRect(&box, &whole, &box)) return true;
  if (clipped_ && !SDL_IntersectRect(&box, &clip_, &box)) return true;

  // An unturned, unscaled, unmirrored picture on whole pixels is copied as it is; anything else
  // maps each screen pixel back to the picture (pixman's transforms run from the target to
  // the source) and is sampled between texels.
  const bool exact = !turned && !flipX && !flipY && std::fabs(dw - sw) < 1e-3 && std::fabs(dh - sh) < 1e-3 &&
                     std::fabs(dx - std::round(dx)) < 1e-3 && std::fabs(dy - std::round(dy)) < 1e-3;
  int srcX = box.x, srcY = box.y;
  pixman_transform transform;
  if (exact) {
    srcX = box.x - static_cast<int>(std::lround(dx)) + static_cast<int>(x0);
    srcY = box.y - static_cast<int>(std::lround(dy)) + static_cast<int>(y0);
  } else {
    // Screen p -> the rectangle's own l = C + R^-1 (p - T) -> texel u = b + m l.
    const double mx = (flipX ? -1.0 : 1.0) * sw / dw, my = (flipY ? -1.0 : 1.0) * sh / dh;
    const double bxs = flipX ? x0 + sw : x0, bys = flipY ? y0 + sh : y0;
    pixman_f_transform f{};
    f.m[0][0] = mx * c;
    f.m[0][1] = mx * s;
    f.m[0][2] = bxs + mx * (cx - c * tx - s * ty);
    f.m[1][0] = -my * s;
    f.m[1][1] = my * c;
    f.m[1][2] = bys + my * (cy + s * tx - c * ty);
    f.m[2][2] = 1.0;
    if (!pixman_transform_from_pixman_f_transform(&transform, &f)) return false;
  }
  // The picture drawn (or its coverage, or its tinted copy) placed and sampled for this draw. A
  // shape is soft light: nearest looks the same, as on the SDL path.
  auto place = [&](pixman_image_t* image) {
    pixman_image_set_transform(image, exact ? nullptr : &transform);
    pixman_image_set_filter(image,
                            exact || t.source == SdlTexture::Source::Shape ? PIXMAN_FILTER_NEAREST
                                                                           : PIXMAN_FILTER_BILINEAR,
                            nullptr, 0);
    return image;
  };

  const std::uint32_t r = ToByte(tint.r), g = ToByte(tint.g), b = ToByte(tint.b), al = ToByte(tint.a);
  const bool copies = t.source != SdlTexture::Source::Text && exact && t.opaque && r == 255 && g == 255 && b == 255 &&
                      al == 255 && blend == BlendMode::Alpha;
  if (clearPending_) {
    if (copies && box.x == 0 && box.y == 0 && box.w == surface->w && box.h == surface->h)
      clearPending_ = false;  // every pixel is replaced
    else
      ClearNow();
  }
  SDL_RenderFlush(renderer_);
  auto premultiplied = [al](std::uint32_t v) { return (v * al + 127) / 255; };
  const std::uint32_t premul = (al << 24) | (premultiplied(r) << 16) | (premultiplied(g) << 8) | premultiplied(b);
  const bool additive = blend == BlendMode::Additive;
  const pixman_op_t over = additive ? PIXMAN_OP_ADD : PIXMAN_OP_OVER;
  Compositor& k = *compositor_;
  auto draw = [&](pixman_op_t op, pixman_image_t* source, pixman_image_t* mask, int sx, int sy, int mx, int my) {
    compositor_->Run({op, source, mask, sx, sy, mx, my, box});
  };
  if (t.source == SdlTexture::Source::Text) {
    // The text's coverage lets its tint through.
    k.solidPixel = premul;
    draw(over, k.solid, place(t.pix), 0, 0, srcX, srcY);
  } else if (r == 255 && g == 255 && b == 255 && al == 255) {
    draw(copies ? PIXMAN_OP_SRC : over, place(t.pix), nullptr, srcX, srcY, 0, 0);
  } else if (r == 255 && g == 255 && b == 255) {
    k.alphaPixel = al << 24;
    draw(over, place(t.pix), k.alpha, srcX, srcY, 0, 0);
  } else {
    // A coloured tint: drawn from a copy multiplied by its colour, through its alpha.
    const std::uint32_t rgb = (r << 16) | (g << 8) | b;
    if (!t.tinted || t.tintedColour != rgb) {
      if (t.tinted) pixman_image_unref(t.tinted);
      t.tinted = TintedCopy(t.pix, rgb);
      t.tintedColour = rgb;
      if (!t.tinted) return false;
    }
    k.alphaPixel = al << 24;
    draw(over, place(t.tinted), al == 255 ? nullptr : k.alpha, srcX, srcY, 0, 0);
  }
  return true;
#else
  (void)t, (void)src, (void)dst, (void)angleDegrees, (void)pivot, (void)tint, (void)blend;
  return false;
#endif
}

void SdlRenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, BlendMode blend) {
  ClearNow();
  const std::size_t count = vertices.size() - vertices.size() % 3;
  if (count == 0) return;
  SDL_Texture* sdl = nullptr;
  if (texture) {
    auto& t = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(*texture));
    sdl = Resident(t);
    if (!sdl) return;
    t.lastUsed = frame_;
    SDL_SetTextureColorMod(sdl, 255, 255, 255);
    SDL_SetTextureAlphaMod(sdl, 255);
    SDL_SetTextureBlendMode(sdl, ToSdl(blend));
  } else {
    SDL_SetRenderDrawBlendMode(renderer_, ToSdl(blend));
  }
  if (vertexScratch_.size() < count) vertexScratch_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    const Vertex& v = vertices[i];
    vertexScratch_[i] =
        SDL_Vertex{SDL_FPoint{offset_.x + v.position.x * scale_, offset_.y + v.position.y * scale_},
                   SDL_Color{ToByte(v.color.r), ToByte(v.color.g), ToByte(v.color.b), ToByte(v.color.a)},
                   SDL_FPoint{v.uv.x, v.uv.y}};
  }
  SDL_RenderGeometry(renderer_, sdl, vertexScratch_.data(), static_cast<int>(count), nullptr, 0);
}

void SdlRenderDevice::FillRect(RectF rect, Color color) {
  ClearNow();
  if (rect.w <= 0.0f || rect.h <= 0.0f) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  const SDL_FRect r{offset_.x + rect.x * scale_, offset_.y + rect.y * scale_, rect.w * scale_, rect.h * scale_};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderDevice::Present() {
  ClearNow();
  if (surface_)
    SDL_RenderFlush(renderer_);
  else
    SDL_RenderPresent(renderer_);
}

std::string SdlRenderDevice::SaveScreenshot(const std::string& path) {
  ClearNow();
  // The picture in real pixels: the whole output for a device that follows its output's shape
  // (bars, if any, are part of what the player sees); else the letterboxed picture alone. It is
  // read from a surface as large as the whole output, so no rounding of it can overrun.
  int outW = 0;
  int outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  SDL_Rect area{0, 0, outW, outH};
  if (ownScaling_ && !followShape_)
    area = {static_cast<int>(offset_.x), static_cast<int>(offset_.y),
            static_cast<int>(std::floor(logicalSize_.x * scale_)),
            static_cast<int>(std::floor(logicalSize_.y * scale_))};
  area.w = std::clamp(area.w, 1, std::max(1, outW - area.x));
  area.h = std::clamp(area.h, 1, std::max(1, outH - area.y));

  SDL_Surface* full =
      SDL_CreateRGBSurfaceWithFormat(0, std::max(1, outW), std::max(1, outH), 32, SDL_PIXELFORMAT_ARGB8888);
  if (!full) return path + ": cannot save screenshot (" + SDL_GetError() + ")";
  std::string error;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, full->pixels, full->pitch) != 0) {
    error = path + ": cannot read the drawn pixels (" + SDL_GetError() + ")";
  } else {
    auto* first = static_cast<Uint8*>(full->pixels) + area.y * full->pitch + area.x * 4;
    SDL_Surface* view =
        SDL_CreateRGBSurfaceWithFormatFrom(first, area.w, area.h, 32, full->pitch, SDL_PIXELFORMAT_ARGB8888);
    if (!view) {
      error = path + ": cannot save screenshot (" + SDL_GetError() + ")";
    } else {
      // Through a temporary file and a rename, never through a link: a picture asked for by a
      // script cannot land on another file, nor leave half a PNG behind.
      const std::string why = ReplaceRegularFile(path, [view](std::FILE* out) -> std::string {
        SDL_RWops* rw = SDL_RWFromFP(out, SDL_FALSE);
        if (!rw) return std::string("cannot be written (") + SDL_GetError() + ")";
        if (IMG_SavePNG_RW(view, rw, 1) != 0) return std::string("cannot be written (") + IMG_GetError() + ")";
        return {};
      });
      if (!why.empty()) error = path + ": " + why;
      SDL_FreeSurface(view);
    }
  }
  SDL_FreeSurface(full);
  return error;
}

}  // namespace engine
