#pragma once
// A render device that passes every call on to another and, while recording, writes the frame's
// drawing as a draw list: the pictures and texts it uses and each call in output (layout)
// coordinates. The list says what a frame shows (which picture, where, how large, turned how
// far); the floor program bench/floor/floor_render.cpp shows the same with nothing but SDL2 and
// its own choices of how (each picture made at the size it is shown, the rays as one picture),
// so a frame of the game can be compared with the least a program can do to show it.
//
// Format, one item a line:
//   size PIXEL_W PIXEL_H LAYOUT_W LAYOUT_H
//   font BOLD_FILE REGULAR_FILE
//   svg ID W H PATH                 a picture rasterised at W x H pixels
//   text ID PIXEL_SIZE BOLD TEXT    (TEXT to the end of the line, "\n" written as \n)
//   clear R G B A
//   tex ID SX SY SW SH DX DY DW DH ANGLE PX PY R G B A BLEND
//   tri ID N then N lines: X Y R G B A U V     (ID -1: no texture; a shape picture is written
//                                              as the triangles it shows, turned and placed)
//   rect X Y W H R G B A
//   clip X Y W H | clip none         drawing after it is clipped to the rectangle, or not
//   end                             the end of the frame

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render/RenderDevice.h"

namespace bench {

class DrawListRecorder final : public engine::RenderDevice {
 public:
  DrawListRecorder(engine::RenderDevice& inner, int pixelWidth, int pixelHeight)
      : inner_(inner), pixelWidth_(pixelWidth), pixelHeight_(pixelHeight) {}

  // Writes the next frame (from its Clear to its Present) to `out`.
  void RecordNextFrame(std::ostream& out) { out_ = &out; }

  engine::Vec2 OutputSize() const override { return inner_.OutputSize(); }
  float PixelScale() const override { return inner_.PixelScale(); }
  const engine::Texture* LoadSvg(const std::string& path, float scale = 1.0f) override;
  const engine::Texture* TextTexture(std::string_view utf8, int pixelSize, bool bold = true) override;
  std::uint32_t textGeneration() const override { return inner_.textGeneration(); }
  bool MeasureText(std::string_view utf8, int pixelSize, bool bold, int& width, int& height) override {
    return inner_.MeasureText(utf8, pixelSize, bold, width, height);
  }
  const engine::Texture* ShapePicture(std::uint64_t key, std::span<const engine::Vertex> vertices, int width,
                                      int height) override;
  void Clear(engine::Color color) override;
  void DrawTexture(const engine::Texture& texture, engine::RectF src, engine::RectF dst, float angleDegrees,
                   engine::Vec2 pivot, engine::Color tint, engine::BlendMode blend) override;
  void DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                     engine::BlendMode blend) override;
  void FillRect(engine::RectF rect, engine::Color color) override;
  void SetClip(const engine::RectF* clip) override;
  std::string SaveScreenshot(const std::string& path) override { return inner_.SaveScreenshot(path); }
  void Present() override;

 private:
  struct Source {
    bool text = false;
    std::string what;  // the file, or the text
    int pixelSize = 0;
    bool bold = false;
  };
  int Id(const engine::Texture* texture);
  // A shape picture's triangles, written as the triangles it shows where it is drawn.
  struct Shape {
    std::vector<engine::Vertex> vertices;
    int width = 0, height = 0;
  };
  void WriteShape(const Shape& shape, engine::RectF dst, float angleDegrees, engine::Vec2 pivot, engine::Color tint);

  engine::RenderDevice& inner_;
  int pixelWidth_;
  int pixelHeight_;
  std::map<const engine::Texture*, Source> sources_;
  std::ostream* out_ = nullptr;
  bool recording_ = false;
  std::map<const engine::Texture*, int> ids_;
  std::map<const engine::Texture*, Shape> shapes_;
};

}  // namespace bench
