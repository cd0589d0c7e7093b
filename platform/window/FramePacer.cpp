#include "platform/window/FramePacer.h"

namespace engine {

void FramePacer::SetTargetFrameRate(int framesPerSecond) {
  if (framesPerSecond < 0) framesPerSecond = 0;
  if (framesPerSecond == rate_) return;
  rate_ = framesPerSecond;
  period_ = rate_ > 0 ? 1.0 / rate_ : 0.0;
  started_ = false;
}

double FramePacer::WaitAfterFrame(double now) {
  if (period_ <= 0.0) return 0.0;
  if (!started_) {
    // The first frame's start is unknown: the schedule begins with the next one, now.
    started_ = true;
    next_ = now;
    return 0.0;
  }
  next_ += period_;
  if (now - next_ > period_) {
    next_ = now;
    return 0.0;
  }
  return next_ > now ? next_ - now : 0.0;
}

}  // namespace engine
