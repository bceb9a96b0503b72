#pragma once
// The level map: a painted landscape with one button per level, scenery
// that comes as levels are won, flowing water, a turning mill, animals and
// butterflies, the rival's boards and a hint for the level under the
// mouse. A click on a level opens its start or continue dialog, the map
// shop when the level wants goods not bought yet, and arranges a
// cut-scene before some levels.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/particle/ParticleSystem.h"
#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/SafeVector.h"
#include "engine/util/Singleton.h"
#include "engine/util/Vector2.h"
#include "game/util/FlyBody.h"
#include "game/map/MapButton.h"
#include "game/map/MapHintData.h"
#include "game/map/MapItem.h"
#include "game/map/MapSettings.h"
#include "game/map/ProgressBoardList.h"
#include "game/util/AnimatedObject.h"
#include "game/util/Blank.h"
#include "game/util/BlankList.h"

namespace Orvik {
class AnimatedSprite;
class GuiContainer;
class Mesh;
class Sprite;
}  // namespace Orvik
class MapShopGui;

class Map : public Blank, public BlankList, public Orvik::Singleton<Map> {
 public:
  static constexpr uint16_t kMapScreen = 1;
  static constexpr uint16_t kMainMenuScreen = 2;
  static constexpr int32_t kLastClip = 5;
  static constexpr uint32_t kFirstSceneryItem = 28;
  static constexpr uint32_t kSecondSceneryItem = 29;
  // With VERDALIA_DEBUG=1: N wins the next level with gold, G gives money.
  static constexpr int kKeyWinNext = 'N';
  static constexpr int kKeyMoney = 'G';

  struct CupEffect {
    float delay = 0.0f;
    std::unique_ptr<Orvik::ParticleSystem> effect;
  };

  Map();
  ~Map() override;

  void Load() override;
  void Start() override;
  bool Update(Real dt) override;
  void Draw() override;
  void SetEnabled(bool en) override;

  void LoadButtons();
  void LoadItems();
  // The index of the button clicked this frame, -1 none.
  int32_t GetClickedButton() const;
  void DrawButtons();
  // Null, with a report, for an index the map has no item for.
  MapItem* GetItem(uint32_t index);
  // Only the first scenery shown, no effect running.
  void ResetSceneryItems();
  // The scenery of every completed level in its final state.
  void RestoreSceneryItems();
  void DrawItems();
  void UpdateItemFunction(uint16_t function, bool drawn, bool effectOn, float dt);
  void DrawItemFunction(uint16_t function, const Orvik::Colour& colour, bool drawn);

  // Whether a level's map-shop goods are all bought at their steps.
  bool RequirementsMet(unsigned levelIndex);
  // The level states of the buttons for the current profile.
  void UpdateButtonStates();
  // A level button's click: the shop, the start or the continue dialog.
  bool ChooseLevel(int32_t index);

  // The map's hints.
  void LoadHintData();
  void UpdateHints();
  Orvik::Rect GetStuffIcon(int32_t kind, int32_t upgrade) { return mHintData.GetStuffIcon(kind, upgrade); }
  Orvik::Vector2 GetStuffIconOffset(int32_t kind, int32_t upgrade) {
    return mHintData.GetStuffIconOffset(kind, upgrade);
  }
  std::u16string GetStuffTitle(int32_t levelIndex, int32_t kind, int32_t upgrade) {
    return mHintData.GetStuffTitle(levelIndex, kind, upgrade);
  }
  // Fills the level texts and, for a level with goods to buy, their pictures.
  void FillHint(const std::string& name, unsigned levelIndex, bool withGoods);
  // Asks for a level's hint at its post. The manager leaves a hint that is
  // up where it is; one that now reads another level moves to that post.
  static void ShowHint(const std::string& name, const Orvik::Vector2& at);
  static int32_t StuffIconBase(int32_t kind) { return MapHintData::StuffIconBase(kind); }
  static int32_t StuffTitleIndex(int32_t levelIndex, int32_t kind, int32_t upgrade) {
    return MapHintData::StuffTitleIndex(levelIndex, kind, upgrade);
  }

  MapShopGui* mShop = nullptr;                  // in the own list, which owns it
  Orvik::Sprite* mBackground = nullptr;         // the pictures: the sprite manager's
  Orvik::AnimatedSprite* mSky = nullptr;
  Orvik::Sprite* mButtonSelection = nullptr;
  Orvik::Sprite* mCupSelection = nullptr;
  Orvik::AnimatedSprite* mButtonIcons = nullptr;
  Orvik::AnimatedSprite* mItemIcons = nullptr;
  Orvik::SafeVector<MapItem*> mItems{"MapItem"};  // owned
  Orvik::SafeVector<MapItem*> mDrawItems{"MapItem"};
  Orvik::SafeVector<MapButton*> mButtons{"MapButton"};  // owned
  FlyFlock mFlock;
  Orvik::Mesh* mMill[3] = {};
  Orvik::Mesh* mWheel = nullptr;
  AnimatedObjectList mAnimals{"AnimatedObject"};
  Orvik::Mesh* mRivers[4] = {};
  Orvik::Mesh* mPond = nullptr;
  Orvik::GuiContainer* mMenuButtons = nullptr;  // the GUI manager's
  MapSettings mSettings;
  ProgressBoardList mBoards;
  Orvik::SafeVector<CupEffect> mCupEffects[2] = {Orvik::SafeVector<CupEffect>{"CupEffect"},
                                                  Orvik::SafeVector<CupEffect>{"CupEffect"}};
  std::unique_ptr<Orvik::ParticleSystem> mNextLevelEffect;
  MapHintData mHintData;

 private:
  void LoadWater();
  void LoadMill();
  void UpdateCupEffect(CupEffect& entry, std::size_t button, float dt);
  bool HandleDeveloperKeys();
  void LockShopButton(int32_t levels);
  static bool DialogShown();
  // Asks about a damaged save file, or tells of a save that failed; true
  // when a question is shown.
  static bool TellOfSaves();
  int32_t LevelsCompleted() const;
  int32_t CurrentClip() const;
};
