/*
 * Runs the map screen, where the player picks a level. Load builds the screen once, Start
 * refreshes the music and button states each time it is shown, and Update turns a click into a
 * dialog, the shop or the main menu. Button i stands for level index i, and its state is worked
 * out from the stored results and from what the next level needs from the shop. While the shop is
 * enabled, Update and Draw hand over to the blank list, and the map itself rests apart from the
 * progress board and the next level's effect. Scenery items keep their own drawn and effect flags,
 * which also drive the mill, the wheel and the animals.
 */
#include "game/map/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/app/InputManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderData.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/Random.h"
#include "game/game/RotateMesh.h"
#include "game/gui/ContinueLevelGui.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/map/MapShopGui.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {

constexpr const char* kMapFile = "Map.lua";
constexpr const char* kFlyFile = "map_fly.lua";
constexpr uint32_t kAllGoldAchievement = 12;
constexpr uint16_t kMillSize = 64;
constexpr float kHintDx = 22.0f;
constexpr float kHintDy = 30.0f;

struct WaterPoints {
  const char* mesh;
  std::initializer_list<Orvik::Vector2> points;  // column 0, column 1, row by row
};

// Where the water of the landscape picture lies.
const WaterPoints kWater[] = {
    {"river_1", {{879, 295}, {881, 340}, {933, 301}, {911, 341}, {999, 349}, {917, 348}, {989, 432}, {875, 392}}},
    {"river_2",
     {{612, 306}, {636, 310}, {608, 344}, {637, 347}, {610, 382}, {646, 384}, {612, 418}, {654, 406}, {609, 451},
      {652, 415}}},
    {"river_3",
     {{586, 480}, {635, 469}, {591, 521}, {652, 503}, {647, 570}, {718, 570}, {642, 621}, {724, 620}, {628, 676},
      {724, 637}, {666, 722}, {717, 669}, {758, 746}, {767, 676}, {954, 736}, {931, 666}}},
    {"river_4",
     {{159, 240}, {177, 240}, {162, 317}, {175, 317}, {164, 329}, {182, 338}, {141, 332}, {141, 339}, {95, 342},
      {127, 342}, {97, 354}, {240, 354}, {94, 455}, {250, 456}}},
    {"pond", {{48, 402}, {408, 402}, {48, 496}, {408, 496}}},
};

// The mill's three sails: corners row by row.
const Orvik::Vector2 kSails[3][4] = {
    {{474, 366}, {511, 369}, {484, 404}, {514, 397}},
    {{527, 338}, {578, 342}, {531, 397}, {580, 390}},
    {{560, 362}, {597, 365}, {570, 400}, {600, 393}},
};
constexpr int kWheelX = 117;
constexpr int kWheelY = 290;

// Buttons whose level comes after a cut-scene, and that scene.
struct SceneBefore {
  int32_t button;
  int32_t clipIndexBelow;
  int32_t clip;
};
// A scene is arranged only while the profile's clip is still below the middle number. Button 9
// with the clip at 1 gets scene 3 and the pending level 10; with the clip at 2 it gets none.
constexpr SceneBefore kScenes[] = {{2, 1, 2}, {9, 2, 3}, {21, 3, 4}, {47, 4, 5}};

void PlayClick() { GameDialog::PlayClick(); }

// Called when the buttons are switched on or off, so that a hover or press from before the change
// does not carry over.
void DropMouseStates(Orvik::GuiContainer& container) {
  container.ClearMouseState();
  for (Orvik::GuiElement* child : container.mChildren) child->ClearMouseState();
}

// Point 5 goes to column 1, row 2. Points outside the grid are skipped, and vertices without a
// point keep their place.
void PinWater(Orvik::Mesh& mesh, const WaterPoints& water) {
  if (!mesh.HasGrid()) return;
  uint16_t index = 0;
  for (const Orvik::Vector2& point : water.points) {
    const uint16_t column = index % 2;
    const uint16_t row = index / 2;
    ++index;
    if (column >= mesh.mNumsCellX || row >= mesh.mNumsCellY) continue;
    Orvik::RenderVertex& vertex = mesh.GridVertex(column, row);
    vertex.x = point.x;
    vertex.y = point.y;
  }
}

// Shifts the texture coordinate and leaves the shape alone, so the water flows inside its pinned
// outline.
void FlowWater(Orvik::Mesh* mesh, float dv) {
  if (!mesh || !mesh->HasGrid()) return;
  for (Orvik::RenderVertex& vertex : mesh->mGrid) vertex.v += dv;
}

void DrawMesh(Orvik::Mesh* mesh) {
  if (mesh) mesh->Draw(0, 0, mesh->mNumsCellX, mesh->mNumsCellY);
}

// If the sprite manager is already gone, only the pointer is dropped.
void Delete(Orvik::NullSprite*& sprite) {
  if (sprite)
    if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) sprites->DeleteSprite(sprite);
  sprite = nullptr;
}

// A reference to a derived pointer cannot bind to NullSprite*&, so the deletion goes through a
// copy, and the caller's pointer has to be cleared here as well.
template <class T>
void DeleteTyped(T*& sprite) {
  Orvik::NullSprite* base = sprite;
  Delete(base);
  sprite = nullptr;
}

