#pragma once
// Fits a panel into the part of the screen that no notch, rounded corner or system bar covers,
// by setting the panel's anchors to the device's safe area. Fitted when enabled; a later change
// of the safe area takes effect the next time the component is enabled.

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/gui/RectTransform.h"
#include "platform/render/RenderDevice.h"

class SafeArea : public engine::Component {
 public:
  engine::Handle<engine::RectTransform> Panel;  // its parent covers the whole screen
  engine::RectF LastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};

  void OnEnable() override { Refresh(); }
  void Refresh();
  engine::RectF GetSafeArea() const;
  void ApplySafeArea(engine::RectF r);
};
