/*
 * Works out the size of an SVG by scanning its text instead of parsing the XML: it finds the svg
 * element, reads width and height from it, and turns to the viewBox when either is missing.
 * ReadSvgSize feeds that scan the start of a file, and CheckSvgForRaster adds the scale test and
 * logs failures. A refused scale is only logged; its result carries no error text.
 */
#include "platform/render/SvgSize.h"

#include <cstdlib>
#include <fstream>
#include <optional>
#include <string_view>

#include "platform/base/Log.h"

namespace engine {
namespace {

// The value of attribute `name` inside the element text, or nullopt.
std::optional<std::string_view> Attribute(std::string_view element, std::string_view name) {
  std::size_t at = 0;
  while ((at = element.find(name, at)) != std::string_view::npos) {
    // Whitespace must come before the name, so a search for width passes over stroke-width.
    const bool startsWord = at > 0 && (element[at - 1] == ' ' || element[at - 1] == '\t' || element[at - 1] == '\n' ||
                                       element[at - 1] == '\r');
    std::size_t i = at + name.size();
    while (i < element.size() && (element[i] == ' ' || element[i] == '\t' || element[i] == '\n')) ++i;
    if (startsWord && i < element.size() && element[i] == '=') {
      ++i;
      while (i < element.size() && (element[i] == ' ' || element[i] == '\t' || element[i] == '\n')) ++i;
      if (i < element.size() && (element[i] == '"' || element[i] == '\'')) {
        const char quote = element[i];
        const std::size_t end = element.find(quote, i + 1);
        if (end != std::string_view::npos) return element.substr(i + 1, end - i - 1);
      }
      return std::nullopt;
    }
    at += name.size();
  }
  return std::nullopt;
}

// A length in pixels: "640", "640.5", "640px". Anything else (percentages, mm, em) is refused.
std::optional<float> Length(std::string_view text) {
  // strtof needs a terminated string, which a view into the element is not.
  const std::string s(text);
  char* end = nullptr;
  const float v = std::strtof(s.c_str(), &end);
  if (end == s.c_str()) return std::nullopt;
  std::string_view rest(end);
  while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  if (!rest.empty() && rest != "px") return std::nullopt;
  // Written as a negation so that NaN is refused along with zero and negative lengths.
  if (!(v > 0.0f)) return std::nullopt;
  return v;
}

}  // namespace

SvgSizeResult ParseSvgSize(const std::string& text) {
  SvgSizeResult r;
  std::size_t start = std::string::npos;
  for (std::size_t at = text.find("<svg"); at != std::string::npos; at = text.find("<svg", at + 4)) {
    // The character after the match must end the tag name, or a longer name that begins with svg
    // would be taken too.
    const char next = at + 4 < text.size() ? text[at + 4] : '\0';
    if (next == ' ' || next == '\t' || next == '\n' || next == '\r' || next == '>') {
      start = at;
      break;
    }
  }
  if (start == std::string::npos) {
    r.error = "no <svg> element";
    return r;
  }
  const std::size_t end = text.find('>', start);
  if (end == std::string::npos) {
    r.error = "the <svg> element is not closed";
    return r;
  }
  const std::string_view element(text.data() + start, end - start);
  const auto width = Attribute(element, "width");
  const auto height = Attribute(element, "height");
  if (width && height) {
    const auto w = Length(*width);
    const auto h = Length(*height);
    // Once both attributes are present they decide the result: a width of 100% is an error even if
    // the element has a viewBox.
    if (!w || !h) {
      r.error = "width and height must be positive pixel lengths (got \"" + std::string(*width) + "\" and \"" +
                std::string(*height) + "\")";
      return r;
    }
    r.ok = true;
    r.size = {*w, *h};
    return r;
  }
  if (const auto viewBox = Attribute(element, "viewBox")) {
    const std::string s(*viewBox);
    float v[4];
    const char* p = s.c_str();
    for (float& x : v) {
      char* next = nullptr;
      x = std::strtof(p, &next);
      // strtof did not advance, so fewer than four numbers could be read.
      if (next == p) {
        r.error = "viewBox \"" + s + "\" is not four numbers";
        return r;
      }
      p = next;
      while (*p == ' ' || *p == ',') ++p;
    }
    // The last two of the four numbers are the width and height: "0 0 640 480" gives 640 by 480.
    if (v[2] > 0.0f && v[3] > 0.0f) {
      r.ok = true;
      r.size = {v[2], v[3]};
      return r;
    }
  }
  r.error = "the <svg> element has neither width and height nor a usable viewBox";
  return r;
}

SvgSizeResult ReadSvgSize(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    SvgSizeResult r;
    r.error = "cannot open file";
    return r;
  }
  // The root element comes first; a prologue or comments rarely take more than a few KiB.
  std::string text(16384, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  // A file shorter than the buffer is normal, and gcount tells how much arrived; the cut drops the
  // zero bytes left over. In a longer file, an svg element that closes beyond the first 16384
  // bytes is not found whole and gives an error.
  text.resize(static_cast<std::size_t>(in.gcount()));
  return ParseSvgSize(text);
}

SvgSizeResult CheckSvgForRaster(const std::string& path, float scale) {
  // The negated test refuses NaN as well.
  if (!(scale > 0.0f)) {
    LogError(path + ": cannot rasterise at scale " + std::to_string(scale) + " (must be positive)");
    return {};
  }
  SvgSizeResult size = ReadSvgSize(path);
  if (!size.ok) LogError(path + ": " + size.error);
  return size;
}

}  // namespace engine