// "03:07": minutes and seconds with two digits each.
std::string TwoDigits(int32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%s%d", value >= 0 && value < 10 ? "0" : "", value);
  return text;
}

}  // namespace

Map::Map() {
  mFlock.mScaringAllowed = 1;
  gProgressBoardList = &mBoards;
}

Map::~Map() {
  // Another map may have registered its boards since, and that entry must stay.
  if (gProgressBoardList == &mBoards) gProgressBoardList = nullptr;
  for (MapItem* item : mItems) delete item;
  mItems.clear();
  // These are the same objects as in mItems and are already deleted, so the list is only emptied.
  mDrawItems.clear();
  for (MapButton* button : mButtons) delete button;
  mButtons.clear();
  DeleteFlyBodies(mFlock);
  DeleteAnimatedObjects(mAnimals);
  DeleteTyped(mBackground);
  DeleteTyped(mSky);
  DeleteTyped(mButtonSelection);
  DeleteTyped(mCupSelection);
  DeleteTyped(mButtonIcons);
  DeleteTyped(mItemIcons);
  for (Orvik::Mesh*& river : mRivers) DeleteTyped(river);
  DeleteTyped(mPond);
}

int32_t Map::LevelsCompleted() const {
  const GameInfo* info = GameInfo::Instance();
  return info ? info->mLevelsCompleted : 0;
}

// Without a profile, -1 lies below every limit in kScenes, so all scenes count as still to come.
int32_t Map::CurrentClip() const {
  const Profile* profile = Profile::Instance();
  return profile ? profile->mPendingClip : -1;
}

bool Map::TellOfSaves() {
  const Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs && YesNoAlertGui::AskAboutSaves(*dialogs);
}

bool Map::DialogShown() {
  const Main* main = Main::Instance();
  const GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs && dialogs->GetCurrentId() != GMT_NONE;
}

void Map::Load() {
  mShop = new MapShopGui();
  Add("MapShopGui", mShop, true);
  // The qualified call runs Blank's own version and no override of the shop's. The shop starts
  // switched off; its mEnabled later decides whether the map or the list is updated and drawn.
  mShop->Blank::SetEnabled(false);
  LoadList();

  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance()) {
    mBackground = sprites->CreateSpriteFromScript(kMapFile, "background");
    mSky = sprites->CreateAnimatedSpriteFromScript(kMapFile, "sky");
    mItemIcons = sprites->CreateAnimatedSpriteFromScript(kMapFile, "item_icons");
    mButtonIcons = sprites->CreateAnimatedSpriteFromScript(kMapFile, "button_icons");
    mButtonSelection = sprites->CreateSpriteFromScript(kMapFile, "button_selection");
    mCupSelection = sprites->CreateSpriteFromScript(kMapFile, "cup_selection");
  }
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance()) {
    mMenuButtons = gui->CreateContainer(kMapFile, "menu_buttons", nullptr);
    if (mMenuButtons) {
      // The buttons stay off until SetEnabled or the first Update without a dialog turns them on.
      mMenuButtons->SetDisabled(true);
      DropMouseStates(*mMenuButtons);
    }
  }
  LoadItems();
  LoadButtons();

  AddFlyBody(mFlock, kFlyFile, "Butterfly1", "Path1", 0.25f);
  AddFlyBody(mFlock, kFlyFile, "Butterfly1", "Path2", 0.25f);
  AddFlyBody(mFlock, kFlyFile, "Butterfly2", "Path3", 0.3f);
  AddFlyBody(mFlock, kFlyFile, "Butterfly3", "Path4", 0.4f);

  // Each button's cup effect starts at its own moment, so they do not pulse
  // together. The generator is not seeded again here: it is seeded once,
  // and a run seeded on purpose stays reproducible.
  if (Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance()) {
    // Gold is list 0 and silver list 1; Update and DrawButtons pick the effects by these numbers.
    // This has to come after LoadButtons, as each button gets one entry per list.
    const Orvik::ParticlePrototype* prototypes[2] = {
        particles->CreatePrototype("GoldCupButtonParticle.particle", "GoldCupButtonParticle"),
        particles->CreatePrototype("SilverCupButtonParticle.particle", "SilverCupButtonParticle")};
    for (std::size_t i = 0; i < mButtons.size(); ++i) {
      // Steps of 0.05 from 0 to 0.95: a remainder of 13 gives 0.65. Both cups of a button share
      // the delay.
      const float delay = static_cast<float>(Orvik::Rand() % 20) / 20.0f;
      for (int list = 0; list < 2; ++list) mCupEffects[list].push_back({delay, particles->Copy(*prototypes[list])});
    }
    for (const Orvik::ParticlePrototype* prototype : prototypes) particles->DeletePrototype(prototype);
    mNextLevelEffect = particles->CreateRunning("nextLevel.particle", "nextLevel");
    mNextLevelEffect->SetPosition(Orvik::Vector2(5.0f, 5.0f));
  }

  LoadMill();
  LoadAnimatedObjects("map_animal.lua", "AllObjects", mAnimals);
  LoadWater();
  if (mSettings.GetItemCount() == 0) mSettings.Load();
  mBoards.Create();
  for (ProgressBoard* board : mBoards.mBoards) board->Reset();
  LoadHintData();
}

