/*
 * Builds a level from its file, loads its children on a loader thread and runs it frame by frame.
 * Load reads and checks the file, then Build creates the managers first, because the thieves,
 * buyers and map objects made after them register there. Begin starts the children and sorts the
 * clickables, and from then on Update settles hover, selection and the win before it updates the
 * children. The child list owns the objects added to it; the typed members and mClickables are
 * plain pointers into the same objects.
 */
#include "game/game/Level.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/file/FileData.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/sound/SoundManager.h"
#include "game/entity/Entity.h"
#include "game/entity/EntityBuilding.h"
#include "game/entity/EntityBuyersArrow.h"
#include "game/entity/EntityGarden.h"
#include "game/entity/EntityManager.h"
#include "game/entity/EntityRope.h"
#include "game/entity/EntityShop.h"
#include "game/entity/EntityStorehouse.h"
#include "game/entity/EntityTaskManager.h"
#include "game/entity/EntityWaterwell.h"
#include "game/game/Background.h"
#include "game/game/FieldGrid.h"
#include "game/game/GameField.h"
#include "game/game/HudPanel.h"
#include "game/game/LevelCodes.h"
#include "game/game/LevelFile.h"
#include "game/game/LevelShell.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/LevelValidator.h"
#include "game/game/MoneyAnimation.h"
#include "game/pers/Pers.h"
#include "game/pers/PersManager.h"
#include "game/pers/PersRunGardener.h"
#include "game/pers/PersThiefManager.h"
#include "game/pers/ThiefBagList.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadManager.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"

namespace {

constexpr const char* kModule = "Game.exe";
constexpr const char* kSource = "Source\\Game\\Level";

// Subtracted from the y of the anchor cell. As y grows downwards, the rope point ends up above
// that cell.
constexpr float kRopePointRise = 62.0f;
// Added to a buyer code of the file: code 1 becomes kind 139, code 2 kind 140. The sum is kept in
// a byte, so only codes up to 117 fit without wrapping.
constexpr uint8_t kBuyerKindBase = 138;
constexpr float kWinDelaySeconds = 1.0f;

// Objects whose click shows the empty HUD panel.
constexpr uint8_t kTypeThief = 136;
constexpr uint8_t kTypeThiefBags = 137;
constexpr uint8_t kTypeEmptyPanelFirst = 135;

Orvik::Vector2 CellPosition(int column, int row) {
  return Orvik::Vector2(static_cast<float>(column * kCellWidth), static_cast<float>(row * kCellHeight + kFieldTop));
}

// The line the game's own report of a refusal names; 0 for the rules the
// game never checked itself.
int ReportLine(const std::string& text) {
  // Compared as whole texts, so a message reworded in only one place loses its line and is
  // reported with 0.
  static const std::pair<const char*, int> kLines[] = {
      {"Нужно добавить 9 покупателей", 586},
      {"Очередь для покупателей не полная", 861},
      {"На уровне не хватает указателей с покупателями", 949},
      {"На уровне не хватает склада", 954},
      {"На уровне не хватает магазина", 959},
  };
  for (const auto& [message, line] : kLines)
    if (text == message) return line;
  return 0;
}

}  // namespace

Level::Level() : mSaveLoadManager(std::make_unique<SaveLoadManager>()), mTaskInfo(std::make_unique<LevelTaskInfo>()) {}

Level::~Level() {
  Orvik::LogManager::LogAlways("Level::~Level()");
  // A loader still at work finishes before what it loads goes.
  mLoader.Finish();
  // The children go first: their objects reach for the registry and the
  // goals while they are deleted.
  BlankList::Clear();
  mTaskInfo.reset();
  mSaveLoadManager.reset();
}

Level* _GetLevel() { return Orvik::Singleton<Level>::Get(kModule, kSource, 71, "Level"); }

