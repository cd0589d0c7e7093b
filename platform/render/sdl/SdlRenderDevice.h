// DEPENDENCIES: SDL2 (SDL_Renderer, any backend incl. the software one; its software renderer also fills shape
// pictures), SDL2_image for SVG and PNG, SDL2_ttf + fontconfig for text, pixman (desktop) to composite pictures on a
// software renderer. LIMITATIONS: no render-to-texture, no shaders; blend modes alpha and additive only; text is one
// font, left-aligned.
#pragma once
//
// The render device on an SDL_Renderer. The window uses it on its accelerated renderer; the
// screenshot path and golden-image tests use it on a software renderer over an SDL_Surface
// (no display needed). The same drawing code serves both.
//
// Every texture keeps what it was made from (the SVG path and scale, or the text, size and
// weight), so its pixels can be dropped and remade: after the window's render device was reset,
// and for text that has not been drawn for a while (its Texture object stays valid).

#include <SDL.h>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/TextKey.h"
#include "platform/render/TextRasterizer.h"
#include "platform/render/sdl/SvgRasterizer.h"

namespace engine {

class SdlRenderDevice final : public RenderDevice {
 public:
  // Draws through `renderer` (not owned; it must outlive the device) in its real pixels. A
  // logical size other than the renderer's output is scaled to it by the device itself,
  // letterboxed (centred, shape kept), so every picture is drawn and turned at its final size.
  SdlRenderDevice(SDL_Renderer* renderer, Vec2 logicalSize);
  // A software device drawing into its own surface of `pixelWidth` x `pixelHeight` pixels, laid
  // out against `logicalSize` (the surface size when zero). Null (and the reason logged) when
  // SDL cannot make it.
  static std::unique_ptr<SdlRenderDevice> CreateSoftware(int pixelWidth, int pixelHeight, Vec2 logicalSize = {});
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  // From now on the layout takes the output's shape (LayoutScreenFor): the window, the page and
  // headless screenshots at any size fill their pixels with no bars inside the shapes the art
  // covers. Screenshots then hold the whole output.
  void FollowOutputShape();
  bool followsOutputShape() const { return followShape_; }
  // Reads the renderer's output size again and fits the layout to it (a window calls this when
  // its size may have changed, before the frame lays anything out).
  void FitToOutput();

