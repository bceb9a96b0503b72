#pragma once
// The screen levels are played on: the level and the HUD as its two
// children, the level's music, the pause while a dialog is open, the game's
// particle effects, and the bookkeeping of a won level.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/util/Singleton.h"
#include "game/records/GameInfo.h"
#include "game/util/Blank.h"
#include "game/util/BlankList.h"
#include "game/util/ProgressScreen.h"

namespace Orvik {
class LayerCache;
}
class GamePanel;
class GameParticleManager;
class Level;
class PersAnimationManager;

class Game : public Blank, public BlankList, public Orvik::Singleton<Game> {
 public:
  // Virtual-key codes of the developer keys (only with VERDALIA_DEBUG=1).
  static constexpr int kKeyPayMoney = 'M';
  // Meets every goal of the level, which then ends as won.
  static constexpr int kKeyMeetGoals = 'E';
  // Escape during a level opens the pause menu.
  static constexpr int kKeyPause = 0x1B;
  static constexpr int32_t kDeveloperPayment = 50;

  Game();
  ~Game() override;

  // An empty level and the HUD, both loaded; the effects' prototypes.
  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  // The level and the HUD, with what holds still (the background picture,
  // tiles and ground, and whatever else comes unchanged frame after frame)
  // drawn from the layer cache's picture where it can.
  void Draw() override;

  // Builds level number (from 1) behind its loading screen, starts its
  // music and shows it. A level that is missing or refused is not played:
  // the level stays empty, the map is shown, and the result is false.
  bool StartLevel(uint16_t number);
  // StartLevel, then the level's task window; no dialog when the level was
  // not started.
  bool StartLevelUnderTask(uint16_t number);
  // StartLevel under the introduction of the buyer kind the level brings,
  // whose OK leads to the task window; a level that brings none goes to
  // its task window at once.
  bool StartLevelIntroduced(uint16_t number);
  void ReturnToMap();
  // The bookkeeping of a won level: progress, scenery, the rival's boards,
  // achievements and the cup.
  void LevelFinished();
  // The same for a level won with that money and cup.
  void LevelFinished(uint16_t number, int32_t money, LevelPassType cup);

  // The cup of a level time against the cup times; the hours of the time
  // are dropped, as a clock within the hour shows it.
  static LevelPassType CupFor(float time, uint8_t goldMinutes, uint8_t goldSeconds, uint8_t silverMinutes,
                              uint8_t silverSeconds);
  // Number keys start the demo levels, kKeyPayMoney pays into the level
  // with a coin at the mouse. Nothing without VERDALIA_DEBUG=1. True when
  // a level was started.
  bool HandleDeveloperKeys();
  // Escape opens the pause menu while the level plays without a dialog
  // (the HUD's menu button does the same); true when it did.
  bool PauseKeyPressed();
  // A level save found damaged when the level was continued is told of
  // once no dialog is up, the level's task read; true when it was.
  bool TellOfDamage();

  Level* mCurrentLevel = nullptr;
  GamePanel* mGamePanel = nullptr;
  PersAnimationManager* mPersAnimationManager = nullptr;  // owned
  GameParticleManager* mParticleManager = nullptr;        // owned
  std::unique_ptr<Orvik::LayerCache> mLayerCache;
  // Makes each level's loading screen; none means the level's own.
  std::function<std::unique_ptr<ProgressScreen>()> mMakeLevelLoadScreen;

 private:
  // StartLevel's work, with the old level's pictures kept for the new one.
  bool ReplaceLevel(uint16_t number);
};

Game* _GetGame();
