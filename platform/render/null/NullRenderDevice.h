// DEPENDENCIES: SDL2_ttf + fontconfig (only to measure text); SVG sizes come from the files' <svg> element.
// LIMITATIONS: draws nothing and keeps no pixels; SaveScreenshot always fails (use the software SDL device).
#pragma once
//
// The render device of headless runs (tests, the driver, benchmarks): every drawing call is
// accepted and dropped, but textures report the sizes the SDL device would give them, so that
// layout (text widths, sprite sizes) is the same with and without a window.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/render/RenderDevice.h"
#include "platform/render/TextKey.h"
#include "platform/render/TextRasterizer.h"

namespace engine {

class NullRenderDevice final : public RenderDevice {
 public:
  explicit NullRenderDevice(Vec2 outputSize = {1080.0f, 1920.0f});
  ~NullRenderDevice() override;

  Vec2 OutputSize() const override { return outputSize_; }
  bool KeepsPixels() const override { return false; }
  const Texture* LoadSvg(const std::string& path, float scale = 1.0f) override;
  const Texture* TextTexture(std::string_view utf8, int pixelSize, bool bold = true) override;
  bool MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) override;
  std::uint32_t textGeneration() const override { return textGeneration_; }
  // Counts frames, so texts not asked for in a long while can be forgotten.
  void Clear(Color) override;
  void DrawTexture(const Texture&, RectF, RectF, float, Vec2, Color, BlendMode = BlendMode::Alpha) override {}
  void DrawTriangles(const Texture*, std::span<const Vertex>, BlendMode = BlendMode::Alpha) override {}
  void FillRect(RectF, Color) override {}
  std::string SaveScreenshot(const std::string& path) override;

  // Texts kept (for tests of the cache's bound).
  std::size_t textCount() const { return texts_.size(); }

 private:
  struct SizedTexture;

  Vec2 outputSize_;
  std::uint64_t frame_ = 0;
  std::uint32_t textGeneration_ = 0;
  TextRasterizer text_;
  std::map<std::pair<std::string, float>, std::unique_ptr<SizedTexture>> svgs_;
  std::unordered_map<TextKey, std::unique_ptr<SizedTexture>, TextKeyHash, TextKeyEqual> texts_;
};

}  // namespace engine
