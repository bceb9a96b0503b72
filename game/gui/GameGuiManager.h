#pragma once
// The dialogs, kept by id. At most one is shown; while one is, the level's
// time stands still and clicks on the field are locked.
#include <cstdint>
#include <map>

#include "game/util/Blank.h"
#include "game/util/GameMenuType.h"

class RewardAlertSystemGui;

class GameGuiManager : public Blank {
 public:
  // No dialog has this id, so the first Show of any id takes effect.
  static constexpr uint8_t kNoLastId = 200;

  GameGuiManager();
  ~GameGuiManager() override;

  void Load() override;
  void Start() override;
  bool Update(Real eltime) override;
  void Draw() override;

  Blank* Get(GameMenuType id) const;
  void Show(GameMenuType id);
  GameMenuType GetCurrentId() const { return mCurrentId; }
  RewardAlertSystemGui* GetRewardWindow() const { return mRewardWindow; }

  std::map<GameMenuType, Blank*> mDialogs;
  Blank* mCurrent = nullptr;
  GameMenuType mCurrentId = GMT_NONE;
  uint8_t mLastId = kNoLastId;
  RewardAlertSystemGui* mRewardWindow = nullptr;
};
