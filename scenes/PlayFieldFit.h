#pragma once
// Where the play field goes on the screen at hand: the camera's zoom and the target's place.
// Whatever stands on the target's rim reaches out around it as the target turns; turned to the
// top it must stay below the play screen's header (the stage title and the stage dots, which
// a notch pushes down), and turned to the bottom it must stay above the knife that waits for
// the next throw. The target stands as near its preferred place as that allows; when the room
// between the header and the waiting knife is too small for it, the camera draws the whole
// field smaller until it fits. The game scene computes this once when it is built, for the
// screen and safe area of that moment, as the safe-area panels are fitted when they start.

#include "platform/base/Math.h"

struct PlayFieldRoom {
  engine::Vec2 screenSize{1080.0f, 1920.0f};  // output pixels
  // Pixels from the top of the screen down to the bottom of the header (notch included).
  float headerBottom = 0.0f;
  // Pixels kept free above the waiting knife's tip and below the header.
  float gap = 20.0f;
  // World units from the target's centre to the farthest point anything on its rim, or the
  // target's own picture, reaches.
  float reach = 3.0f;
  // Where the target stands when there is room for it there.
  engine::Vec2 preferredTarget{0.0f, 0.0f};
  // World units from the bottom edge of the view up to the tip of the waiting knife.
  float knifeTipAboveBottom = 2.35f;
  // The camera's half height in world units when the field fits as drawn.
  float orthographicSize = 5.0f;
};

struct PlayFieldFit {
  float orthographicSize = 5.0f;
  engine::Vec2 targetPosition;
};

// The camera stays centred on the world's origin. Never draws the field larger than
// `orthographicSize` gives; a header that leaves no room at all (more than the screen's height)
// zooms out by at most kMaxZoomOut.
PlayFieldFit FitPlayField(const PlayFieldRoom& room);

inline constexpr float kMaxZoomOut = 4.0f;