// The level number is stored and the buyer strip cleared before the file is opened, so both change
// even when the load fails. Number 7 opens "lev07.lev".
bool Level::Load(uint16_t number) {
  mTaskInfo->mLevel = number;
  _GetLevelShell().ClearBuyerStrip();
  char name[32];
  std::snprintf(name, sizeof name, "lev%02d.lev", static_cast<unsigned>(number));
  Orvik::LogManager::LogAlways("Load level %s", name);

  Orvik::FileSysManager* files = Orvik::FileSysManager::Instance();
  Orvik::FileData data;
  if (!files || !files->FindFileData(name, data, "rb")) {
    Orvik::Verify(false, "Orvik.dll", kSource, std::string(name) + "file not found! (Level::Load)", 416);
    return false;
  }
  LevelFile file;
  Orvik::BinaryReader reader = data.Reader();
  if (!file.Read(reader)) {
    Orvik::Verify(false, kModule, kSource, std::string(name) + " is cut short! (Level::Load)", 0);
    return false;
  }
  // Every problem is reported before the load is given up, and nothing has been built by then.
  const std::vector<LevelProblem> problems = LevelValidator::Refusals(file);
  for (const LevelProblem& problem : problems)
    Orvik::Verify(false, kModule, kSource, problem.text, ReportLine(problem.text));
  if (!problems.empty()) return false;
  Build(number, file);
  return true;
}

