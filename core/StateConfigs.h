#pragma once
// The stage records: ordinary stages cover a range of stage numbers and give ranges and chances
// to draw from; boss stages have fixed numbers and come after the ordinary stage whose number
// is their FinishedState. Loaded from the game settings and validated there, once; the game
// manager of each scene holds its own copy. The target's pictures are named as in the art (the
// manager looks them up when it sets a stage up).

#include <string>
#include <vector>

#include "core/EasyType.h"

struct NormalStateConfig {
  std::string NormalSprite;                     // the target's picture
  std::vector<std::string> BrokenPiece_normal;  // its pieces' pictures, in the target's order
  bool clockVise = true;
  bool antiClockVise = true;
  int elementNo = 0;
  int MinState = 1;
  int MaxState = 2;
  int MinKnifeNumber = 1;
  int MaxKnifeNumber = 2;
  int MinTargetRotatingSpeed = 90;
  int MaxTargetRotatingSpeed = 91;
  float CoinFrequency = 0.0f;
  int minCoinNumber = 0;
  int maxCoinNumber = 1;
  float StaticKnifeFrequency = 0.0f;
  int minStaticKnifeNumber = 0;
  int maxStaticKnifeNumber = 1;
  float ObstacleFrequency = 0.0f;
  int minObstacleNumber = 0;
  int maxObstacleNumber = 1;
  std::vector<LerpType> LerpTypes{LerpType::Liner};
};

struct BossStateConfig {
  std::string BossSprite;  // the boss target's picture
  std::string BossName;
  int FinishedState = 5;
  int KnifeNumber = 1;
  int MinRotatingSpeed = 90;
  int MaxRotatingSpeed = 91;
  int CoinNumber = 0;
  int StaticKnifeNumber = 0;
  int ObstacleNumber = 0;
  std::vector<LerpType> LerpTypes{LerpType::Liner};
};
