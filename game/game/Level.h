#pragma once
// One level in play: reads its file, builds the background, the field, the
// managers, the characters and the farm objects, decides what the mouse
// hovers and selects, runs its children and opens the statistics window a
// second after the last goal is met.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/util/Blank.h"
#include "game/util/BlankList.h"
#include "game/util/LoaderThread.h"

class Background;
class Clickable;
class Entity;
class EntityManager;
class EntityRope;
class EntityShop;
class EntityStorehouse;
class GameField;
class LevelFile;
class LevelTaskInfo;
class MoneyAnimation;
class PersManager;
class ProgressScreen;
class SaveLoadManager;

class Level : public Blank, public BlankList, public Orvik::Singleton<Level> {
 public:
  Level();
  ~Level() override;

  // Reads "lev%02d.lev" and builds the level from it. False when the file
  // is missing or refused: the level then stays empty and must not be played.
  bool Load(uint16_t number);
  // Builds the level from a file already read and checked.
  void Build(uint16_t number, const LevelFile& file);
  // Loads the children on a loader thread behind the level loading screen.
  void LoadList() override;
  // The loader's work: the children's resources behind the progress screen.
  void LoaderThread();
  void Begin();
  // Gives the level its tutorial, or takes it away, as a save of the level
  // holds it, whatever the progress says; false when the level has none to
  // give or the screens no slot for it.
  bool SetTutorial(bool on);

  void Load() override {}
  void Start() override {}
  bool Update(Real eltime) override;
  void Draw() override { DrawList(); }
  // Hint arrows, then the dream bubbles of the active characters.
  void DrawOverlay();

  static bool ClickableLess(const Clickable* a, const Clickable* b);
  void AddClickable(Clickable* c);
  void SetSelected(Clickable* c);
  // The level's one storehouse and one shop, or null.
  EntityStorehouse* GetStorehouse() const;
  EntityShop* GetShop() const;

  std::vector<Clickable*> mClickables;
  Clickable* mSelected = nullptr;
  std::unique_ptr<SaveLoadManager> mSaveLoadManager;
  std::unique_ptr<LevelTaskInfo> mTaskInfo;
  // The fixed children, typed.
  Background* mBackground = nullptr;
  GameField* mField = nullptr;
  EntityManager* mEntityManager = nullptr;
  PersManager* mPersManager = nullptr;
  MoneyAnimation* mMoneyAnimation = nullptr;
  float mWinDelay = 0.0f;

  // Makes the level's progress screen; tests put a recorder here.
  std::function<std::unique_ptr<ProgressScreen>()> mMakeLoadScreen;
  ::LoaderThread mLoader;

 private:
  void ScanMap(GameField& field, EntityRope& rope);
  void PlaceQueue(GameField& field);
  void PlaceEntity(Entity* entity, uint8_t kind, int column, int row);
  void AddWorker(GameField& field, Entity& owner, uint8_t kind, int column, int row);
  void StartTutorial(uint16_t number);
};

Level* _GetLevel();
