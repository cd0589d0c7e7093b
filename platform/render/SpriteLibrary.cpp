#include "platform/render/SpriteLibrary.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/render/LayoutScreen.h"
#include "platform/render/SvgSize.h"

namespace engine {
namespace {

bool PositiveNumber(const nlohmann::json& j) {
  return j.is_number() && std::isfinite(j.get<double>()) && j.get<double>() > 0.0;
}

}  // namespace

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

  std::ifstream in(manifestPath);
  if (!in) {
    fail("(file)", "cannot be opened");
    finish();
  }
  nlohmann::json root;
  try {
    root = nlohmann::json::parse(in);
  } catch (const nlohmann::json::parse_error& e) {
    fail("(file)", std::string("is not valid JSON (") + e.what() + ")");
    finish();
  }
  if (!root.is_object()) {
    fail("(file)", "must hold a JSON object");
    finish();
  }

  double defaultPpu = 192.0;
  if (root.contains("pixelsPerUnit")) {
    if (PositiveNumber(root["pixelsPerUnit"]))
      defaultPpu = root["pixelsPerUnit"].get<double>();
    else
      fail("pixelsPerUnit", "must be a positive number");
  }
  if (!root.contains("sprites") || !root["sprites"].is_object()) {
    fail("sprites", "must be an object of sprite records by name");
    finish();
  }
  if (screenPixelsPerUnit <= 0.0f) screenPixelsPerUnit = ScreenPixelsPerUnit(device);
  const std::filesystem::path dir = std::filesystem::path(manifestPath).parent_path();

  auto loadOne = [&](const std::string& name, const nlohmann::json& record) {
    const std::string field = "sprites." + name;
    if (!record.is_object()) {
      fail(field, "must be an object with at least \"file\"");
      return;
    }
    if (!record.contains("file") || !record["file"].is_string() || record["file"].get<std::string>().empty()) {
      fail(field + ".file", "must name an SVG file beside the manifest");
      return;
    }
    const std::string file = record["file"].get<std::string>();
    Vec2 pivot{0.5f, 0.5f};
    if (record.contains("pivot")) {
      const auto& p = record["pivot"];
      if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number() ||
          !std::isfinite(p[0].get<double>()) || !std::isfinite(p[1].get<double>())) {
        fail(field + ".pivot", "must be two numbers [x, y], 0..1 from the bottom left");
        return;
      }
      pivot = {p[0].get<float>(), p[1].get<float>()};
    }
    double ppu = defaultPpu;
    if (record.contains("pixelsPerUnit")) {
      if (!PositiveNumber(record["pixelsPerUnit"])) {
        fail(field + ".pixelsPerUnit", "must be a positive number");
        return;
      }
      ppu = record["pixelsPerUnit"].get<double>();
    }
    const std::string svgPath = (dir / file).string();
    const SvgSizeResult size = ReadSvgSize(svgPath);
    if (!size.ok) {
      fail(field + ".file", svgPath + ": " + size.error);
      return;
    }
    const float scale = screenPixelsPerUnit / static_cast<float>(ppu);
    const Texture* texture = device.LoadSvg(svgPath, scale);
    if (!texture) {
      fail(field + ".file", svgPath + ": cannot be rasterised");
      return;
    }
    auto& slot = sprites_[name];
    if (!slot) slot = std::make_unique<Sprite>();
    slot->name = name;
    slot->texture = texture;
    slot->uv = {0.0f, 0.0f, 1.0f, 1.0f};
    slot->sizePixels = size.size;
    slot->pixelsPerUnit = static_cast<float>(ppu);
    slot->pivot = pivot;
  };
  // The pictures asked for first go to the device first, so they are rasterised before the rest.
  const nlohmann::json& sprites = root["sprites"];
  for (std::string_view name : first)
    if (auto it = sprites.find(name); it != sprites.end()) loadOne(it.key(), *it);
  for (const auto& [name, record] : sprites.items())
    if (std::find(first.begin(), first.end(), name) == first.end()) loadOne(name, record);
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

std::vector<std::string> SpriteLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(sprites_.size());
  for (const auto& [name, sprite] : sprites_) names.push_back(name);
  return names;
}

}  // namespace engine