// Adds to the child and clickable lists without emptying them first, so it expects a level that
// has not been built yet.
void Level::Build(uint16_t number, const LevelFile& file) {
  LevelTaskInfo& task = *mTaskInfo;
  task.mLevel = number;
  LevelShell& shell = _GetLevelShell();
  shell.ClearBuyerStrip();

  // The background, the field and the level's managers, in update order.
  const uint8_t background = file.mBackground;
  // release() gives up ownership here; the child list takes the object over and mBackground only
  // points at it.
  mBackground = Background::Create(background).release();
  Add("Background", mBackground, true);
  task.mBackgroundType = background;
  auto* tasks = new EntityTaskManager();
  Add("EntityTaskManager", tasks, false);
  auto* field = new GameField();
  mField = field;
  Add("GameField", field, true);
  field->SetBackground(background);
  mEntityManager = new EntityManager();
  Add("EntityManager", mEntityManager, true);
  // The order is field, entities, tasks, characters, then entities and characters once more. The
  // repeated calls are part of that sequence.
  AddToDrawList(field);
  AddToDrawList(mEntityManager);
  mPersManager = new PersManager();
  Add("PersManager", mPersManager, true);
  AddToDrawList(tasks);
  AddToDrawList(mPersManager);
  AddToDrawList(mEntityManager);
  AddToDrawList(mPersManager);
  mMoneyAnimation = new MoneyAnimation();
  Add("MoneyAnimation", mMoneyAnimation, true);
  auto* bags = new ThiefBagList();
  Add("ThiefBagList", bags, true);
  AddClickable(bags);
  field->SetOccupancy(mPersManager);

  // Cup times, money, goals.
  task.mGoldMinutes = file.mGoldMinutes;
  task.mGoldSeconds = file.mGoldSeconds;
  task.mSilverMinutes = file.mSilverMinutes;
  task.mSilverSeconds = file.mSilverSeconds;
  task.mMoney = static_cast<int32_t>(file.mMoney);
  task.Clear();
  task.mBuyerKinds.clear();
  // Code 0 marks an unused goal slot. The pending flags below are sized from the goals stored in
  // the task, not from the slots in the file, so this loop has to come first.
  for (const LevelFile::Goal& goal : file.mGoals)
    if (goal.code != 0) task.AddGoal(static_cast<int32_t>(goal.amount), GoodFromLevelCode(goal.code));
  if (HudPanel* panel = shell.GetPanel()) panel->mGoalPending.assign(task.mGoals.size(), true);

  // Thieves, one a start record, each off the field until his time.
  for (const LevelFile::Thief& thief : file.mThieves) {
    Pers* pers = mPersManager->AddPers(TE_THIEF);
    AddClickable(pers);
    mPersManager->mThiefManager->AddStartShelf(thief.column, thief.row, thief.minute, thief.second);
    pers->SetActive(false);
  }

  shell.ClearOfferedGoods();
  for (uint8_t code : file.mOffered)
    if (code != 0) shell.AddOfferedGood(GoodFromLevelCode(code));

  if (file.mBuyers.size() < kBuyersNeeded) Orvik::Verify(false, kModule, kSource, "Нужно добавить 9 покупателей", 586);
  for (uint8_t code : file.mBuyers) {
    if (code == 0) continue;
    const auto kind = static_cast<uint8_t>(code + kBuyerKindBase);
    AddClickable(mPersManager->AddPers(kind));
    shell.AddBuyerToStrip(kind);
    // The strip shows every buyer, repeats included, while this list keeps a kind once, in order
    // of first appearance. Codes 2, 1, 2 put 140, 139, 140 on the strip and 140, 139 in the list.
    if (std::find(task.mBuyerKinds.begin(), task.mBuyerKinds.end(), kind) == task.mBuyerKinds.end())
      task.mBuyerKinds.push_back(kind);
  }

  // The tiles, the ground and the objects; the grid between them is unused.
  for (int layer = 0; layer < LevelFile::kTileLayers; ++layer)
    for (int i = 0; i < kFieldColumns; ++i)
      for (int j = 0; j < kFieldRows; ++j) field->AddBackTile(layer, i, j, file.mTiles[layer][CellIndex(i, j)]);
  // The field gets its own copies. PlaceQueue and AddWorker wipe markers from the object grid, and
  // the file's grid must stay as it was read.
  field->mGround = file.mGround;
  field->mObjects = file.mObjects;

  // One rope entity holds the points of all ropes on the map. ScanMap fills it, and it is
  // registered afterwards even when it has no points.
  auto* rope = new EntityRope();
  ScanMap(*field, *rope);
  PlaceQueue(*field);
  AddClickable(rope);
  mEntityManager->Add(TE_ROPE, rope);

  std::vector<GameField::AnimBackgroundInfo> anims;
  anims.reserve(file.mAnims.size());
  for (const LevelFile::AnimBackground& anim : file.mAnims)
    anims.push_back({anim.name, anim.x, anim.y, anim.meshFlag, static_cast<int32_t>(anim.layer)});
  field->AddAnimBackgrounds(anims);

  StartTutorial(number);
  mPersManager->mThiefManager->ClearStartCells();

  // These checks ask the registry what ScanMap really built, so they have to stay behind it.
  if (!mEntityManager->GetByKind(TE_BUYERS_ENTRY) || !mEntityManager->GetByKind(TE_BUYERS_EXIT))
    Orvik::Verify(false, kModule, kSource, "На уровне не хватает указателей с покупателями", 949);
  if (!mEntityManager->GetByKind(TE_STOREHOUSE)) Orvik::Verify(false, kModule, kSource, "На уровне не хватает склада", 954);
  if (!mEntityManager->GetByKind(TE_SHOP)) Orvik::Verify(false, kModule, kSource, "На уровне не хватает магазина", 959);
}

// The cell and position are set before the entity is registered. The kind is the registry's key
// and can differ from the map code: a garden of any upgrade is filed under TE_GARDEN.
void Level::PlaceEntity(Entity* entity, uint8_t kind, int column, int row) {
  entity->mCol = column;
  entity->mRow = row;
  entity->mPos = CellPosition(column, row);
  mEntityManager->Add(kind, entity);
}

// Gives a worker or gardener to its object; the marker 69 above the object's
// cell hires it from the start.
void Level::AddWorker(GameField& field, Entity& owner, uint8_t kind, int column, int row) {
  Pers* worker = mPersManager->AddPers(kind);
  AddClickable(worker);
  // Owner and worker point at each other, so whoever replaces one side has to update the other as
  // well.
  owner.mWorker = worker;
  worker->mHome = &owner;
  const bool active = field.GetObjectCode(column, row - 1) == TE_WORKER_ACTIVE;
  // The marker is used up here. The row above has already been scanned, so wiping it takes nothing
  // away from ScanMap.
  if (active) field.mObjects[CellIndex(column, row - 1)] = 0;
  worker->SetActive(active);
}

