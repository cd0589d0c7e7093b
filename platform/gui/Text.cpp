#include "platform/gui/Text.h"

#include <cmath>

#include "platform/i18n/Language.h"
#include "platform/i18n/Translate.h"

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
      text_(other.text_),
      message_(other.message_),
      values_(other.values_),
      messageLanguage_(other.messageLanguage_) {
  lines_.reserve(kReservedLines);
}

void Text::SetText(std::string_view text) {
  message_.clear();
  values_.clear();
  if (text == text_) return;
  text_.assign(text);
  ++version_;
}

void Text::SetMessage(std::string_view english, MessageValues values) {
  bool same = english == message_ && values.size() == values_.size() && messageLanguage_ == LanguageGeneration();
  if (same) {
    std::size_t i = 0;
    for (const auto& [name, value] : values) {
      if (values_[i].first != name || values_[i].second != value) same = false;
      ++i;
    }
  }
  if (same && !message_.empty()) return;
  message_.assign(english);
  values_.clear();
  for (const auto& [name, value] : values) values_.emplace_back(name, value);
  Translate();
}

void Text::Translate() {
  messageLanguage_ = LanguageGeneration();
  std::string text = Tr(message_);
  if (!values_.empty()) {
    // Fill takes its values as views; a short list, so built on the stack.
    std::pair<std::string_view, std::string_view> views[8];
    const std::size_t n = std::min<std::size_t>(values_.size(), 8);
    for (std::size_t i = 0; i < n; ++i) views[i] = {values_[i].first, values_[i].second};
    text = FillFrom(text, std::span(views, n));
  }
  if (text == text_) return;
  text_ = std::move(text);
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
  const int pixelSize = static_cast<int>(std::lround(fontSize * pixelsPerUnit));
  if (pixelSize <= 0 || pixelsPerUnit <= 0.0f) return;
  if (!message_.empty() && messageLanguage_ != LanguageGeneration()) Translate();
  Prepare(ctx.device, pixelSize);

  // The block: lines stacked from the top, each as wide as its texture.
  float blockH = 0.0f;
  float blockW = 0.0f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Texture* t = lines_[i];
    const float h = t ? static_cast<float>(t->height()) / pixelsPerUnit : fontSize;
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
      const float h = t ? static_cast<float>(t->height()) / pixelsPerUnit : fontSize;
      if (t && t->width() > 0) {
        const float w = static_cast<float>(t->width()) / pixelsPerUnit;
        const RectF line{r.x + (r.w - w) * align.x + offset.x, y - h + offset.y, w, h};
        DrawUiQuad(ctx.device, ctx.toPixels, line, t, {0.0f, 0.0f, 1.0f, 1.0f}, c);
      }
      y -= h * lineSpacing;
    }
  };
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
