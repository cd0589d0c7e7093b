#pragma once
// Whether a rewarded video is ready to be shown: the advertising controller that started last
// holds a rewarded ad that reports itself loaded. Without a controller nothing is ever ready,
// so a lost throw ends the round.

#include "services/AdmobAds.h"

class RewardedVideo {
 public:
  static bool IsLoaded() { return AdmobAds::RewardedAdLoaded(); }
};
