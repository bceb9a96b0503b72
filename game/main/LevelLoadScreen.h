#pragma once
// The level progress screen: one of three arrangements of the characters in
// turn, a fence and a strip of ground that grow from the left with the
// progress, and at the end six mesh lists that play their ending
// animations before the level shows.
#include <array>
#include <memory>
#include <vector>

#include "engine/util/Vector2.h"
#include "game/util/ProgressScreen.h"

namespace Orvik {
class Sprite;
}
class AniMeshContainer;

// Which arrangements this round has shown; a new round starts when all
// three have been.
inline std::vector<bool> gLoadingPictureUsed;
inline int gLoadingPicture = 0;

class LevelLoadScreen : public ProgressScreen {
 public:
  static constexpr int kArrangements = 3;
  static constexpr int kMeshLists = 6;
  static constexpr float kEaseSeconds = 0.2f;
  // The ending animations get this long at most: one that never ends must
  // not keep the level from showing.
  static constexpr float kMaxEndingSeconds = 3.0f;

  LevelLoadScreen();
  ~LevelLoadScreen() override;
  void DrawProgress(float p) override;

  // Picks the next arrangement: one not yet used in this round, at random.
  static int ChooseArrangement();

  enum SpriteIndex { kBackground, kBackgroundFence, kFence, kGround, kFairy, kGardener, kGirl, kBoy, kSpriteCount };
  std::array<Orvik::Sprite*, kSpriteCount> mSprites{};
  std::array<std::unique_ptr<AniMeshContainer>, kMeshLists> mMeshLists;
  float mPrevious = 0.0f;
  float mCurrent = 0.0f;

 private:
  void DrawFrame(float f, float dt, bool& meshesGoing);
};
