#include "scenes/PlayFieldFit.h"

#include <algorithm>

PlayFieldFit FitPlayField(const PlayFieldRoom& room) {
  const float h = std::max(room.screenSize.y, 1.0f);
  // With the camera's half height s and its centre at 0, a pixel is 2s/h world units, so the
  // lowest place for the reach's top edge (under the header) and the highest for its bottom edge
  // (over the waiting knife) are, in world units:
  //   top(s)    =  s - (headerBottom + gap) * 2s/h
  //   bottom(s) = -s + knifeTipAboveBottom + gap * 2s/h
  const auto top = [&](float s) { return s - (room.headerBottom + room.gap) * 2.0f * s / h; };
  const auto bottom = [&](float s) { return -s + room.knifeTipAboveBottom + room.gap * 2.0f * s / h; };

  PlayFieldFit fit;
  fit.orthographicSize = room.orthographicSize;
  const float s0 = room.orthographicSize;
  if (top(s0) - bottom(s0) >= 2.0f * room.reach) {
    fit.targetPosition = {room.preferredTarget.x,
                          std::clamp(room.preferredTarget.y, bottom(s0) + room.reach, top(s0) - room.reach)};
    return fit;
  }
  // top(s) - bottom(s) = s * (2 - 2 (headerBottom + 2 gap) / h) - knifeTipAboveBottom grows with
  // s as long as the header leaves any of the screen: the smallest s that makes it 2 * reach.
  const float perUnit = 2.0f - 2.0f * (room.headerBottom + 2.0f * room.gap) / h;
  const float needed = 2.0f * room.reach + room.knifeTipAboveBottom;
  const float s = perUnit > needed / (s0 * kMaxZoomOut) ? needed / perUnit : s0 * kMaxZoomOut;
  fit.orthographicSize = std::max(s0, s);
  fit.targetPosition = {room.preferredTarget.x, top(fit.orthographicSize) - room.reach};
  return fit;
}
