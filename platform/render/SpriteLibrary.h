#pragma once
// The game's pictures by name, loaded from the art manifest (assets/art/manifest.json):
//
//   {"pixelsPerUnit": 192,
//    "sprites": {"coin": {"file": "coin.svg", "pivot": [0.5, 0.5]}, ...}}
//
// "file" names an SVG beside the manifest; "pivot" (optional, default the centre) is 0..1 from
// the picture's bottom left; a sprite may give its own "pixelsPerUnit". The file is read with the
// checked reader (platform/base/CheckedJson.h): a key given twice or a field nobody knows is an
// error. The fields the art's own tools write ("kind", "radius", "pieceOf", "pieceIndex",
// "tipOffset", "collectionIndex", "displayName") and a "note" anywhere are known and not read.
// Sprites keep their addresses for the library's life; loading again updates them in place.

#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RenderDevice.h"
#include "platform/render/Sprite.h"

namespace engine {

class SpriteLibrary {
 public:
  // Reads the manifest and makes a texture for every sprite on `device`, rasterised at
  // `screenPixelsPerUnit` real pixels per world unit (0: the device's, for a view 10 units
  // tall). The sprites named in `first` are handed to the device before the others, so a
  // device that rasterises in the background draws what the first frame shows first. Throws
  // std::runtime_error listing every broken entry, one per line, as "<manifest>: <field>:
  // <rule>"; the entries that are sound are loaded all the same.
  void Load(RenderDevice& device, const std::string& manifestPath, float screenPixelsPerUnit = 0.0f,
            std::span<const std::string_view> first = {});

  // The sprite of that name, or null.
  const Sprite* Get(std::string_view name) const;
  // The sprite of that name; throws std::out_of_range naming it when there is none.
  const Sprite& Require(std::string_view name) const;
  std::size_t size() const { return sprites_.size(); }
  std::vector<std::string> Names() const;

  // Real pixels per world unit on `device` when the view is `viewHeightUnits` tall on the
  // reference shape and keeps that shape's width on taller screens (Camera::keepWidthBelowAspect).
  static float ScreenPixelsPerUnit(const RenderDevice& device, float viewHeightUnits = 10.0f);

 private:
  std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites_;
};

}  // namespace engine
