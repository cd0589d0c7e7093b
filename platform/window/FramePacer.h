#pragma once
// Paces the window's frame loop to a target rate when presenting does not (no vsync, or a
// display faster than the target): after each frame it says how long to wait so that frames
// begin one period apart on average. A frame a little late is made up by the next wait; one
// more than a whole period late (a stall, a dragged window) starts the schedule again from
// now, so the loop never rushes through a burst of frames to catch up.
//
// It reads no clock itself: the loop passes the time, so tests can drive it with any times.

namespace engine {

class FramePacer {
 public:
  // Frames per second to pace to; 0 or less paces nothing. A new rate starts a new schedule.
  void SetTargetFrameRate(int framesPerSecond);
  int targetFrameRate() const { return rate_; }

  // Called when a frame has ended, with the time in seconds (any steady origin). Returns the
  // seconds to wait before the next frame begins; 0 when it is due already.
  double WaitAfterFrame(double now);

  // Forgets the schedule; the next frame is due at once.
  void Reset() { started_ = false; }

 private:
  int rate_ = 0;
  double period_ = 0.0;
  double next_ = 0.0;  // when the frame after the one that just ended should begin
  bool started_ = false;
};

}  // namespace engine
