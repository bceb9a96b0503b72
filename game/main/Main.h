#pragma once
// The game's top level: the four screens (0 "Game", 1 "Map", 2 "MainMenu",
// 3 "ScriptMoview"), exactly one of them current, and the game-wide
// managers. Screens switch only through SetCurrent.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/util/Singleton.h"
#include "game/util/BlankList.h"
#include "game/util/LoaderThread.h"

namespace Orvik {
class Sound;
}
class AchievementSystem;
class GameGuiManager;
class TableCost;
class GameInfo;
class HintManager;
class ProgressScreen;
struct EducationHolder;

class Main : public BlankList, public Orvik::Singleton<Main> {
 public:
  // A screen that keeps returning false gets at most this many runs a frame.
  static constexpr int kMaxUpdateRuns = 8;

  Main();
  ~Main() override;

  GameGuiManager* GetGameGuiManager() const { return mGameGuiManager; }

  void SetCurrent(uint16_t index);
  bool UpdateList(Real eltime) override;
  void DrawList() override;
  // Loads everything on a loader thread behind the start-up progress
  // screen; returns when loading is complete.
  void LoadList() override;
  void StartList() override;
  void LoadThread();
  void LoadResources();
  void LoadCacheList();
  // Once the current screen has been shown a while, gives back the
  // pictures only other screens drew (the menu's in a level, the level's
  // on the map); they are read again when drawn.
  void EvictOtherScreens();
  // The same at once for a screen about to be shown: a level's loading
  // then starts without the menu's or the map's pictures.
  void EvictAllBut(uint16_t screen);
  // The tag a screen's pictures carry; tag 0 is what came before any
  // screen (logos, the start-up loading).
  static uint16_t PictureTag(uint16_t screen) { return static_cast<uint16_t>(screen + 1); }

  uint16_t mCurrent = 0;
  // Frames a screen is shown before the pictures only other screens drew
  // are given back: what it shares with them has been drawn by then.
  static constexpr uint32_t kFramesBeforeEvicting = 60;
  // The render frame at which they go; 0 when done.
  uint32_t mEvictAtFrame = 0;
  // Everything is loaded: the player's files are in memory and may be
  // saved. A load cut short by a quit leaves it false.
  bool mLoaded = false;
  AchievementSystem* mAchievements = nullptr;
  GameGuiManager* mGameGuiManager = nullptr;
  TableCost* mTableCost = nullptr;
  GameInfo* mGameInfo = nullptr;
  HintManager* mHintManager = nullptr;
  EducationHolder* mEducation = nullptr;
  Orvik::Sound* mCurrentMusic = nullptr;  // not owned

  // Makes the start-up progress screen; tests put a recorder here.
  std::function<std::unique_ptr<ProgressScreen>()> mMakeLoadScreen;
  LoaderThread mLoader;
};

Main& _GetMain();
