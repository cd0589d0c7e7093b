#pragma once
// The drawing surface every picture of the game goes through: the window, the software surface
// used for screenshots and golden images, and the null device of headless runs. One drawing
// code serves them all. Coordinates are output pixels, origin top left, y down.
//
// Textures are made by the device and live until the device goes; a window whose render target
// is reset restores them (the device keeps what it needs to remake them).
//
// A source rectangle with a negative width (or height) mirrors the picture left to right (or
// top to bottom) inside the destination: {1, 0, -1, 1} is the whole texture flipped.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/Math.h"
#include "platform/render/TextRasterizer.h"

namespace engine {

struct RectF {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;
  constexpr bool operator==(const RectF&) const = default;
  constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
};

// A picture on the device. Width and height are its pixel size as rasterised.
class Texture {
 public:
  virtual ~Texture() = default;
  virtual int width() const = 0;
  virtual int height() const = 0;
};

struct Vertex {
  Vec2 position;  // output pixels
  Color color;    // multiplies the texture (or is the colour when there is no texture)
  Vec2 uv;        // 0..1 across the texture
};

enum class BlendMode : std::uint8_t { Alpha, Additive };

class RenderDevice {
 public:
  virtual ~RenderDevice() = default;

  // Size of the output in pixels (the logical size the game lays out against).
  virtual Vec2 OutputSize() const = 0;
  // Real pixels per output pixel (a 540x960 window showing a 1080x1920 layout has 0.5). Art is
  // rasterised at this scale so that it is drawn one texel per real pixel.
  virtual float PixelScale() const { return 1.0f; }
  // False for a device that drops every drawing call (headless runs): those who draw may skip
  // the work of placing their pictures, and must change nothing else by skipping it.
  virtual bool KeepsPixels() const { return true; }

  // Rasterises an SVG file at `scale` times the size it is drawn at. Returns null (and logs the
  // file and the reason) when it cannot be read. The same path and scale give the same texture.
  virtual const Texture* LoadSvg(const std::string& path, float scale = 1.0f) = 0;
  // A texture of the text in white (tint it when drawing), rendered with the game's font at
  // `pixelSize`. Cached by (text, size, bold): drawing the same text every frame allocates
  // nothing. Lines break at "\n".
  virtual const Texture* TextTexture(std::string_view utf8, int pixelSize, bool bold = true) = 0;
  // The size TextTexture would give one line of text, in pixels, without keeping a texture
  // (texts that fit their place try several sizes and breaks). False when it cannot be told.
  virtual bool MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) {
    const Texture* t = TextTexture(utf8, pixelSize, bold);
    if (!t) return false;
    width = t->width();
    height = t->height();
    return true;
  }
  // MeasureText for a device that rasterises with `text`: an empty text is one line high, a text
  // the rasteriser measures is not drawn, and any other shape is drawn once to be measured.
  bool MeasureTextWith(TextRasterizer& text, std::string_view utf8, int pixelSize, bool bold, int& width,
                       int& height) {
    if (utf8.empty()) {
      width = 0;
      height = text.LineHeight(pixelSize, bold);
      return pixelSize > 0;
    }
    if (text.Measure(utf8, pixelSize, bold, width, height)) return true;
    return RenderDevice::MeasureText(utf8, pixelSize, bold, width, height);
  }
  // Rises whenever the device forgets text textures it handed out (long unused ones, so that
  // the cache stays bounded); whoever keeps text textures looks them up again when it changed.
  virtual std::uint32_t textGeneration() const { return 0; }
  // A picture of untextured triangles drawn once: `vertices` in the picture's own real pixels
  // (origin at its top left) filled into a clear `width` x `height` texture and kept under
  // `key`, so a shape drawn every frame only moved, turned or tinted (the rays behind a
  // centrepiece) is one picture copied rather than triangles filled again. The same key gives
  // the same texture (the vertices are read only the first time; called without vertices it
  // only looks the key up, null when nothing is kept under it). Null where the device keeps no
  // pictures; the caller then draws the triangles themselves.
  virtual const Texture* ShapePicture(std::uint64_t key, std::span<const Vertex> vertices, int width, int height) {
    (void)key, (void)vertices, (void)width, (void)height;
    return nullptr;
  }

  virtual void Clear(Color color) = 0;
  // Draws `src` (a rectangle of the texture in 0..1 coordinates) into `dst`, turned by
  // `angleDegrees` clockwise on screen around `pivot` (pixels relative to dst's top left).
  virtual void DrawTexture(const Texture& texture, RectF src, RectF dst, float angleDegrees, Vec2 pivot, Color tint,
                           BlendMode blend = BlendMode::Alpha) = 0;
  // Textured (or, with no texture, coloured) triangles, three vertices each.
  virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                             BlendMode blend = BlendMode::Alpha) = 0;
  virtual void FillRect(RectF rect, Color color) = 0;
  // Restricts later drawing to `clip` (output pixels), or lifts the restriction with null.
  // Clear ignores it. Devices without clipping draw everything (the null device draws nothing).
  virtual void SetClip(const RectF* clip) { (void)clip; }

  // Writes what has been drawn so far to a PNG file (a new or a regular file, replaced whole;
  // see ReplaceRegularFile). Returns empty, or the one line saying why it was not written; it
  // logs nothing itself.
  virtual std::string SaveScreenshot(const std::string& path) = 0;

  // Ends the frame: a window shows it; surfaces that keep their picture do nothing.
  virtual void Present() {}
};

}  // namespace engine
