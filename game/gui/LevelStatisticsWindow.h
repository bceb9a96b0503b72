#pragma once
// The window a won level ends with. It stages the result over about seven
// seconds: the level time, the bonus, the cup, the silver or gold extra
// counting up into the bonus, the best time, and a link to the achievements
// when some were completed. The first OK shows everything at once; the next
// one (or the first after the count-up) pays the points, saves and goes to
// the map, or after the last level plays the ending.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "game/gui/GameDialog.h"
#include "game/gui/TextButton.h"

namespace Orvik {
class Text;
}  // namespace Orvik
class AniMeshContainer;
class LevelTaskInfo;

class LevelStatisticsWindow : public GameDialog {
 public:
  static constexpr const char* kOkButton = "LEV_STAT_OK_BUTTON";
  static constexpr const char* kFile = "LevelStatistics.lua";
  static constexpr uint16_t kLastLevel = 67;
  // The profile's pending clip once the ending has been seen.
  static constexpr int32_t kEndingSeen = 5;
  // Cup indices: the order of the cups and their effects.
  static constexpr int32_t kNormalCup = 0;
  static constexpr int32_t kGoldCup = 1;
  static constexpr int32_t kSilverCup = 2;

  LevelStatisticsWindow();
  ~LevelStatisticsWindow() override;

  void Load() override;
  void Start() override;
  // False on the frame OK finishes the level.
  bool Update(Real eltime) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  void SetLevelNumber(int32_t number);
  void SetLevelTime(uint32_t minutes, uint32_t seconds);
  void SetBestTime(uint32_t minutes, uint32_t seconds);
  void SetBestTimeName(const std::u16string& name);
  // The link's caption: the hidden element's caption, a space, the count.
  void SetAchievementsText(int32_t count);
  void SetExtraPoints(float extra);
  void Reset();
  void SkipAnimation();

  // Pays the bonus, runs the won level's bookkeeping, goes to the map and
  // saves. Once per showing.
  void Finish();

  // "mm:ss", each with two digits at least.
  static std::string FormatTime(uint32_t minutes, uint32_t seconds);
  // The cup index of a time in whole seconds against the level's cup times.
  static int32_t CupIndex(uint32_t seconds, const LevelTaskInfo& task);
  // Whole seconds of a level clock, hours kept.
  static uint32_t WholeSeconds(float time);

  GuiWindow* Window() const { return mWindow; }

  // The running effects: the sparks of each staged line, the extra's, and
  // a twinkle per cup.
  std::unique_ptr<Orvik::ParticleSystem> mStatistics1;
  std::unique_ptr<Orvik::ParticleSystem> mStatistics2;
  std::unique_ptr<Orvik::ParticleSystem> mExtraEffect;
  std::unique_ptr<Orvik::ParticleSystem> mStatistics3;
  std::unique_ptr<Orvik::ParticleSystem> mStatistics4;
  std::vector<std::unique_ptr<Orvik::ParticleSystem>> mCupEffects;
  Orvik::ParticleSystem* mCupEffect = nullptr;  // the shown cup's, one of mCupEffects
  Orvik::SafeVector<AniMeshContainer*> mCups{"AniMeshContainer"};  // owned
  uint8_t mExtraVisible = 0;
  Orvik::Text* mExtraText = nullptr;  // owned
  Orvik::Rect mLinkRect;
  std::string mLinkFontName;
  int32_t mLevelNumber = 0;
  float mBonus = 0.0f;
  uint32_t mTotal = 0;
  int32_t mAchievementsCount = 0;
  float mExtra = 0.0f;
  float mRate = 0.0f;
  Orvik::SafeVector<uint32_t> mLevelTime{"unsigned int"};
  Orvik::SafeVector<uint8_t> mBestTime{"unsigned char"};
  int32_t mCup = kNormalCup;
  std::u16string mBestName;
  float mElapsed = 0.0f;
  float mAfterCount = 0.0f;
  // The level time, best time, bonus and cup steps have played their sound.
  uint8_t mShownOnce[4] = {};
  uint8_t mShown = 0;
  uint8_t mCounted = 0;
  uint8_t mSkipped = 0;
  uint8_t mLinkVisible = 0;
  float mAddScoreTimer = 0.5f;
  TextButton mLink;
  bool mFinished = false;
  // Told of every sound the window plays, for whoever watches the sequence.
  std::function<void(const char*)> mOnSound;

 private:
  void PlaySound(const char* name);

  void SetShown(const char* name, bool shown);
  void SetText(const char* name, const std::u16string& text);
  // The OK path after the last level, the first time: the ending.
  bool FinishWithEnding();
  // The link: the OK path's bookkeeping, then the achievements.
  void OpenAchievements();
};
