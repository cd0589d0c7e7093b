/*
 * Keeps a text's string, finds the size and line breaks at which to draw it, and paints its lines
 * as textured quads. SetText and SetMessage only settle the string and raise version_; measuring
 * and texture lookups wait for DrawUi. There the order counts: Translate refreshes a message left
 * in an older language, Fit chooses the size and may fill wrapped_, then Prepare looks up one
 * texture a line from wrapped_ or text_. Fit and Prepare return early while their saved inputs
 * still match, with version_ and wrapVersion_ standing in for comparing strings.
 */
#include "platform/gui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/base/Utf8.h"
#include "platform/engine/Access.h"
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
      backdropInHighContrast(other.backdropInHighContrast),
      followsTextSize(other.followsTextSize),
      fitToRect(other.fitToRect),
      minFontScale(other.minFontScale),
      text_(other.text_),
      message_(other.message_),
      values_(other.values_),
      messageLanguage_(other.messageLanguage_) {
  // The list above leaves out the caches, so cachedDevice_ and fitDevice_ start null and a copy's
  // first draw cannot hit either one. lines_ starts empty too and needs its own room.
  lines_.reserve(kReservedLines);
}

void Text::SetText(std::string_view text) {
  // Cleared before the comparison below: even if the same words stay on screen, they must stop
  // following the language.
  message_.clear();
  values_.clear();
  if (text == text_) return;
  text_.assign(text);
  ++version_;
}

void Text::SetMessage(std::string_view english, MessageValues values) {
  // The size test also guards the loop below, which indexes values_ by position.
  bool same = english == message_ && values.size() == values_.size() && messageLanguage_ == LanguageGeneration();
  if (same) {
    std::size_t i = 0;
    for (const auto& [name, value] : values) {
      if (values_[i].first != name || values_[i].second != value) same = false;
      ++i;
    }
  }
  // An empty message_ means no message is shown, yet an empty `english` would match it; without
  // the second test the call would return with SetText's string still showing.
  if (same && !message_.empty()) return;
  message_.assign(english);
  values_.clear();
  for (const auto& [name, value] : values) values_.emplace_back(name, value);
  Translate();
}

void Text::Translate() {
  // Noted even when the wording turns out the same, or DrawUi would translate again on each draw.
  messageLanguage_ = LanguageGeneration();
  std::string text = Tr(message_);
  if (!values_.empty()) {
    // Fill takes its values as views; a short list, so built on the stack.
    std::pair<std::string_view, std::string_view> views[8];
    // Only the first eight values are passed on, the room there is in `views`.
    const std::size_t n = std::min<std::size_t>(values_.size(), 8);
    for (std::size_t i = 0; i < n; ++i) views[i] = {values_[i].first, values_[i].second};
    text = FillFrom(text, std::span(views, n));
  }
  // An unchanged translation leaves version_ alone, so the fit and the line textures stay valid.
  if (text == text_) return;
  text_ = std::move(text);
  ++version_;
}

void Text::Prepare(RenderDevice& device, int pixelSize) {
  if (cachedDevice_ == &device && cachedVersion_ == version_ && cachedPixelSize_ == pixelSize && cachedBold_ == bold &&
      cachedGeneration_ == device.textGeneration() && cachedWrapVersion_ == wrapVersion_ && !lines_.empty())
    return;
  cachedDevice_ = &device;
  cachedGeneration_ = device.textGeneration();
  cachedVersion_ = version_;
  cachedWrapVersion_ = wrapVersion_;
  cachedPixelSize_ = pixelSize;
  cachedBold_ = bold;
  lines_.clear();
  std::string_view rest = wrapped_.empty() ? std::string_view(text_) : std::string_view(wrapped_);
  // Pushes before it tests for the end, so an empty text still gives one line and "a\n" gives two,
  // the second empty.
  while (true) {
    const std::size_t cut = rest.find('\n');
    lines_.push_back(device.TextTexture(rest.substr(0, cut), pixelSize, bold));
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
}

namespace {

// Where a line may break: after a space, and around the characters of the scripts written
// without spaces (kana, CJK ideographs, fullwidth forms), but never before their closing
// punctuation.
bool IsCjk(char32_t c) {
  // Hangul syllables (from 0xAC00) fall between these ranges, so Korean breaks only at its spaces.
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF);
}
bool IsClosing(char32_t c) {
  switch (c) {
    case U'、': case U'。': case U'，': case U'．': case U'！': case U'？': case U'」': case U'』': case U'）':
    case U'：': case U'；': case U'ー': case U'…': case U'〉': case U'》': case U'!': case U'?': case U'.': case U',':
    case U':': case U';': case U')':
      return true;
    default:
      return false;
  }
}
// The pieces a line may break between: each ends at a break opportunity.
std::vector<std::string_view> BreakPieces(std::string_view line) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0, at = 0;
  char32_t previous = 0;
  while (at < line.size()) {
    std::size_t length = 1;
    const char32_t c = DecodeUtf8(line, at, length);
    // `at > start` keeps a line that opens with a CJK character from yielding an empty first
    // piece.
    const bool breakBefore = at > start && ((IsCjk(c) && !IsClosing(c)) || (IsCjk(previous) && !IsClosing(c)) ||
                                            (previous == U' ' && c != U' '));
    if (breakBefore) {
      pieces.push_back(line.substr(start, at - start));
      start = at;
    }
    previous = c;
    at += length;
  }
  if (start < line.size()) pieces.push_back(line.substr(start));
  return pieces;
}
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