// The sails' corners are absolute screen positions, so the sails are drawn at 0, 0; the wheel
// keeps the vertices of its mesh and is drawn at kWheelX, kWheelY. Clamping keeps the picture from
// repeating where texture coordinates leave the 0 to 1 range.
void Map::LoadMill() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  for (int i = 0; i < 3; ++i) {
    mMill[i] = sprites->CreateMesh("Mill01.png", kMillSize, kMillSize);
    if (!mMill[i] || !mMill[i]->HasGrid()) continue;
    mMill[i]->mRenderData.mAddressMode = Orvik::RenderData::kAddressClamp;
    for (uint16_t corner = 0; corner < 4; ++corner) {
      Orvik::RenderVertex& vertex = mMill[i]->GridVertex(corner % 2, corner / 2);
      vertex.x = kSails[i][corner].x;
      vertex.y = kSails[i][corner].y;
    }
  }
  mWheel = sprites->CreateMesh("map_whell.png", kMillSize, kMillSize);
  if (mWheel) mWheel->mRenderData.mAddressMode = Orvik::RenderData::kAddressClamp;
}

// Goes by the order of kWater: the first four entries are the rivers and the fifth is the pond. A
// new entry has to keep to that or change the indices here.
void Map::LoadWater() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  for (int i = 0; i < 4; ++i) {
    mRivers[i] = sprites->CreateMeshFromScript(kMapFile, kWater[i].mesh);
    if (mRivers[i]) PinWater(*mRivers[i], kWater[i]);
  }
  mPond = sprites->CreateMeshFromScript(kMapFile, kWater[4].mesh);
  if (mPond) PinWater(*mPond, kWater[4]);
}

// The place an entry gets in mButtons is its level index, so reordering the table would move the
// results to other buttons. Without a table the map simply has no buttons.
void Map::LoadButtons() {
  Orvik::ScriptFileCache::Read(kMapFile, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject buttons = script.GetGlobal("buttons");
    if (!buttons.IsTable()) return;
    buttons.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      auto button = std::make_unique<MapButton>();
      button->Load(entry);
      mButtons.push_back(button.release());
    });
  });
}

// Two lists share the same objects. mItems owns them in script order, and GetItem, the level
// settings and the icon frames go by that index; mDrawItems is sorted by depth for drawing.
void Map::LoadItems() {
  Orvik::ScriptFileCache::Read(kMapFile, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject items = script.GetGlobal("items");
    if (!items.IsTable()) return;
    items.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      auto item = std::make_unique<MapItem>();
      item->Load(entry);
      mDrawItems.push_back(item.get());
      mItems.push_back(item.release());
    });
    std::sort(mDrawItems.begin(), mDrawItems.end(), MapItem::CompareDepth);
    // Runs over mItems and not the sorted list, so the index stays the script's place whatever the
    // depth.
    for (std::size_t i = 0; i < mItems.size(); ++i) mItems[i]->mIndex = static_cast<uint32_t>(i);
  });
}

// Every good has to be bought at least up to the wanted step: a need of 2 with step 1 bought is
// not met. A good without a cost entry counts as missing, while a level past the settings needs
// nothing.
bool Map::RequirementsMet(unsigned levelIndex) {
  if (levelIndex >= mSettings.GetItemCount()) return true;
  TableCost* costs = TableCost::Instance();
  for (const MapShopUpgrade& need : mSettings.GetItem(levelIndex).shopItems) {
    const CostInfo* cost = costs ? costs->GetCostPtr(static_cast<uint8_t>(need.id)) : nullptr;
    if (!cost || !cost->mBought || static_cast<int32_t>(cost->mBoughtStep) < need.upgrade) return false;
  }
  return true;
}

// With 3 levels completed, buttons 0 to 2 show their results, button 3 is next or waits for the
// shop, and the rest are locked. The states are stored, so a change of results, purchases or
// player shows only after another call; Update makes one only after the developer key.
void Map::UpdateButtonStates() {
  const int32_t levels = LevelsCompleted();
  const bool allShown = CurrentClip() == kLastClip;
  const GameInfo* info = GameInfo::Instance();
  for (std::size_t i = 0; i < mButtons.size(); ++i) {
    MapButton& button = *mButtons[i];
    const int32_t index = static_cast<int32_t>(i);
    // After the last clip, buttons beyond the count show their stored results too, and one without
    // a result stays locked.
    if (index < levels || allShown) {
      const LevelPassType pass = info ? info->GetLevelPass(static_cast<unsigned>(i)) : kNotPassed;
      // A level without a result keeps nothing from another player's map.
      if (pass == kPassed) button.mLevelState = MapButton::kDone;
      else if (pass == kSilverCup) button.mLevelState = MapButton::kSilver;
      else if (pass == kGoldCup) button.mLevelState = MapButton::kGold;
      else button.mLevelState = index < levels ? MapButton::kDone : MapButton::kLocked;
    } else if (index == levels) {
      button.mLevelState = RequirementsMet(static_cast<unsigned>(i)) ? MapButton::kNext : MapButton::kNeedsShop;
    } else {
      button.mLevelState = MapButton::kLocked;
    }
  }
}