namespace {

// A door marker counts when it lies directly above or directly below the given cell.
bool DoorMarkerAt(const GameField& field, int column, int row) {
  return field.GetObjectCode(column, row - 1) == TE_DOOR_SIDE || field.GetObjectCode(column, row + 1) == TE_DOOR_SIDE;
}

}  // namespace

// Goes through the map row by row from left to right and relies on that order to recognise objects
// wider than one cell. The storehouse is placed at the first cell met, gardens and buildings at
// their right end and the shop at its left. The storehouse, gardens, wells and shop become thief
// targets; buildings do not.
void Level::ScanMap(GameField& field, EntityRope& rope) {
  PersThiefManager& thieves = *mPersManager->mThiefManager;
  // Counts plot cells of any code and is not reset at the end of a row, so each plot has to bring
  // exactly four neighbouring cells. One cell too few or too many would shift every plot after it.
  int plotCells = 0;
  for (int j = 0; j < kFieldRows; ++j) {
    for (int i = 0; i < kFieldColumns; ++i) {
      // The cell above a rope point is where a rope hangs from; it is tested
      // before the cell's own code.
      if (field.GetObjectCode(i, j + 1) == TE_ROPE && field.GetFloorType(i, j) == 2 &&
          field.GetClimbType(i, j) == 0) {
        // A wrong ground tile is reported, but the rope point is still added.
        if (field.GetGroundTile(i, j) != kRopeAnchorGround)
          Orvik::Verify(false, kModule, kSource, "Веревка - не тот тайл", 660);
        const Orvik::Vector2 at = CellPosition(i, j);
        rope.mPoints.push_back(EntityRope::RopeTable{at.x, at.y - kRopePointRise, 0});
        // The anchor cell's own object code is not looked at, so it builds nothing itself.
        continue;
      }
      const uint16_t code = field.GetObjectCode(i, j);
      if (code == TE_STOREHOUSE) {
        // Further storehouse cells are skipped, whether they belong to the same house or to
        // another.
        if (mEntityManager->GetByKind(TE_STOREHOUSE)) continue;
        auto* house = new EntityStorehouse();
        AddClickable(house);
        PlaceEntity(house, TE_STOREHOUSE, i, j);
        thieves.AddTarget(house);
        // Side 1 is the left cell and side 0 the right one, here as for gardens and buildings.
        // Only the tested cells differ, because the storehouse is placed at its left end. Without
        // a marker the entity keeps its initial side.
        if (DoorMarkerAt(field, i, j)) {
          house->mDoorSide = 1;
        } else if (DoorMarkerAt(field, i + 1, j)) {
          house->mDoorSide = 0;
        }
      } else if (code >= TE_GARDEN_FOR_SALE && code <= TE_GARDEN_LAST) {
        // A garden is built at the cell whose left neighbour has the same code, which is its right
        // half. Gardens with equal codes therefore need a gap between them: a run over columns 4
        // to 7 would build at 5, 6 and 7.
        if (field.GetObjectCode(i - 1, j) != code) continue;
        auto* garden = new EntityGarden();
        PlaceEntity(garden, TE_GARDEN, i, j);
        thieves.AddTarget(garden);
        if (code == TE_GARDEN_FOR_SALE) {
          garden->mForSale = 1;
        } else {
          // TE_GARDEN itself is upgrade 0, the next code upgrade 1.
          garden->SetCurrentUpgrade(code - TE_GARDEN);
        }
        AddWorker(field, *garden, TE_GARDEN, i, j);
        if (DoorMarkerAt(field, i, j)) {
          garden->mDoorSide = 0;
        } else if (DoorMarkerAt(field, i - 1, j)) {
          garden->mDoorSide = 1;
        }
        // The garden joins the clickables after its worker, while a building joins before. Begin
        // sorts stably, so this order decides between the two when their tops are equal.
        AddClickable(garden);
      } else if (code >= TE_PLOT_FIRST && code <= TE_PLOT_LAST) {
        // Only the fourth plot cell met counts: the right end of the plot.
        if (++plotCells < kPlotCells) continue;
        plotCells = 0;
        // Each kind has four codes, the first for sale and the rest upgrades from 0. Code 33 gives
        // plot 8, kind 34, for sale; code 35 gives plot 10, the same kind 34 and upgrade 1.
        const auto plot = static_cast<uint8_t>(code - TE_PLOT_FIRST);
        const uint8_t kind = BuildingKindFromPlot(plot);
        auto* building = new EntityBuilding();
        AddClickable(building);
        PlaceEntity(building, kind, i, j);
        building->SetType(kind);
        // kPlotCells serves here as the number of codes per kind, which happens to equal the
        // number of cells. BuildingKindFromPlot has its own 4, so the two must stay in step.
        if (plot % kPlotCells == 0) {
          building->mForSale = 1;
        } else {
          building->SetCurrentUpgrade(static_cast<uint16_t>(code - kind));
        }
        AddWorker(field, *building, kind, i, j);
        if (DoorMarkerAt(field, i, j)) {
          // The building stands at its right end, so its left end is three columns back: for
          // column 9 that is column 6.
          building->mDoorSide = 0;
        } else if (DoorMarkerAt(field, i - (kPlotCells - 1), j)) {
          building->mDoorSide = 1;
        }
      } else if (code == TE_WATERWELL) {
        auto* well = new EntityWaterwell();
        AddClickable(well);
        PlaceEntity(well, TE_WATERWELL, i, j);
        thieves.AddTarget(well);
      } else if (code == TE_SHOP) {
        // Found at its second cell but placed at the first, hence i - 1 below. Only the first shop
        // met is built.
        if (field.GetObjectCode(i - 1, j) != TE_SHOP || mEntityManager->GetByKind(TE_SHOP)) continue;
        auto* shop = new EntityShop();
        AddClickable(shop);
        PlaceEntity(shop, TE_SHOP, i - 1, j);
        thieves.AddTarget(shop);
      } else if (code == TE_BUYERS_ENTRY || code == TE_BUYERS_EXIT) {
        // One arrow of each kind; the map code is also the registry kind. Arrows are not
        // clickable.
        if (mEntityManager->GetByKind(static_cast<uint8_t>(code))) continue;
        PlaceEntity(new EntityBuyersArrow(static_cast<uint8_t>(code)), static_cast<uint8_t>(code), i, j);
      }
    }
  }
}

