#include "platform/gui/Text.h"

#include <cmath>

#include "platform/engine/Access.h"

namespace engine {

// A copy keeps the text and its look; its line textures are looked up afresh when it is drawn.
Text::Text(const Text& other)
    : Graphic(other),
      fontSize(other.fontSize),
      alignment(other.alignment),
      bold(other.bold),
      lineSpacing(other.lineSpacing),
      outlineWidth(other.outlineWidth),
      outlineColor(other.outlineColor),
      shadowOffset(other.shadowOffset),
      shadowColor(other.shadowColor),
      backdropInHighContrast(other.backdropInHighContrast),
      followsTextSize(other.followsTextSize),
      text_(other.text_) {
  lines_.reserve(kReservedLines);
}

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text);
  ++version_;
}

void Text::Prepare(RenderDevice& device, int pixelSize) {
  if (cachedDevice_ == &device && cachedVersion_ == version_ && cachedPixelSize_ == pixelSize && cachedBold_ == bold &&
      cachedGeneration_ == device.textGeneration() && !lines_.empty())
    return;
  cachedDevice_ = &device;
  cachedGeneration_ = device.textGeneration();
  cachedVersion_ = version_;
  cachedPixelSize_ = pixelSize;
  cachedBold_ = bold;
  lines_.clear();
  std::string_view rest = text_;
  while (true) {
    const std::size_t cut = rest.find('\n');
    lines_.push_back(device.TextTexture(rest.substr(0, cut), pixelSize, bold));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}

void Text::DrawUi(const UiDrawContext& ctx) {
  const float pixelsPerUnit = ctx.canvasScale * ctx.device.PixelScale();  // real pixels per canvas unit
  // Every text is drawn at the player's text size: the one place the sizes grow.
  const float size = followsTextSize ? fontSize * Access::TextScale() : fontSize;
  const int pixelSize = static_cast<int>(std::lround(size * pixelsPerUnit));
  if (pixelSize <= 0 || pixelsPerUnit <= 0.0f) return;
  Prepare(ctx.device, pixelSize);

  // The block: lines stacked from the top, each as wide as its texture.
  float blockH = 0.0f;
  float blockW = 0.0f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Texture* t = lines_[i];
    const float h = t ? static_cast<float>(t->height()) / pixelsPerUnit : size;
    blockH += i + 1 < lines_.size() ? h * lineSpacing : h;
    if (t) blockW = std::max(blockW, static_cast<float>(t->width()) / pixelsPerUnit);
  }
  drawnSize_ = {blockW, blockH};

  const Color fill = Multiply(color, ctx.tint);
  if (fill.a <= 0.0f) return;
  const RectF r = ctx.rect;
  const Vec2 align = AlignmentFractions(alignment);
  const float top = r.y + r.h - (r.h - blockH) * (1.0f - align.y);

  auto drawLines = [&](Vec2 offset, Color c) {
    float y = top;
    for (const Texture* t : lines_) {
      const float h = t ? static_cast<float>(t->height()) / pixelsPerUnit : size;
      if (t && t->width() > 0) {
        const float w = static_cast<float>(t->width()) / pixelsPerUnit;
        const RectF line{r.x + (r.w - w) * align.x + offset.x, y - h + offset.y, w, h};
        DrawUiQuad(ctx.device, ctx.toPixels, line, t, {0.0f, 0.0f, 1.0f, 1.0f}, c);
      }
      y -= h * lineSpacing;
    }
  };
  if (backdropInHighContrast && blockW > 0.0f && Access::HighContrast()) {
    const float pad = size * 0.22f;
    const RectF plate{r.x + (r.w - blockW) * align.x - pad, top - blockH - pad * 0.5f, blockW + 2.0f * pad,
                      blockH + pad};
    DrawUiQuad(ctx.device, ctx.toPixels, plate, nullptr, {}, Multiply(kContrastBackdrop, Color{1.0f, 1.0f, 1.0f, fill.a}));
  }
  if (shadowOffset.x != 0.0f || shadowOffset.y != 0.0f)
    drawLines(shadowOffset, Multiply(shadowColor, Color{1.0f, 1.0f, 1.0f, fill.a}));
  if (outlineWidth > 0.0f) {
    const Color c = Multiply(outlineColor, Color{1.0f, 1.0f, 1.0f, fill.a});
    const float d = outlineWidth;
    const float e = outlineWidth * 0.7071f;
    const Vec2 around[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
    for (const Vec2& o : around) drawLines(o, c);
  }
  drawLines({}, fill);
}

}  // namespace engine