void Map::Start() {
  Main* main = Main::Instance();
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (main && sounds) {
    Orvik::Sound* music = sounds->GetSound("MainMenu");
    // A level that stopped the music without starting its own leaves it
    // silent: the map's tune plays again then too.
    if (!music || main->mCurrentMusic != music || !music->IsPlaying()) {
      sounds->StopMusic();
      main->mCurrentMusic = music;
      if (music) music->Play(true);
    }
  }
  StartList();
  UpdateButtonStates();
  // The animals rest while this item is drawn or still changing. UpdateItemFunction wakes them
  // once an item with the kAnimals function is fully gone.
  if (mItems.size() > kSecondSceneryItem && (mItems[kSecondSceneryItem]->mDraw || mItems[kSecondSceneryItem]->mEffectOn))
    DeactivateAnimatedObjects(mAnimals);
  else
    ActivateAnimatedObjects(mAnimals);
}

void Map::SetEnabled(bool en) {
  if (mMenuButtons) mMenuButtons->SetDisabled(!en);
  Blank::SetEnabled(en);
}

// A button that waits for the shop counts as clicked too; ChooseLevel then opens the shop instead
// of the level.
int32_t Map::GetClickedButton() const {
  for (std::size_t i = 0; i < mButtons.size(); ++i)
    if (mButtons[i]->mMouseState == MapButton::kClicked && mButtons[i]->mLevelState != MapButton::kLocked)
      return static_cast<int32_t>(i);
  return -1;
}

// The effect stands still until its delay has run below zero, then plays to its end, is reset and
// gets a new delay. For button 6 the divisor is 60 * 4, so a remainder of 30 gives 30 / 240 + 2 =
// 2.125.
void Map::UpdateCupEffect(CupEffect& entry, std::size_t button, float dt) {
  if (!entry.effect) return;
  entry.delay -= dt;
  if (entry.delay >= 0.0f) return;
  entry.effect->Update(dt);
  if (entry.effect->IsActive()) return;
  entry.effect->Reset();
  // Later buttons wait a little less.
  entry.delay = static_cast<float>(Orvik::Rand() % 60) / (60.0f * static_cast<float>(button / 2 + 1)) + 2.0f;
}

// Takes a click through to the right dialog: the shop if the next level lacks goods, the continue
// dialog if the profile has a saved level, and the start dialog otherwise. The level itself is not
// started here; the index is only handed to the profile and the dialog.
bool Map::ChooseLevel(int32_t index) {
  PlayClick();
  // Ends the pointer hint that UpdateHints shows to a player with no level or one level completed.
  gMapLevelChosen = 1;
  const int32_t levels = LevelsCompleted();
  // Only the next level can lack goods; completed ones are replayed without asking.
  if (index == levels && !RequirementsMet(static_cast<unsigned>(index))) {
    if (mShop) mShop->SetEnabled(true);
    return true;
  }
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  auto* start = dialogs ? dynamic_cast<StartNewLevelGui*>(dialogs->Get(GMT_START_LEVEL)) : nullptr;
  ScriptMoview* player = ScriptMoview::Instance();
  // Every click sets both, so a scene arranged for a level whose start was
  // cancelled never plays before another level.
  int32_t clip = -1;
  int32_t pendingLevel = ScriptMoview::kNoLevel;
  for (const SceneBefore& scene : kScenes) {
    if (scene.button == index && CurrentClip() < scene.clipIndexBelow) {
      clip = scene.clip;
      // Levels are counted from 1 here, buttons from 0.
      pendingLevel = index + 1;
    }
  }
  if (player) player->mPendingLevel = pendingLevel;
  if (start) start->mPendingClip = clip;
  Profile* profile = Profile::Instance();
  if (profile) profile->mLevelIndex = index;
  if (!dialogs) return true;
  if (!profile || profile->GetSavedLevel() < 0) {
    // A save of the level found damaged is told of before anything is
    // started in its place; the level is chosen again after.
    if (YesNoAlertGui::AskAboutSaves(*dialogs)) return true;
    Orvik::LogManager::LogAlways("_GetMain().GetGameGuiManager()->Get(GMT_START_LEVEL) %i", index);
    if (start) start->mLevelIndex = index;
    dialogs->Show(GMT_START_LEVEL);
  } else {
    if (auto* resume = dynamic_cast<ContinueLevelGui*>(dialogs->Get(GMT_CONTINUE_LEVEL))) resume->mLevelIndex = index;
    dialogs->Show(GMT_CONTINUE_LEVEL);
  }
  return true;
}

// True means a key was used, and Update then ends its frame early.
bool Map::HandleDeveloperKeys() {
  if (!DeveloperKeysOn()) return false;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  GameInfo* info = GameInfo::Instance();
  if (!input || !info) return false;
  if (input->IsKeyPressed(kKeyMoney)) {
    info->mPlayerMoney += 1000;
    return true;
  }
  if (!input->IsKeyPressed(kKeyWinNext)) return false;
  // The next level counts as won with gold through Game's own LevelFinished, then everything is
  // saved and the buttons are refreshed. Past the last level the key is taken but changes nothing.
  const int32_t next = info->mLevelsCompleted + 1;
  Game* game = Game::Instance();
  if (!game || next > GameInfo::kLevelCount) return true;
  game->LevelFinished(static_cast<uint16_t>(next), 0, kGoldCup);
  if (Profile* profile = Profile::Instance()) profile->SaveAll();
  UpdateButtonStates();
  return true;
}