// The outer loop runs over the place numbers, so mBuyersQue comes out in queue order wherever the
// markers lie on the map.
void Level::PlaceQueue(GameField& field) {
  for (int p = 0; p < kBuyersQueuePlaces; ++p) {
    for (int j = 0; j < kFieldRows; ++j) {
      for (int i = 0; i < kFieldColumns; ++i) {
        if (field.GetObjectCode(i, j) != TE_BUYERS_QUEUE1 + p) continue;
        field.mObjects[CellIndex(i, j)] = 0;
        // The place itself when it has floor, else the floor below, else above.
        for (int row : {j, j + 1, j - 1}) {
          // The field test comes first because the row above or below can lie outside. A marker in
          // row 10 without floor, with floor in row 11, gives a place in row 11. When none of the
          // three rows has floor the place is dropped, and the count below can then fall short.
          if (IsInField(i, row) && field.GetFloorType(i, row) != 0) {
            mPersManager->mBuyersQue.push_back(PersManager::BuyersQue{i, row, 0});
            break;
          }
        }
      }
    }
  }
  if (mPersManager->mBuyersQue.size() < kBuyersQueuePlaces)
    Orvik::Verify(false, kModule, kSource, "Очередь для покупателей не полная", 861);
}

namespace {

bool HasTutorial(uint16_t number) {
  static constexpr uint16_t kTutorialLevels[] = {1, 2, 3, 4, 8, 21};
  return std::find(std::begin(kTutorialLevels), std::end(kTutorialLevels), number) != std::end(kTutorialLevels);
}

std::string TutorialFile(uint16_t number) { return "Education" + std::to_string(number) + ".lua"; }

}  // namespace

