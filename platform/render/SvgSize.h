#pragma once
// The size an SVG file is drawn at, read from the width and height of its <svg> element (or
// its viewBox when those are missing). Both render devices and the sprite library use it: the
// SDL device rasterises at this size times the scale asked, the null device reports it.

#include <string>

#include "platform/base/Math.h"

namespace engine {

struct SvgSizeResult {
  bool ok = false;
  Vec2 size;          // pixels (user units); valid when ok
  std::string error;  // "cannot open file", "no <svg> element", ...; set when !ok
};

// Reads only the opening of the file. Accepts plain numbers and "px"; other units are an error.
SvgSizeResult ReadSvgSize(const std::string& path);

// What a render device checks before it rasterises an SVG at `scale`: a positive scale and a
// readable size. A failure is logged with the path and the reason, and `ok` is false.
SvgSizeResult CheckSvgForRaster(const std::string& path, float scale);

// The same, on the text of a document (for tests and callers that already hold the text).
SvgSizeResult ParseSvgSize(const std::string& text);

}  // namespace engine