void Map::LockShopButton(int32_t levels) {
  if (!mMenuButtons) return;
  Orvik::GuiElement* shop = mMenuButtons->GetByName("MAP_SHOP");
  // Enabling the menu buttons must not open the shop before two levels.
  if (shop) shop->mDisabled = levels < 2 || mMenuButtons->mDisabled ? 1 : 0;
}

// The order matters: the shop comes first, then the notice about saves, then the buttons, then the
// scenery. A step that returns early leaves the scenery still for that frame. Menu messages are
// read last, so a level click in the same frame wins over them.
bool Map::Update(Real dt) {
  const int32_t levels = LevelsCompleted();
  LockShopButton(levels);
  if (const GameInfo* info = GameInfo::Instance()) {
    // all_of is true for an empty list, so without the first test a player with no results would
    // earn the achievement.
    const bool allGold = !info->mLevelPass.empty() &&
                         std::all_of(info->mLevelPass.begin(), info->mLevelPass.end(),
                                     [](LevelPassType pass) { return pass == kGoldCup; });
    if (allGold)
      if (AchievementSystem* achievements = AchievementSystem::Instance())
        achievements->AddProgress(kAllGoldAchievement, 1);
  }
  // Runs before the shop is looked at, so a swap or cut on the board goes on while the shop is
  // open.
  if (ProgressBoard* board = mBoards.Current()) board->Update(dt);
  if (mNextLevelEffect) mNextLevelEffect->Update(dt);

  if (mShop && mShop->mEnabled) {
    // The map's own buttons lie under the shop: they take no clicks.
    if (mMenuButtons && !mMenuButtons->mDisabled) {
      mMenuButtons->SetDisabled(true);
      DropMouseStates(*mMenuButtons);
    }
    return UpdateList(dt);
  }
  if (mSky) mSky->Update(dt);

  const bool blocked = DialogShown();
  // A save that failed since the map came (the one after a level) is told
  // on the map itself, not first when a level is chosen.
  if (!blocked && TellOfSaves()) return true;
  // Acts only on a change, so hover and press states are not wiped every frame. This also turns
  // the buttons back on after the shop closes, since the branch above left them disabled.
  if (mMenuButtons && blocked != (mMenuButtons->mDisabled != 0)) {
    mMenuButtons->SetDisabled(blocked);
    DropMouseStates(*mMenuButtons);
    // The shop button's own lock depends on the container's state, which has just changed.
    LockShopButton(levels);
  }
  for (std::size_t i = 0; i < mButtons.size(); ++i) {
    MapButton& button = *mButtons[i];
    button.UpdateState(blocked);
    if (button.mLevelState == MapButton::kGold && i < mCupEffects[0].size()) UpdateCupEffect(mCupEffects[0][i], i, dt);
    if (button.mLevelState == MapButton::kSilver && i < mCupEffects[1].size())
      UpdateCupEffect(mCupEffects[1][i], i, dt);
  }
  const int32_t clicked = GetClickedButton();
  // The click is passed on before hints and keys are looked at, and nothing else of the map moves
  // in this frame.
  if (clicked >= 0) return ChooseLevel(clicked);
  if (!blocked) {
    UpdateHints();
    if (HandleDeveloperKeys()) return true;
  }

  if (mSky) mSky->Update(dt);
  for (FlyBody* body : mFlock.mBodies) body->Update(dt);
  // Items that are not drawn are asked too, because some functions work just while their item is
  // hidden.
  for (MapItem* item : mItems)
    if (item->mFunction) UpdateItemFunction(item->mFunction, item->mDraw, item->mEffectOn, dt);
  for (AnimatedObject* animal : mAnimals) animal->Update(dt);
  // With dt in seconds a river needs 100 seconds for one height of its texture, and the pond about
  // 167.
  for (Orvik::Mesh* river : mRivers) FlowWater(river, -0.01f * dt);
  FlowWater(mPond, -0.006f * dt);

  for (MapItem* item : mDrawItems) {
    if (!item->mEffectOn) continue;
    item->mEffectTime += dt;
    // A finished effect keeps its time at the full length. A faded or blinking item no longer
    // depends on it, as DrawItems then uses full alpha, but a wiped one stays wiped away.
    if (item->mEffectTime > item->mEffectLength) {
      item->mEffectOn = 0;
      item->mEffectTime = item->mEffectLength;
    }
  }

  const std::string message = GameDialog::ClickedName();
  if (message == "MAP_SHOP") {
    PlayClick();
    if (mShop) mShop->SetEnabled(true);
    return true;
  }
  if (message == "MAP_MENU") {
    PlayClick();
    if (mMenuButtons) mMenuButtons->SetDisabled(true);
    Orvik::LogManager::LogAlways("MAP_MENU");
    if (Main* main = Main::Instance()) main->SetCurrent(kMainMenuScreen);
    // False asks Main for another run in the same frame, now that the current screen has changed.
    return false;
  }
  return true;
}