int Text::Fit(RenderDevice& device, int pixelSize, int width, int height) {
  if (fitDevice_ == &device && fitVersion_ == version_ && fitFor_[0] == pixelSize && fitFor_[1] == width &&
      fitFor_[2] == height && fitBold_ == bold)
    return fittedSize_;
  fitDevice_ = &device;
  fitVersion_ = version_;
  fitFor_[0] = pixelSize;
  fitFor_[1] = width;
  fitFor_[2] = height;
  fitBold_ = bold;
  const std::string before = wrapped_;
  wrapped_.clear();

  // The block's size at a size: the widest line, and the lines stacked as DrawUi stacks them.
  auto measure = [&](std::string_view text, int size, int& w, int& h) {
    w = 0;
    h = 0;
    float stacked = 0.0f;
    std::size_t start = 0;
    while (true) {
      const std::size_t cut = text.find('\n', start);
      const std::string_view line = text.substr(start, cut == std::string_view::npos ? cut : cut - start);
      int lw = 0, lh = 0;
      // A line that cannot be measured still takes up a line's height.
      if (!device.MeasureText(line, size, bold, lw, lh)) lh = size;
      w = std::max(w, lw);
      if (cut == std::string_view::npos) {
        stacked += static_cast<float>(lh);
        break;
      }
      stacked += static_cast<float>(lh) * lineSpacing;
      start = cut + 1;
    }
    h = static_cast<int>(std::ceil(stacked));
  };
  auto fits = [&](std::string_view text, int size) {
    int w = 0, h = 0;
    measure(text, size, w, h);
    // A height of 0 means no limit on height; the width is checked regardless.
    return w <= width && (height <= 0 || h <= height);
  };
  // Each line broken greedily into as few lines as fit the width at this size.
  auto wrap = [&](int size) {
    std::string out;
    std::size_t start = 0;
    while (true) {
      const std::size_t cut = text_.find('\n', start);
      const std::string_view line =
          std::string_view(text_).substr(start, cut == std::string::npos ? cut : cut - start);
      std::string current;
      for (std::string_view piece : BreakPieces(line)) {
        std::string candidate = current + std::string(piece);
        int w = 0, h = 0;
        // Measured without its end spaces, so a space at the break costs no width. A piece too
        // wide by itself stays whole on its own line, and the empty test avoids a blank line
        // before it.
        if (!current.empty() && device.MeasureText(Trimmed(candidate), size, bold, w, h) && w > width) {
          out += Trimmed(current);
          out += '\n';
          current.assign(piece);
        } else {
          current = std::move(candidate);
        }
      }
      out += Trimmed(current);
      if (cut == std::string::npos) break;
      out += '\n';
      start = cut + 1;
    }
    return out;
  };

  int size = pixelSize;
  if (!fits(text_, size)) {
    const int smallest = std::max(1, static_cast<int>(std::floor(static_cast<float>(pixelSize) * minFontScale)));
    int w = 0, h = 0;
    measure(text_, size, w, h);
    float share = w > 0 ? static_cast<float>(width) / static_cast<float>(w) : 1.0f;
    if (height > 0 && h > 0) share = std::min(share, static_cast<float>(height) / static_cast<float>(h));
    // std::clamp needs smallest <= pixelSize, so minFontScale must not exceed 1.
    size = std::clamp(static_cast<int>(std::floor(static_cast<float>(pixelSize) * share)), smallest, pixelSize);
    // The block grows a little faster than its size (hinting): a step or two down makes it fit.
    for (int step = 0; step < 6 && size > smallest && !fits(text_, size); ++step) --size;
    if (!fits(text_, size)) {
      // Wrapped at the smallest size, then smaller still while it is too tall or a word too wide.
      size = smallest;
      const int floorSize = std::max(1, pixelSize / 4);
      std::string broken = wrap(size);
      while (!fits(broken, size) && size > floorSize) {
        // Drops about a tenth a step but at least 1, so the loop ends: 28, 26, 24 and so on,
        // stopping at a quarter of pixelSize whether or not the text fits by then. Breaks are
        // found anew, as smaller words fill lines differently.
        size = std::max(floorSize, size - std::max(1, size / 10));
        broken = wrap(size);
      }
      if (broken != text_) wrapped_ = std::move(broken);
    }
  }
  // A narrower place can move the breaks while text and size stay the same; this count is what
  // makes Prepare look the lines up again.
  if (wrapped_ != before) ++wrapVersion_;
  fittedSize_ = size;
  return size;
}

