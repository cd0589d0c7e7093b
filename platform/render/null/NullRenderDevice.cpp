// DEPENDENCIES: SDL2_ttf + fontconfig (only to measure text); SVG sizes come from the files' <svg> element.
// LIMITATIONS: draws nothing and keeps no pixels; SaveScreenshot always fails (use the software SDL device).

#include "platform/render/null/NullRenderDevice.h"

#include <cmath>

#include "platform/base/Log.h"
#include "platform/render/SvgSize.h"
#include "platform/render/TextCache.h"

namespace engine {

struct NullRenderDevice::SizedTexture final : Texture {
  SizedTexture(int w_, int h_) : w(w_), h(h_) {}
  int width() const override { return w; }
  int height() const override { return h; }
  int w;
  int h;
  std::uint64_t lastUsed = 0;
};

NullRenderDevice::NullRenderDevice(Vec2 outputSize) : outputSize_(outputSize) {}
NullRenderDevice::~NullRenderDevice() = default;

const Texture* NullRenderDevice::LoadSvg(const std::string& path, float scale) {
  auto key = std::make_pair(path, scale);
  if (auto it = svgs_.find(key); it != svgs_.end()) return it->second.get();
  auto& slot = svgs_[std::move(key)];
  const SvgSizeResult size = CheckSvgForRaster(path, scale);
  if (!size.ok) return nullptr;
  // The same rounding as the SDL device, so both report the same size.
  slot = std::make_unique<SizedTexture>(std::max(1, static_cast<int>(std::lround(size.size.x * scale))),
                                        std::max(1, static_cast<int>(std::lround(size.size.y * scale))));
  return slot.get();
}

bool NullRenderDevice::MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
  return MeasureTextWith(text_, utf8, pixelSize, bold, width, height);
}

const Texture* NullRenderDevice::TextTexture(std::string_view utf8, int pixelSize, bool bold) {
  if (auto it = texts_.find(TextKeyView{utf8, pixelSize, bold}); it != texts_.end()) {
    if (it->second) it->second->lastUsed = frame_;
    return it->second.get();
  }
  std::unique_ptr<SizedTexture> t;
  // Only the size is kept: measured where the rasterizer can, so that no pixels are drawn (a
  // large text's pixels are a block big enough to grow the heap for good).
  int w = 0, h = 0;
  if (text_.Measure(utf8, pixelSize, bold, w, h)) {
    t = std::make_unique<SizedTexture>(w, h);
  } else if (SDL_Surface* surface = text_.Render(utf8, pixelSize, bold)) {
    t = std::make_unique<SizedTexture>(surface->w, surface->h);
    SDL_FreeSurface(surface);
  } else if (utf8.empty() && pixelSize > 0) {
    t = std::make_unique<SizedTexture>(0, text_.LineHeight(pixelSize, bold));
  }
  if (t) t->lastUsed = frame_;
  auto& slot = texts_[TextKey{std::string(utf8), pixelSize, bold}];
  slot = std::move(t);
  return slot.get();
}

void NullRenderDevice::Clear(Color) {
  ++frame_;
  if (frame_ % text_cache::kSweepEvery == 0 && text_cache::ForgetIdle(texts_, frame_, [](SizedTexture&) {}))
    ++textGeneration_;
}

std::string NullRenderDevice::SaveScreenshot(const std::string& path) {
  return path + ": the headless device draws nothing; render through the software device for a screenshot";
}

}  // namespace engine