// Moves what belongs to an item. The mill puts three animals to rest only while it is appearing,
// the wheel turns until its item has fully arrived, and the animals wake once their item is
// neither drawn nor changing.
void Map::UpdateItemFunction(uint16_t function, bool drawn, bool effectOn, float dt) {
  switch (function) {
    case MapItem::kMill:
      for (Orvik::Mesh* sail : mMill)
        if (sail) RotateMesh(*sail, dt, 1.0f, 0.5f, 0.5f);
      if (drawn && effectOn)
        for (unsigned animal : {6u, 7u, 8u}) DeactivateAnimatedObject(mAnimals, animal);
      break;
    case MapItem::kWheelWhileHidden:
      if ((!drawn || effectOn) && mWheel) RotateMesh(*mWheel, dt, -0.5f, 0.5f, 0.5f);
      break;
    case MapItem::kAnimals:
      if (!drawn && !effectOn) ActivateAnimatedObjects(mAnimals);
      break;
    default:
      break;
  }
}

// The item's colour is passed on so that sails and wheel fade or blink with the picture they
// belong to.
void Map::DrawItemFunction(uint16_t function, const Orvik::Colour& colour, bool drawn) {
  switch (function) {
    case MapItem::kMill:
      for (Orvik::Mesh* sail : mMill) {
        if (!sail) continue;
        sail->SetColour(colour);
        sail->Draw(0, 0, sail->mNumsCellX, sail->mNumsCellY);
      }
      break;
    case MapItem::kWheel:
      if (!mWheel) break;
      mWheel->SetColour(colour);
      mWheel->Draw(kWheelX, kWheelY, mWheel->mNumsCellX, mWheel->mNumsCellY);
      break;
    case MapItem::kWheelWhileHidden:
      // Stands in for an item that is not drawn yet, so it ignores the item's colour and is fully
      // opaque.
      if (drawn || !mWheel) break;
      mWheel->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
      mWheel->Draw(kWheelX, kWheelY, mWheel->mNumsCellX, mWheel->mNumsCellY);
      break;
    default:
      break;
  }
}

void Map::DrawItems() {
  if (!mItemIcons) return;
  const std::size_t frames = mItemIcons->mFrames.size();
  for (MapItem* item : mDrawItems) {
    // The hidden wheel turns where its item is not (yet) drawn.
    const bool hiddenFunction = item->mFunction == MapItem::kWheelWhileHidden;
    if (!item->mDraw && !item->mEffectOn && !hiddenFunction) continue;
    Orvik::Colour colour(1.0f, 1.0f, 1.0f, 1.0f);
    // An item beyond the frames shows the last one, and an empty sprite gives 0 instead of
    // wrapping below zero.
    const uint16_t frame = static_cast<uint16_t>(std::min<std::size_t>(item->mIndex, frames ? frames - 1 : 0));
    const int x = Orvik::ToPixel(item->mPos.x);
    const int y = Orvik::ToPixel(item->mPos.y);
    if (item->mDraw || item->mEffectOn) {
      switch (item->mEffect) {
        case MapItem::kBlink:
          colour = mItemIcons->mColour;
          // The absolute sine gives a pulse about every 0.39 seconds (pi / 8). Once the effect is
          // off the item is solid.
          colour.a = item->mEffectOn ? std::fabs(std::sin(8.0f * item->mEffectTime)) : 1.0f;
          mItemIcons->SetColour(colour);
          mItemIcons->DrawFrame(frame, x, y);
          break;
        case MapItem::kWipe: {
          const Orvik::Rect& rect = mItemIcons->GetFrameRect(static_cast<uint16_t>(item->mIndex));
          const float w = rect.Width();
          const float h = rect.Height();
          const float length = item->mEffectLength != 0.0f ? item->mEffectLength : 1.0f;
          // The clip's top edge moves down, so the picture vanishes from above: with a height of
          // 80, a time of 1 and a length of 2, the upper 40 pixels are gone.
          const Orvik::Rect clip(item->mPos.x, item->mPos.y + h * item->mEffectTime / length, item->mPos.x + w,
                                 item->mPos.y + h);
          mItemIcons->DrawFrameClipped(static_cast<uint16_t>(item->mIndex), item->mPos.x, item->mPos.y, clip);
          break;
        }
        case MapItem::kFade: {
          const float length = item->mEffectLength != 0.0f ? item->mEffectLength : 1.0f;
          // The share of the effect still to run: a length of 2 and a time of 0.5 give 0.75. A
          // leaving item is drawn with that alpha, an arriving one with 0.25.
          const float a = (item->mEffectLength - item->mEffectTime) / length;
          float alpha = 1.0f;
          if (!item->mDraw && item->mEffectOn) alpha = a;
          else if (item->mDraw && item->mEffectOn) alpha = 1.0f - a;
          colour = mItemIcons->mColour;
          colour.a = alpha;
          mItemIcons->SetColour(colour);
          mItemIcons->DrawFrame(frame, x, y);
          break;
        }
        default:
          mItemIcons->DrawFrame(frame, x, y);
          break;
      }
    }
    if (item->mFunction) DrawItemFunction(item->mFunction, colour, item->mDraw);
    // All items share this one sprite. Without the reset, the alpha of a fading item would carry
    // over to the next one drawn.
    mItemIcons->SetColour(1.0f, 1.0f, 1.0f, 1.0f);
  }
}

