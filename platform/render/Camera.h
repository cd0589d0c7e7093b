#pragma once
// The orthographic camera the world is drawn through. Portrait: the view is
// 2 * orthographicSize world units tall (10 by default) and as wide as the screen's aspect
// allows, centred on the camera object's position (its rotation is not used). A camera with
// keepWidthBelowAspect set keeps, on screens narrower than that aspect, the width its view has
// at that aspect and shows more height instead: a tall phone sees the play field as wide as the
// reference phone does, with more above and below it.
//
// Coordinates:
//   world     units, y up; z of a world point is its depth;
//   viewport  0..1 across the view from its bottom left; z is the distance in front of the
//             camera (world z minus the camera's z);
//   screen    pixels of the screen the game lays out against (the render device's output
//             size), origin at the top left, y down, the same as pointer positions in Input.

#include <vector>

#include "platform/base/Math.h"
#include "platform/engine/Component.h"

namespace engine {

class Camera : public Component {
 public:
  static constexpr float kDefaultOrthographicSize = 5.0f;

  // Half the view's height in world units (on a screen narrower than keepWidthBelowAspect, half
  // the height it has at that aspect).
  float orthographicSize = kDefaultOrthographicSize;
  // Width over height below which the view keeps its width rather than its height; 0 keeps the
  // height on every screen.
  float keepWidthBelowAspect = 0.0f;
  // The backdrop: what the frame is cleared to before anything is drawn.
  Color backgroundColor{0.13f, 0.12f, 0.20f, 1.0f};

  // The enabled camera of an active object tagged "MainCamera", else the first enabled
  // camera; null when there is none.
  static Camera* main();

  // Size of the screen in pixels, shared by every camera. The frame renderer sets it from its
  // device each frame; it starts as the 1080x1920 reference screen.
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 pixels);

  float aspect() const;         // width / height of the screen
  float HalfHeight() const;     // half the view's height in world units
  Vec2 ViewSize() const;        // world units shown across and up
  float PixelsPerUnit() const;  // screen pixels per world unit
  Vec3 ViewportToWorldPoint(Vec3 viewport) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;

  void OnEnable() override;
  void OnDisable() override;
  ~Camera() override;

 private:
  void Leave();
  bool listed_ = false;
};

}  // namespace engine
