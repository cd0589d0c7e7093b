/*
 * Turns the art manifest into textured sprites kept by name. Load checks the manifest as a whole
 * before it touches a sprite, then takes the records one at a time: fields, SVG size, texture and,
 * last, the stored Sprite. Faults of single records are gathered and thrown together at the end,
 * so a caller that catches the exception still has the sound sprites. The lookups only read the
 * map that Load fills, so before a Load they find nothing.
 */
#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <utility>

#include "platform/base/CheckedJson.h"
#include "platform/render/LayoutScreen.h"
#include "platform/render/SvgSize.h"

namespace engine {
namespace {

// Fields the art's own tools write into a record (assets/art/src/make_art.py); the game reads
// none of them, but they are known, so a misspelt field of any kind is an error.
constexpr std::string_view kArtToolFields[] = {"kind",      "radius",          "pieceOf",     "pieceIndex",
                                               "tipOffset", "collectionIndex", "displayName", "note"};
constexpr std::size_t kMaxManifestBytes = 1 << 20;
constexpr double kMaxPixelsPerUnit = 1e6;

}  // namespace

// The smaller of the two ratios wins, so both the view's height and its reference width fit the
// output. With an output 1080 high and wide enough, a view of 10 units and a pixel scale of 1, the
// result is 108.
float SpriteLibrary::ScreenPixelsPerUnit(const RenderDevice& device, float viewHeightUnits) {
  const Vec2 out = device.OutputSize();
  return std::min(out.y / viewHeightUnits, out.x / (viewHeightUnits * kReferenceAspect)) * device.PixelScale();
}

void SpriteLibrary::Load(RenderDevice& device, const std::string& manifestPath, float screenPixelsPerUnit,
                         std::span<const std::string_view> first) {
  std::vector<std::string> errors;
  auto fail = [&](const std::string& field, const std::string& rule) {
    errors.push_back(manifestPath + ": " + field + ": " + rule);
  };
  auto finish = [&] {
    if (errors.empty()) return;
    std::string all;
    for (const auto& e : errors) all += (all.empty() ? "" : "\n") + e;
    throw std::runtime_error(all);
  };

  // The whole file first: its syntax, a key given twice anywhere, the top level's fields.
  std::optional<JsonDocument> doc;
  std::vector<std::pair<std::string, JsonValue>> records;
  double defaultPpu = 192.0;
  try {
    doc = JsonDocument::Load(manifestPath, kMaxManifestBytes);
    JsonObject top(doc->Root());
    if (auto v = top.Get("pixelsPerUnit")) defaultPpu = v->Above(0.0);
    // Asking for a field marks it as known, so CheckUnknown has to come after each field has been
    // asked for.
    top.Has("note");
    JsonObject sprites(top.Require("sprites"));
    records = sprites.Entries();
    top.CheckUnknown();
  } catch (const JsonError& e) {
    // A manifest that fails as a whole ends the load here, with the sprites of an earlier load
    // untouched.
    throw std::runtime_error(e.what());
  }
  if (screenPixelsPerUnit <= 0.0f) screenPixelsPerUnit = ScreenPixelsPerUnit(device);
  const std::filesystem::path dir = std::filesystem::path(manifestPath).parent_path();

  // Each record on its own: a broken one is reported and the sound ones load all the same.
  auto loadOne = [&](const std::string& name, const JsonValue& value) {
    std::string file;
    Vec2 pivot{0.5f, 0.5f};
    double ppu = defaultPpu;
    try {
      JsonObject record(value);
      file = record.Require("file").String();
      if (file.empty()) record.Fail("file", "must name an SVG file beside the manifest");
      if (auto p = record.Get("pivot")) {
        const auto xy = p->Items(2);
        if (xy.size() != 2) p->Fail("must be two numbers [x, y], 0..1 from the bottom left");
        pivot = {static_cast<float>(xy[0].Number()), static_cast<float>(xy[1].Number())};
      }
      // The lower bound is the smallest double above zero, because the scale below divides by this
      // value. A record without the field keeps the manifest's default.
      record.Read("pixelsPerUnit", ppu, std::nextafter(0.0, 1.0), kMaxPixelsPerUnit);
      for (std::string_view known : kArtToolFields) record.Has(known);
      record.CheckUnknown();
    } catch (const JsonError& e) {
      errors.push_back(e.what());
      return;
    }
    const std::string field = "sprites." + name;
    const std::string svgPath = (dir / file).string();
    const SvgSizeResult size = ReadSvgSize(svgPath);
    if (!size.ok) {
      fail(field + ".file", svgPath + ": " + size.error);
      return;
    }
    // With 108 screen pixels and 192 art pixels per unit the scale is 0.5625, so art 192 pixels
    // wide covers one unit and is rasterised 108 pixels wide.
    const float scale = screenPixelsPerUnit / static_cast<float>(ppu);
    const Texture* texture = device.LoadSvg(svgPath, scale);
    if (!texture) {
      fail(field + ".file", svgPath + ": cannot be rasterised");
      return;
    }
    // Reached only once the texture exists, so a record that fails on a second load leaves its
    // earlier sprite as it was.
    auto& slot = sprites_[name];
    if (!slot) slot = std::make_unique<Sprite>();
    slot->name = name;
    slot->texture = texture;
    slot->uv = {0.0f, 0.0f, 1.0f, 1.0f};
    // The size at scale 1, not that of the raster, so the sprite's world size does not depend on
    // the screen.
    slot->sizePixels = size.size;
    slot->pixelsPerUnit = static_cast<float>(ppu);
    slot->pivot = pivot;
  };
  // The pictures asked for first go to the device first, so they are rasterised before the rest.
  auto named = [&](std::string_view name) { return std::find(first.begin(), first.end(), name) != first.end(); };
  // Follows the order of `first`; a name the manifest lacks matches no record and is passed over
  // without an error.
  for (std::string_view name : first)
    for (const auto& [key, value] : records)
      if (key == name) loadOne(key, value);
  for (const auto& [key, value] : records)
    if (!named(key)) loadOne(key, value);
  // Throws only now, after the sound records are stored.
  finish();
}

const Sprite* SpriteLibrary::Get(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : it->second.get();
}

const Sprite& SpriteLibrary::Require(std::string_view name) const {
  if (const Sprite* s = Get(name)) return *s;
  throw std::out_of_range("no sprite named \"" + std::string(name) + "\" in the art manifest");
}

// The names come out sorted, as the map keeps its keys in order.
std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

}  // namespace engine