void Text::DrawUi(const UiDrawContext& ctx) {
  const float pixelsPerUnit = ctx.canvasScale * ctx.device.PixelScale();  // real pixels per canvas unit
  // Every text is drawn at the player's text size: the one place the sizes grow.
  const float size = followsTextSize ? fontSize * Access::TextScale() : fontSize;
  const int pixelSize = static_cast<int>(std::lround(size * pixelsPerUnit));
  if (pixelSize <= 0 || pixelsPerUnit <= 0.0f) return;
  // Must come before Fit, which measures text_.
  if (!message_.empty() && messageLanguage_ != LanguageGeneration()) Translate();
  const int drawnSize =
      fitToRect && ctx.rect.w > 0.0f
          ? Fit(ctx.device, pixelSize, static_cast<int>(std::floor(ctx.rect.w * pixelsPerUnit + 0.5f)),
                ctx.rect.h > 0.0f ? static_cast<int>(std::floor(ctx.rect.h * pixelsPerUnit + 0.5f)) : 0)
          : pixelSize;
  Prepare(ctx.device, drawnSize);

  // The block: lines stacked from the top, each as wide as its texture.
  float blockH = 0.0f;
  float blockW = 0.0f;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const Texture* t = lines_[i];
    const float h = t ? static_cast<float>(t->height()) / pixelsPerUnit : size;
    blockH += i + 1 < lines_.size() ? h * lineSpacing : h;
    if (t) blockW = std::max(blockW, static_cast<float>(t->width()) / pixelsPerUnit);
  }
  // Stored before the alpha test below, so drawnSize() is current for a fully transparent text
  // too.
  drawnSize_ = {blockW, blockH};

  const Color fill = Multiply(color, ctx.tint);
  if (fill.a <= 0.0f) return;
  const RectF r = ctx.rect;
  const Vec2 align = AlignmentFractions(alignment);
  // With y up, align.y 1 puts the block at the rectangle's top and 0 at its bottom. At 0.5, a
  // block 40 high in a rectangle from 0 to 100 has its top at 70 and its bottom at 30.
  const float top = r.y + r.h - (r.h - blockH) * (1.0f - align.y);

  // `y` is the top edge of the current line and moves down. A missing or zero-width line draws
  // nothing but keeps its place.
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
    // Reaches `pad` beyond the block on each side and half of it above and below: size 50 gives 11
    // and 5.5.
    const RectF plate{r.x + (r.w - blockW) * align.x - pad, top - blockH - pad * 0.5f, blockW + 2.0f * pad,
                      blockH + pad};
    // Only the fill's alpha is taken, so the plate fades with the text but keeps its own colour;
    // the shadow and outline do the same.
    DrawUiQuad(ctx.device, ctx.toPixels, plate, nullptr, {}, Multiply(kContrastBackdrop, Color{1.0f, 1.0f, 1.0f, fill.a}));
  }
  if (shadowOffset.x != 0.0f || shadowOffset.y != 0.0f)
    drawLines(shadowOffset, Multiply(shadowColor, Color{1.0f, 1.0f, 1.0f, fill.a}));
  if (outlineWidth > 0.0f) {
    const Color c = Multiply(outlineColor, Color{1.0f, 1.0f, 1.0f, fill.a});
    const float d = outlineWidth;
    // About 1/√2, which puts the diagonal copies as far out as the straight ones: for width 4,
    // (2.83, 2.83) is 4 away.
    const float e = outlineWidth * 0.7071f;
    const Vec2 around[8] = {{d, 0}, {-d, 0}, {0, d}, {0, -d}, {e, e}, {-e, e}, {e, -e}, {-e, -e}};
    for (const Vec2& o : around) drawLines(o, c);
  }
  // Drawn last, so the text lies over its plate, shadow and outline.
  drawLines({}, fill);
}

}  // namespace engine
