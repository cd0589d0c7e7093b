/*
 * Keeps one screens slot for the run: a claim takes it only while it is empty, and a release
 * clears it only for its holder.
 */
#include "core/RoundParts.h"

#include "platform/engine/Object.h"
#include "platform/engine/RunContext.h"

namespace {
// This run's screens.
engine::Handle<RoundScreens>& Screens() { return engine::RunContext::Current().Get<engine::Handle<RoundScreens>>(); }
}  // namespace

RoundScreens* RoundScreens::Instance() { return Screens().Get(); }

void RoundScreens::Claim() {
  if (!Screens()) Screens() = this;
}

void RoundScreens::Release() {
  if (Screens() == this) Screens().Reset();
}