void Map::DrawButtons() {
  const int32_t levels = LevelsCompleted();
  const bool sparkle = CurrentClip() != kLastClip;
  for (std::size_t i = 0; i < mButtons.size(); ++i) {
    const MapButton& button = *mButtons[i];
    if (!button.mShown) continue;
    const bool live = button.mLevelState != MapButton::kLocked;
    // A pressed button sinks by 5 pixels, and its effects and selection sink with it, since they
    // all use the same place.
    const float offset = button.mMouseState == MapButton::kPressed && live ? 5.0f : 0.0f;
    const bool highlight = (button.mMouseState == MapButton::kHovered || button.mMouseState == MapButton::kPressed) && live;
    const Orvik::Vector2 at(button.mPos.x, button.mPos.y + offset);
    const int x = Orvik::ToPixel(at.x);
    const int y = Orvik::ToPixel(at.y);
    if (mButtonIcons) {
      // The icons come in groups of six, one for each level state: type 1 with state 3 shows frame
      // 9.
      const int32_t frame = std::clamp(button.mType * 6 + button.mLevelState, 0, 65535);
      mButtonIcons->DrawFrame(static_cast<uint16_t>(frame), x, y);
    }
    // Over the signpost, as the cups' twinkles: under it the board hides it.
    if (static_cast<int32_t>(i) == levels && sparkle && mNextLevelEffect) mNextLevelEffect->Draw(at);
    if (button.mLevelState == MapButton::kGold && i < mCupEffects[0].size() && mCupEffects[0][i].effect)
      mCupEffects[0][i].effect->Draw(at);
    if (button.mLevelState == MapButton::kSilver && i < mCupEffects[1].size() && mCupEffects[1][i].effect)
      mCupEffects[1][i].effect->Draw(at);
    if (highlight) {
      const bool cup = button.mLevelState == MapButton::kGold || button.mLevelState == MapButton::kSilver;
      Orvik::Sprite* selection = cup ? mCupSelection : mButtonSelection;
      if (selection) selection->Draw(x, y);
    }
  }
}

// Later pictures cover earlier ones. Sky and water come before the background, so they show only
// where it lets them through; the butterflies pass over the buttons, and the board lies on top of
// everything.
void Map::Draw() {
  if (mShop && mShop->mEnabled) {
    DrawList();
    return;
  }
  if (mSky) mSky->DrawEx();
  for (Orvik::Mesh* river : mRivers) DrawMesh(river);
  DrawMesh(mPond);
  if (mBackground) mBackground->Draw(Orvik::ToPixel(mBackground->mPos.x), Orvik::ToPixel(mBackground->mPos.y));
  DrawItems();
  for (AnimatedObject* animal : mAnimals) animal->Draw();
  DrawButtons();
  DrawFlyBodies(mFlock);
  if (mMenuButtons) mMenuButtons->Draw();
  if (ProgressBoard* board = mBoards.Current()) board->Draw();
}

// A wrong index is reported and gives null, so callers have to test the result.
MapItem* Map::GetItem(uint32_t index) {
  if (index < mItems.size()) return mItems[index];
  Orvik::Verify(false, "Game.exe", "Source\\Map", "Wrong map item index!", 1546);
  return nullptr;
}

// The state before any level: everything hidden except the two items that stand there from the
// start and are taken away by later levels.
void Map::ResetSceneryItems() {
  for (MapItem* item : mItems) {
    item->mEffectTime = 0.0f;
    item->mDraw = 0;
    item->mEffectOn = 0;
  }
  for (uint32_t first : {kSecondSceneryItem, kFirstSceneryItem}) {
    if (first >= mItems.size()) continue;
    mItems[first]->mEffectTime = 0.0f;
    mItems[first]->mDraw = 1;
    mItems[first]->mEffectOn = 0;
  }
}

// Replays what each completed level changed, without effects: with 5 levels done, settings 0 to 4
// are applied. Items that no level names are not touched, so ResetSceneryItems has to come first
// when the map may hold another player's state.
void Map::RestoreSceneryItems() {
  const int32_t levels = LevelsCompleted();
  for (int32_t level = 0; level < levels && static_cast<std::size_t>(level) < mSettings.GetItemCount(); ++level) {
    const int32_t scenery = mSettings.GetItem(static_cast<unsigned>(level)).sceneryItem;
    if (scenery == -1) continue;
    MapItem* item = scenery >= 0 ? GetItem(static_cast<uint32_t>(scenery)) : nullptr;
    if (!item) continue;
    item->mEffectTime = 0.0f;
    item->mEffectOn = 0;
    // The two starting items work the other way round: their level removes them.
    item->mDraw = scenery == static_cast<int32_t>(kFirstSceneryItem) || scenery == static_cast<int32_t>(kSecondSceneryItem) ? 0 : 1;
  }
}

// ---- hints ----

void Map::LoadHintData() { mHintData.Load(); }