void Level::StartTutorial(uint16_t number) {
  GameInfo* info = GameInfo::Instance();
  if (!info) return;
  LevelShell& shell = _GetLevelShell();
  // The tutorial belongs to the first level not yet completed: level 4 gets one when exactly three
  // are completed. With any other count, a tutorial still running is stopped.
  if (info->mLevelsCompleted != number - 1) {
    // Played before: no tutorial.
    shell.StopTutorial();
    return;
  }
  if (HasTutorial(number)) shell.StartTutorial(TutorialFile(number), 0, 1);
}

bool Level::SetTutorial(bool on) {
  // Whether a tutorial is on is read from the save manager, here and again at the end, so the
  // result tells what really happened and not what was asked for.
  if ((mSaveLoadManager->GetTutorial() != nullptr) == on) return true;
  LevelShell& shell = _GetLevelShell();
  if (!on) {
    shell.StopTutorial();
  } else if (HasTutorial(mTaskInfo->mLevel)) {
    shell.StartTutorial(TutorialFile(mTaskInfo->mLevel), 0, 1);
  }
  return (mSaveLoadManager->GetTutorial() != nullptr) == on;
}

void Level::LoadList() {
  // The task captures this, so the level has to outlive it. The destructor calls Finish first for
  // that reason.
  mLoader.Run([this] { LoaderThread(); });
}

// The device is held from before the screen is made until after it is gone. A quit leaves the loop
// with break, not return, so the device is released on that path too.
void Level::LoaderThread() {
  ::LoaderThread::AcquireDevice();
  std::unique_ptr<ProgressScreen> screen =
      mMakeLoadScreen ? mMakeLoadScreen() : _GetLevelShell().MakeLevelLoadScreen();
  auto progress = [&screen](float p) {
    if (screen) screen->DrawProgress(p);
  };
  progress(0.0f);
  progress(0.02f);
  const int count = Count();
  for (int k = 0; k < count; ++k) {
    // Asked to quit: the rest is never shown.
    if (gQuit) break;
    mUpdateList[k]->Load();
    // Reported after each child: with 8 children the first brings 0.125. An empty list never
    // reaches the division.
    progress(static_cast<float>(k + 1) / static_cast<float>(count));
  }
  progress(1.0f);
  screen.reset();
  ::LoaderThread::ReleaseDevice();
}

void Level::Begin() {
  StartList();
  // Sorted once, by the tops the clickables have now. Hover and click both take the first that
  // accepts, so this order is their priority.
  std::stable_sort(mClickables.begin(), mClickables.end(), &Level::ClickableLess);
  mTaskInfo->mTime = 0.0f;
}

// Orders by top edge, smallest first, but puts the storehouse behind everything else: a garden
// with top 300 comes before a storehouse with top 100. Two storehouses count as equal, which keeps
// the ordering valid for the sort.
bool Level::ClickableLess(const Clickable* a, const Clickable* b) {
  const bool aHouse = a->mTypeCode == TE_STOREHOUSE;
  const bool bHouse = b->mTypeCode == TE_STOREHOUSE;
  if (bHouse && !aHouse) return true;
  if (aHouse) return false;
  return a->mRect.top < b->mRect.top;
}

// Any change to the list drops the selection. The pointer is not owned, so it must stay valid as
// long as the list is used.
void Level::AddClickable(Clickable* c) {
  mClickables.push_back(c);
  mSelected = nullptr;
}

