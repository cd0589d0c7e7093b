// DEPENDENCIES: SDL2 (SDL_Renderer, any backend incl. the software one; its software renderer also fills shape
// pictures), SDL2_image for SVG and PNG, SDL2_ttf + fontconfig for text. LIMITATIONS: no render-to-texture, no shaders;
// blend modes alpha and additive only; text is one font, left-aligned.

#include "platform/render/sdl/SdlRenderDevice.h"

#include <SDL_image.h>
#include <algorithm>
#include <cmath>

#include "platform/base/Log.h"
#include "platform/base/RegularFile.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextCache.h"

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
};

namespace {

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

}  // namespace

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, Vec2 logicalSize)
    : SdlRenderDevice(renderer, nullptr, logicalSize) {}

SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, Vec2 logicalSize)
    : renderer_(renderer), surface_(surface), ownsRenderer_(surface != nullptr), logicalSize_(logicalSize) {
  FitToOutput();
  vertexScratch_.reserve(4096);
  texts_.reserve(512);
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
  if (logicalSize.x <= 0.0f || logicalSize.y <= 0.0f)
    logicalSize = {static_cast<float>(pixelWidth), static_cast<float>(pixelHeight)};
  return std::unique_ptr<SdlRenderDevice>(new SdlRenderDevice(renderer, surface, logicalSize));
}

SdlRenderDevice::~SdlRenderDevice() {
  for (auto& [key, t] : svgs_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
  for (auto& [key, t] : texts_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
  for (auto& [key, t] : shapes_)
    if (t && t->sdl) SDL_DestroyTexture(t->sdl);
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
  t->w = std::max(1, static_cast<int>(std::lround(size.size.x * scale)));
  t->h = std::max(1, static_cast<int>(std::lround(size.size.y * scale)));
  t->pending = rasterizer_.Queue(path, t->w, t->h);
  pendingSvgs_.push_back(t.get());
  slot = std::move(t);
  return slot.get();
}

bool SdlRenderDevice::MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  if (utf8.empty()) {
    width = 0;
    height = text_.LineHeight(pixelSize, bold);
    return pixelSize > 0;
  }
  if (text_.Measure(utf8, pixelSize, bold, width, height)) return true;
  return RenderDevice::MeasureText(utf8, pixelSize, bold, width, height);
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
  if (!t.sdl) return;
  SDL_DestroyTexture(t.sdl);
  t.sdl = nullptr;
  if (t.source == SdlTexture::Source::Text) CountResidentText(t, -1);
}

void SdlRenderDevice::CountResidentText(const SdlTexture& t, int change) {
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
  if (text_cache::ForgetIdle(texts_, frame_, [this](SdlTexture& t) { Drop(t); })) ++textGeneration_;
  if (residentText_ <= kTextResidentLimit && residentTextBytes_ <= kTextResidentBytes) return;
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
}

void SdlRenderDevice::AdoptDrawnSvgs() {
  for (std::size_t i = pendingSvgs_.size(); i-- > 0;) {
    SdlTexture* t = pendingSvgs_[i];
    if (SvgRasterizer::Ready(t->pending)) Resident(*t);  // takes it off the list
  }
}

void SdlRenderDevice::Clear(Color color) {
  ++frame_;
  if (!pendingSvgs_.empty()) AdoptDrawnSvgs();
  if (frame_ % text_cache::kSweepEvery == 0) EvictIdleText();
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  SDL_RenderClear(renderer_);
}

void SdlRenderDevice::DrawTexture(const Texture& texture, RectF src, RectF dst, float angleDegrees, Vec2 pivot,
                                  Color tint, BlendMode blend) {
  if (dst.w <= 0.0f || dst.h <= 0.0f || tint.a <= 0.0f) return;
  auto& t = const_cast<SdlTexture&>(static_cast<const SdlTexture&>(texture));
  SDL_Texture* sdl = Resident(t);
  if (!sdl) return;
  t.lastUsed = frame_;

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

void SdlRenderDevice::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, BlendMode blend) {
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
  if (rect.w <= 0.0f || rect.h <= 0.0f) return;
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
  const SDL_FRect r{offset_.x + rect.x * scale_, offset_.y + rect.y * scale_, rect.w * scale_, rect.h * scale_};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderDevice::Present() {
  if (surface_)
    SDL_RenderFlush(renderer_);
  else
    SDL_RenderPresent(renderer_);
}

std::string SdlRenderDevice::SaveScreenshot(const std::string& path) {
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