// Writes a level's numbers into a named hint before it is shown. The same hint serves many levels,
// so each field is set on every call; a name the manager does not know is passed over silently.
void Map::FillHint(const std::string& name, unsigned levelIndex, bool withGoods) {
  HintManager* hints = Main::Instance() ? Main::Instance()->mHintManager : nullptr;
  HintManager::HintEntry* entry = hints ? hints->GetByName(name) : nullptr;
  if (!entry || !entry->hint) return;
  Hint& hint = *entry->hint;
  hint.SetText("levelNum", Orvik::AnsiToUtf16(std::to_string(levelIndex + 1)));
  const GameInfo* info = GameInfo::Instance();
  const TimeScoreItem best = info ? info->GetTimeScore(levelIndex) : TimeScoreItem();
  hint.SetText("bestTimeValue", Orvik::AnsiToUtf16(TwoDigits(best.mMinutes) + ":" + TwoDigits(best.mSeconds)));
  hint.SetText("bestTimeUserName", best.mName);
  if (!withGoods || levelIndex >= mSettings.GetItemCount()) return;
  TableCost* costs = TableCost::Instance();
  const auto& goods = mSettings.GetItem(levelIndex).shopItems;
  // The hint's fields are numbered from 1, so the first good fills stuff1, stuffname1 and
  // stuffMark1.
  for (std::size_t n = 1; n <= goods.size(); ++n) {
    const MapShopUpgrade& need = goods[n - 1];
    const std::string suffix = std::to_string(n);
    const CostInfo* cost = costs ? costs->GetCostPtr(static_cast<uint8_t>(need.id)) : nullptr;
    hint.SetImageRect("stuff" + suffix, mHintData.GetStuffIcon(need.id, need.upgrade));
    hint.GetImageOffset("stuff" + suffix) = mHintData.GetStuffIconOffset(need.id, need.upgrade);
    Orvik::Rect upgrade;
    // The last step counts from 0, so a last step of 2 looks up the pictures for three steps. If
    // there is no such entry, or no cost, the rectangle stays empty.
    const int32_t steps = cost ? cost->mLastStep + 1 : 0;
    auto rects = mHintData.mUpgradeRects.find(steps);
    if (rects != mHintData.mUpgradeRects.end()) upgrade = rects->second[static_cast<std::size_t>(std::max(need.upgrade, 0))];
    hint.SetImageRect("upgradeRect" + suffix, upgrade);
    hint.SetText("stuffname" + suffix, mHintData.GetStuffTitle(static_cast<int32_t>(levelIndex), need.id, need.upgrade));
    const bool have = cost && cost->mBought && static_cast<int32_t>(cost->mBoughtStep) >= need.upgrade;
    // Bought goods get the mark. The empty rectangle clears one left by another level, and the
    // test is the same as in RequirementsMet.
    hint.SetImageRect("stuffMark" + suffix, have ? mHintData.mStuffMarkRect : Orvik::Rect());
  }
}

void Map::ShowHint(const std::string& name, const Orvik::Vector2& at) {
  HintManager* hints = Main::Instance() ? Main::Instance()->mHintManager : nullptr;
  if (!hints) return;
  hints->Show(name, HintManager::kHoverPriority, at);
  HintManager::HintEntry* entry = hints->GetByName(name);
  // The hint may already be up for another button, and then it has to move. It is moved only if it
  // is the current one, as a hint of higher priority may have kept its place.
  if (entry && entry == hints->mCurrent && (entry->hint->mAnchor.x != at.x || entry->hint->mAnchor.y != at.y))
    entry->hint->SetPosition(at.x, at.y);
}

void Map::UpdateHints() {
  HintManager* hints = Main::Instance() ? Main::Instance()->mHintManager : nullptr;
  if (!hints || mButtons.empty()) return;
  const int32_t levels = LevelsCompleted();
  // Until a level has been chosen, a new player sees just this pointer, and hovering over buttons
  // brings up nothing.
  if ((levels == 0 || levels == 1) && !gMapLevelChosen) {
    // Level 2's pointer has words of its own: it is not the first level.
    if (static_cast<std::size_t>(levels) < mButtons.size())
      hints->Show(levels == 0 ? "StartGameHint" : "NextLevelHint", HintManager::kHoverPriority,
                  mButtons[static_cast<std::size_t>(levels)]->mPos + Orvik::Vector2(kHintDx, kHintDy));
    return;
  }
  // The first button that qualifies ends the search, so at most one hint is asked for. A button
  // that waits for the shop shows its hint without being hovered, but a hovered button with a
  // lower index comes before it.
  for (std::size_t b = 0; b < mButtons.size(); ++b) {
    const MapButton& button = *mButtons[b];
    const bool needsShop = button.mLevelState == MapButton::kNeedsShop;
    const bool hovered = button.mLevelState != MapButton::kLocked && button.mMouseState == MapButton::kHovered;
    if (!needsShop && !hovered) continue;
    const std::size_t goods = b < mSettings.GetItemCount() ? mSettings.GetItem(static_cast<unsigned>(b)).shopItems.size() : 0;
    const Orvik::Vector2 at = button.mPos + Orvik::Vector2(kHintDx, kHintDy);
    if (needsShop) {
      // The number of goods picks the layout: two goods use BuyStuffMapHintCross2. A new count in
      // the level settings therefore needs a hint of that name.
      const std::string name = "BuyStuffMapHintCross" + std::to_string(goods);
      FillHint(name, static_cast<unsigned>(b), true);
      // With two levels completed the teaching hint at a fixed place takes over from the one at
      // the button.
      if (levels == 2)
        hints->Show("_shintEdu_1", HintManager::kHoverPriority, Orvik::Vector2(845.0f, 610.0f));
      else
        ShowHint(name, at);
    } else if (goods > 0) {
      const std::string name = "BuyStuffMapHint" + std::to_string(goods);
      FillHint(name, static_cast<unsigned>(b), true);
      ShowHint(name, at);
    } else {
      FillHint("NormalMapHint", static_cast<unsigned>(b), false);
      ShowHint("NormalMapHint", at);
    }
    return;
  }
}