EntityStorehouse* Level::GetStorehouse() const {
  return mEntityManager ? dynamic_cast<EntityStorehouse*>(mEntityManager->GetByKind(TE_STOREHOUSE)) : nullptr;
}

EntityShop* Level::GetShop() const {
  return mEntityManager ? dynamic_cast<EntityShop*>(mEntityManager->GetByKind(TE_SHOP)) : nullptr;
}

// Only the pointer is compared, never followed, so null or an object not in the list simply clears
// the selection.
void Level::SetSelected(Clickable* c) {
  const bool known = std::find(mClickables.begin(), mClickables.end(), c) != mClickables.end();
  mSelected = known ? c : nullptr;
}

// Returns false in the frame that opens the statistics, without updating the children. Otherwise
// the result is that of UpdateList.
bool Level::Update(Real eltime) {
  LevelTaskInfo& task = *mTaskInfo;
  if (!gGamePaused) {
    task.mTime += eltime;
  } else {
    // While paused, hover and click marks are wiped every frame, so none is left over when play
    // goes on.
    for (Clickable* c : mClickables) {
      c->ResetHover();
      c->ResetClick();
    }
  }

  if (!gSelectLocked && !gClickLocked && !gGamePaused) {
    // An object can stop being selectable while it is selected; it is let go before the mouse is
    // looked at.
    if (mSelected && !mSelected->mSelectable) {
      mSelected->ResetClick();
      mSelected = nullptr;
    }
    for (Clickable* c : mClickables) c->ResetHover();

    const Orvik::InputManager* input = Orvik::InputManager::Instance();
    Orvik::Vector2 point;
    if (input) point = Orvik::Vector2(input->mMouseX, input->mMouseY);
    if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);

    // The first selectable object hit ends the search, so those behind it stay without hover.
    // OnClick below gets no point of its own, which is why this pass runs first.
    for (Clickable* c : mClickables)
      if (c->mSelectable && c->HitTest(point)) break;

    HudPanel* panel = _GetLevelShell().GetPanel();
    // True only in the frame the button goes down, so holding it does not select again. A press on
    // the HUD is left out below and keeps the selection.
    const bool freshPress = input && input->mLeftButton && !input->mPrevLeftButton;
    if (freshPress && !(panel && panel->Contains(point))) {
      for (Clickable* c : mClickables) c->ResetClick();
      Clickable* taker = nullptr;
      for (Clickable* c : mClickables) {
        if (c->mSelectable && c->OnClick()) {
          taker = c;
          break;
        }
      }
      if (taker) {
        mSelected = taker;
        const uint8_t type = taker->mTypeCode;
        if ((type == kTypeEmptyPanelFirst || type == kTypeThief || type == kTypeThiefBags) && panel)
          panel->SetCurrent(0);
      } else {
        // A press that nobody takes clears the selection and empties the panel.
        mSelected = nullptr;
        if (panel) panel->SetCurrent(0);
      }
    }

    if (task.mComplete) {
      // Grows only while the game is neither paused nor locked. The comparison is strict: with
      // steps of 0.25 the fourth frame reaches 1.0 and the fifth opens the statistics.
      mWinDelay += eltime;
      if (mWinDelay > kWinDelaySeconds) {
        if (Orvik::SoundManager* sound = Orvik::SoundManager::Instance()) sound->StopMusic();
        _GetLevelShell().ShowDialog(GMT_LEVEL_STATISTICS);
        return false;
      }
    }
  }

  // Outside the block above, so the selected object's panel buttons and the children are served
  // during a pause or lock as well.
  if (mSelected) mSelected->OnPanelButton();
  return UpdateList(eltime);
}

// Both managers are null until Build has run, hence the tests.
void Level::DrawOverlay() {
  if (mEntityManager)
    for (Entity* entity : mEntityManager->mHintArrowList) entity->DrawHintArrow();
  if (mPersManager)
    for (const auto& pers : mPersManager->mPersList)
      if (pers->mIsActive) pers->DrawDream();
}
