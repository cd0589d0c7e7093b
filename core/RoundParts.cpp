#include "core/RoundParts.h"

#include "platform/engine/Object.h"

namespace {
engine::Handle<RoundScreens> screens;
}  // namespace

RoundScreens* RoundScreens::Instance() { return screens.Get(); }

void RoundScreens::Claim() {
  if (!screens) screens = this;
}

void RoundScreens::Release() {
  if (screens == this) screens.Reset();
}
