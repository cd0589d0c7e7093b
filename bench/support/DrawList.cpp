/*
 * Hands each drawing call to the wrapped device first, then, while a frame is being recorded,
 * appends the same call to the stream as text. The loading calls note where each texture came from
 * even when nothing is recorded, because a texture loaded long before can still be drawn in the
 * recorded frame. RecordNextFrame only supplies the stream; the next Clear starts the recording
 * and the following Present ends it. A texture is defined in the list at its first use, just
 * before the call that draws it.
 */
#include "support/DrawList.h"

#include <cmath>

#include "platform/render/TextRasterizer.h"

namespace bench {

const engine::Texture* DrawListRecorder::LoadSvg(const std::string& path, float scale) {
  const engine::Texture* t = inner_.LoadSvg(path, scale);
  // Keyed by the texture's address, so a later load that returns the same address replaces the
  // entry. A failed load leaves no entry.
  if (t) sources_[t] = {false, path, 0, false};
  return t;
}

const engine::Texture* DrawListRecorder::TextTexture(std::string_view utf8, int pixelSize, bool bold) {
  const engine::Texture* t = inner_.TextTexture(utf8, pixelSize, bold);
  if (t) sources_[t] = {true, std::string(utf8), pixelSize, bold};
  return t;
}

const engine::Texture* DrawListRecorder::ShapePicture(std::uint64_t key, std::span<const engine::Vertex> vertices,
                                                      int width, int height) {
  const engine::Texture* t = inner_.ShapePicture(key, vertices, width, height);
  // The vertices are copied because a span does not own them. A call with no vertices records
  // nothing, and the first triangles noted for a texture are kept.
  if (t && !vertices.empty() && !shapes_.count(t))
    shapes_[t] = {std::vector<engine::Vertex>(vertices.begin(), vertices.end()), width, height};
  return t;
}

// Scales each vertex from the shape's own size to dst, then turns it about the pivot, which is
// measured from dst's corner. With width 100, dst.w 50 and pivot.x 25, a vertex at x = 100 lies 25
// from the pivot; at 90 degrees that offset moves wholly onto y. The shape's width and height must
// not be zero.
void DrawListRecorder::WriteShape(const Shape& shape, engine::RectF dst, float angleDegrees, engine::Vec2 pivot,
                                  engine::Color tint) {
  const float sx = dst.w / static_cast<float>(shape.width), sy = dst.h / static_cast<float>(shape.height);
  const float a = angleDegrees * 3.14159265358979f / 180.0f, c = std::cos(a), s = std::sin(a);
  *out_ << "tri -1 " << shape.vertices.size() << " 0\n";
  for (const engine::Vertex& v : shape.vertices) {
    const float x = v.position.x * sx - pivot.x, y = v.position.y * sy - pivot.y;
    *out_ << dst.x + pivot.x + x * c - y * s << ' ' << dst.y + pivot.y + x * s + y * c << ' ' << v.color.r * tint.r
          << ' ' << v.color.g * tint.g << ' ' << v.color.b * tint.b << ' ' << v.color.a * tint.a << " 0 0\n";
  }
}

// On first use this writes the texture's definition line, so callers must fetch the id before they
// begin their own line. Ids count up from 0 in order of first use.
int DrawListRecorder::Id(const engine::Texture* texture) {
  if (!texture) return -1;
  if (auto it = ids_.find(texture); it != ids_.end()) return it->second;
  const int id = static_cast<int>(ids_.size());
  ids_[texture] = id;
  const auto source = sources_.find(texture);
  if (source == sources_.end() || source->second.text) {
    // A text drawn from the label's cache: only its size is known here, which is all the floor
    // needs to draw a text of that size.
    std::string escaped = source == sources_.end() ? std::string("Wait for 0:00:00") : source->second.what;
    // A raw line break would end the item early. Each one becomes two characters, and the search
    // resumes after them.
    for (std::size_t p = 0; (p = escaped.find('\n', p)) != std::string::npos; p += 2) escaped.replace(p, 1, "\\n");
    // With no known source the size is estimated from the texture's height: 40 pixels high gives
    // 30.
    const int size = source == sources_.end() ? texture->height() * 3 / 4 : source->second.pixelSize;
    const bool bold = source == sources_.end() ? true : source->second.bold;
    *out_ << "text " << id << ' ' << size << ' ' << (bold ? 1 : 0) << ' ' << escaped << '\n';
  } else {
    *out_ << "svg " << id << ' ' << texture->width() << ' ' << texture->height() << ' ' << source->second.what << '\n';
  }
  return id;
}

void DrawListRecorder::Clear(engine::Color c) {
  inner_.Clear(c);
  if (!out_) return;
  recording_ = true;
  // Restarting the ids makes the frame define every texture it uses again, so the list can be read
  // by itself. The sources and shapes stay, since they are noted only at loading.
  ids_.clear();
  const engine::Vec2 layout = inner_.OutputSize();
  std::string error;
  *out_ << "size " << pixelWidth_ << ' ' << pixelHeight_ << ' ' << layout.x << ' ' << layout.y << '\n';
  *out_ << "font " << engine::TextRasterizer::FindFontFile(true, error) << ' '
        << engine::TextRasterizer::FindFontFile(false, error) << '\n';
  *out_ << "clear " << c.r << ' ' << c.g << ' ' << c.b << ' ' << c.a << '\n';
}

void DrawListRecorder::DrawTexture(const engine::Texture& texture, engine::RectF src, engine::RectF dst,
                                   float angleDegrees, engine::Vec2 pivot, engine::Color tint,
                                   engine::BlendMode blend) {
  inner_.DrawTexture(texture, src, dst, angleDegrees, pivot, tint, blend);
  // Tests the flag and not the stream: a stream handed over in mid-frame is already set, but
  // nothing may be written before the next Clear.
  if (!recording_) return;
  if (const auto shape = shapes_.find(&texture); shape != shapes_.end()) {
    WriteShape(shape->second, dst, angleDegrees, pivot, tint);
    return;
  }
  const int id = Id(&texture);
  *out_ << "tex " << id << ' ' << src.x << ' ' << src.y << ' ' << src.w << ' ' << src.h << ' ' << dst.x << ' ' << dst.y
        << ' ' << dst.w << ' ' << dst.h << ' ' << angleDegrees << ' ' << pivot.x << ' ' << pivot.y << ' ' << tint.r
        << ' ' << tint.g << ' ' << tint.b << ' ' << tint.a << ' ' << (blend == engine::BlendMode::Additive ? 1 : 0)
        << '\n';
}

void DrawListRecorder::DrawTriangles(const engine::Texture* texture, std::span<const engine::Vertex> vertices,
                                     engine::BlendMode blend) {
  inner_.DrawTriangles(texture, vertices, blend);
  if (!recording_) return;
  const int id = Id(texture);
  *out_ << "tri " << id << ' ' << vertices.size() << ' ' << (blend == engine::BlendMode::Additive ? 1 : 0) << '\n';
  for (const engine::Vertex& v : vertices)
    *out_ << v.position.x << ' ' << v.position.y << ' ' << v.color.r << ' ' << v.color.g << ' ' << v.color.b << ' '
          << v.color.a << ' ' << v.uv.x << ' ' << v.uv.y << '\n';
}

void DrawListRecorder::FillRect(engine::RectF rect, engine::Color c) {
  inner_.FillRect(rect, c);
  if (!recording_) return;
  *out_ << "rect " << rect.x << ' ' << rect.y << ' ' << rect.w << ' ' << rect.h << ' ' << c.r << ' ' << c.g << ' '
        << c.b << ' ' << c.a << '\n';
}

void DrawListRecorder::SetClip(const engine::RectF* clip) {
  inner_.SetClip(clip);
  if (!recording_) return;
  if (clip)
    *out_ << "clip " << clip->x << ' ' << clip->y << ' ' << clip->w << ' ' << clip->h << '\n';
  else
    *out_ << "clip none\n";
}

void DrawListRecorder::Present() {
  inner_.Present();
  if (!recording_) return;
  *out_ << "end\n";
  out_->flush();
  // Dropping the stream limits a request to one frame. Until this point the caller must keep the
  // stream alive.
  out_ = nullptr;
  recording_ = false;
}

}  // namespace bench