  Vec2 OutputSize() const override;
  float PixelScale() const override;
  // Real pixels from the output's top left to the layout's picture (0, 0 unless there are bars).
  Vec2 PictureOffset() const { return offset_; }
  const Texture* LoadSvg(const std::string& path, float scale = 1.0f) override;
  const Texture* TextTexture(std::string_view utf8, int pixelSize, bool bold = true) override;
  bool MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) override;
  std::uint32_t textGeneration() const override { return textGeneration_; }
  const Texture* ShapePicture(std::uint64_t key, std::span<const Vertex> vertices, int width, int height) override;
  // Shape pictures made so far (each kept until the device goes; for tests).
  std::size_t shapePictureCount() const { return shapes_.size(); }
  void Clear(Color color) override;
  void DrawTexture(const Texture& texture, RectF src, RectF dst, float angleDegrees, Vec2 pivot, Color tint,
                   BlendMode blend = BlendMode::Alpha) override;
  void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                     BlendMode blend = BlendMode::Alpha) override;
  void FillRect(RectF rect, Color color) override;
  void SetClip(const RectF* clip) override;
  std::string SaveScreenshot(const std::string& path) override;
  // Shows the frame on a window; a software device keeps its picture in its surface.
  void Present() override;

  // On SDL's software renderer, pictures are composited with pixman straight into the
  // renderer's target (the window's surface, or the software device's own): turned and scaled
  // ones are sampled bilinearly with SIMD, several times faster than SDL's own rotation, and
  // unturned ones are blended by pixman's fast paths. On by default for a window drawn by the
  // software renderer; a software device (screenshots, golden images) draws through SDL unless
  // asked. False where the build has no pixman or the renderer is not the software one.
  bool SetCompositing(bool on);
  bool compositing() const { return composite_; }

  // The window calls this on SDL_RENDER_TARGETS_RESET (deviceLost false) and
  // SDL_RENDER_DEVICE_RESET (true): every texture is remade from its source when next drawn.
  void OnRenderReset(bool deviceLost);
  // Handles the two reset events; true when `event` was one of them.
  bool HandleEvent(const SDL_Event& event);

  // Draws the next picture still waiting for the rasteriser on this thread; false when none
  // waits. Builds without threads call it between frames, so the art is drawn in slices.
  bool DrawQueuedArt() { return rasterizer_.DrawNext(); }

  SDL_Renderer* renderer() const { return renderer_; }
  // The software device's surface; null on a window.
  SDL_Surface* surface() const { return surface_; }
  // Text textures whose pixels are currently on the renderer (for tests of the text cache).
  std::size_t residentTextCount() const { return residentText_; }

  // Their pixels' size in bytes.
  std::size_t residentTextBytes() const { return residentTextBytes_; }

  // Text not drawn for this many frames loses its pixels once more than kTextResidentLimit
  // texts, or more than kTextResidentBytes of pixels, are held; it is remade if drawn again.
  static constexpr std::uint64_t kTextIdleFrames = 300;
  static constexpr std::size_t kTextResidentLimit = 256;
  static constexpr std::size_t kTextResidentBytes = 16u << 20;

 private:
  struct SdlTexture;
  struct Compositor;
  SdlRenderDevice(SDL_Renderer* renderer, SDL_Surface* surface, Vec2 logicalSize);
  // The texture's SDL pixels, made from its source if they are missing; null if that fails.
  SDL_Texture* Resident(SdlTexture& texture);
  void Drop(SdlTexture& texture);
  // Keeps the count and bytes of resident text as a text's pixels come (+1) or go (-1).
  void CountResidentText(const SdlTexture& texture, int change);
  void EvictIdleText();
  // Makes textures of the pictures the worker has finished.
  void AdoptDrawnSvgs();
  static SDL_BlendMode ToSdl(BlendMode blend);
  // Draws the picture with pixman; false when it cannot (no target of a known format), and
  // the caller draws it through SDL.
  // Clears the target if a clear is still owed this frame.
  void ClearNow();
  bool Composite(SdlTexture& texture, RectF src, RectF dst, float angleDegrees, Vec2 pivot, Color tint,
                 BlendMode blend);

  SDL_Renderer* renderer_;
  SDL_Surface* surface_ = nullptr;  // owned, software device only
  bool ownsRenderer_ = false;
  Vec2 logicalSize_;
  // The device scales the layout to its pixels itself, so every picture is drawn (and turned)
  // once at its final size; SDL's own logical scaling would turn it at the layout size and then
  // scale the result. Output pixel p lands at offset_ + p * scale_.
  bool ownScaling_ = false;
  bool followShape_ = false;
  float scale_ = 1.0f;
  Vec2 offset_{};
  SDL_Rect picture_{};          // the layout's picture in real pixels
  bool clipToPicture_ = false;  // there are bars around it: drawing stays inside it
  bool fitted_ = false;         // fitted to an output of fittedW_ x fittedH_ real pixels
  int fittedW_ = 0;
  int fittedH_ = 0;
  std::uint64_t frame_ = 0;
  std::size_t residentText_ = 0;
  std::size_t residentTextBytes_ = 0;
  std::uint32_t textGeneration_ = 0;
  TextRasterizer text_;
  std::map<std::pair<std::string, float>, std::unique_ptr<SdlTexture>> svgs_;
  // Pictures are drawn on a worker thread as they are loaded and made into textures at the
  // start of the first frame that finds them drawn (or when first drawn, whichever is first).
  SvgRasterizer rasterizer_;
  std::vector<SdlTexture*> pendingSvgs_;
  std::unordered_map<TextKey, std::unique_ptr<SdlTexture>, TextKeyHash, TextKeyEqual> texts_;
  std::unordered_map<std::uint64_t, std::unique_ptr<SdlTexture>> shapes_;
  std::vector<SDL_Vertex> vertexScratch_;
  bool composite_ = false;
  std::unique_ptr<Compositor> compositor_;
  SDL_Rect clip_{};  // the clip in force, in real pixels
  SDL_Color clearColour_{};
  bool clearPending_ = false;
  bool clipped_ = false;
};

}  // namespace engine
