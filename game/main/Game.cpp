/*
 * Runs the screen on which levels are played, from building a level to recording its win.
 * StartLevel brackets ReplaceLevel, which swaps the Level in the object list, loads it, and only
 * then makes this screen current; a failed or interrupted load ends on the map. Each Update first
 * handles the particle effects, the developer keys, the pause key and save-file notices, and
 * reaches the list only when none of these has taken the frame. A win goes through LevelFinished,
 * which compares GameInfo's old progress with the level number before overwriting it. Main, its
 * dialogs and most singletons may be absent, so they are tested before use.
 */
#include "game/main/Game.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "engine/app/InputManager.h"
#include "engine/file/FileData.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/particle/ParticleManager.h"
#include "engine/render/LayerCache.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextureManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/game/FrameSequences.h"
#include "game/game/GameParticleManager.h"
#include "game/game/Level.h"
#include "game/game/LevelTaskInfo.h"
#include "game/game/MoneyAnimation.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GamePanel.h"
#include "game/gui/NewCharacterGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/pers/PersAnimationManager.h"
#include "game/records/AchievementSystem.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"

namespace {
// Positions in Main's list, which follow the order GameApplication::CreateScreens adds the screens
// in: Game first, Map second. Changing that order means changing these.
constexpr uint16_t kMainGame = 0;
constexpr uint16_t kMainMap = 1;
// The count of completed levels stops here; the last level is one more.
constexpr uint16_t kMaxCompleted = GameInfo::kMaxLevelsCompleted;
constexpr uint32_t kAchievementMoney = 5;
constexpr uint32_t kAchievementLevels = 6;

// GMT_NONE stands both for no open dialog and for no Main or dialog manager yet, so callers need
// no separate test.
GameMenuType CurrentDialog() {
  const Main* main = Main::Instance();
  const GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  return dialogs ? dialogs->GetCurrentId() : GMT_NONE;
}
}  // namespace

Game* _GetGame() { return Orvik::Singleton<Game>::Get("Game.exe", "Source\\Game\\Game", 34, "Game"); }

Game::Game()
    : mPersAnimationManager(new PersAnimationManager()),
      mParticleManager(new GameParticleManager()),
      mLayerCache(std::make_unique<Orvik::LayerCache>()) {
  InitFrameSequences();
  // The profile reaches the level only through these callbacks. They are set here once, so the
  // Profile has to exist before the Game is made.
  if (Profile* profile = Profile::Instance()) {
    profile->mLinks.mLevelNumber = [] {
      const LevelTaskInfo* task = LevelTaskInfo::Instance();
      return task ? static_cast<int>(task->mLevel) : 0;
    };
    profile->mLinks.mStartLevel = [this](int number) {
      // The range is tested before the cast because a larger int would wrap: 65537 would otherwise
      // start level 1.
      return number > 0 && number <= UINT16_MAX && StartLevel(static_cast<uint16_t>(number));
    };
    profile->mLinks.mSetTutorial = [this](bool on) { return mCurrentLevel && mCurrentLevel->SetTutorial(on); };
  }
}

Game::~Game() {
  Orvik::LogManager::LogAlways("Game::~Game()");
  // Two of the callbacks hold this object's address, so they are withdrawn before anything they
  // use goes away.
  if (Profile* profile = Profile::Instance()) {
    profile->mLinks.mLevelNumber = nullptr;
    profile->mLinks.mStartLevel = nullptr;
    profile->mLinks.mSetTutorial = nullptr;
  }
  FreeFrameSequences();
  BlankList::Clear();
  // These two point at objects that were in the list, so they are only reset here; the two
  // managers below belong to Game itself and are deleted after the list is cleared.
  mCurrentLevel = nullptr;
  mGamePanel = nullptr;
  delete mPersAnimationManager;
  mPersAnimationManager = nullptr;
  delete mParticleManager;
  mParticleManager = nullptr;
}

void Game::Load() {
  // A second Load keeps the objects already in the list instead of adding them twice.
  if (!mCurrentLevel) {
    mCurrentLevel = new Level();
    Add("Level", mCurrentLevel, true);
  }
  if (!mGamePanel) {
    mGamePanel = new GamePanel();
    Add("GamePanel", mGamePanel, true);
  }
  // Level also has a Load taking a number; the call through Blank picks the one without arguments.
  static_cast<Blank*>(mCurrentLevel)->Load();
  mGamePanel->Load();
  // The HUD stays disabled until ReplaceLevel has a level ready to go with it.
  mGamePanel->SetEnabled(false);
  mGamePanel->ResetContainers();
  if (mParticleManager) mParticleManager->Load();
}

void Game::Start() { StartList(); }

bool Game::StartLevel(uint16_t number) {
  // The pictures the old level and the new one share (most of the field's)
  // are neither freed nor read and uploaded again; the rest of the old
  // level's go once the new one is loaded.
  Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
  // Coming from the map or the menu, their pictures go before the level's
  // are read, so the two sets are never held at once.
  if (Main* main = Main::Instance(); main && main->mCurrent != kMainGame) main->EvictAllBut(kMainGame);
  // Has to be paired with the call below on every path, which is why the work with its early
  // returns sits in ReplaceLevel.
  if (textures) textures->KeepReleased(true);
  const bool started = ReplaceLevel(number);
  if (textures) textures->KeepReleased(false);
  return started;
}

bool Game::ReplaceLevel(uint16_t number) {
  if (Orvik::SoundManager* sounds = Orvik::SoundManager::Instance()) sounds->StopMusic();

  // The level exists once: the old one goes before the new one is made.
  mLayerCache->Forget();
  Blank* old = Find("Level");
  // The list still holds the deleted pointer until Replace below, so nothing may walk the list in
  // between. From here on old only tells whether there was an entry to replace.
  delete old;
  mCurrentLevel = new Level();
  if (mMakeLevelLoadScreen) mCurrentLevel->mMakeLoadScreen = mMakeLevelLoadScreen;
  if (old) {
    Replace("Level", mCurrentLevel);
  } else {
    Add("Level", mCurrentLevel, true);
  }
  // On refusal the new, empty Level stays in the list, so mCurrentLevel remains valid while the
  // map is shown.
  if (!mCurrentLevel->Load(number)) {
    Orvik::LogManager::LogAlways("Game::StartLevel: level %u was not started", static_cast<unsigned>(number));
    ReturnToMap();
    return false;
  }
  mCurrentLevel->LoadList();
  if (gQuit) {
    // Closed while it loaded: the level is never played, nor saved.
    ReturnToMap();
    return false;
  }
  mCurrentLevel->Begin();

  Main* main = Main::Instance();
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (main && sounds && sounds->GetDevice()) {
    // Three tracks take turns by level number: level 1 plays Track2, level 2 Track3, level 3
    // Track1.
    const std::string name = "Track" + std::to_string(number % 3 + 1);
    main->mCurrentMusic = sounds->GetSound(name);
    if (main->mCurrentMusic) main->mCurrentMusic->Play(true);
  }

  if (mGamePanel) {
    mGamePanel->SetEnabled(true);
    mGamePanel->ResetContainers();
  }
  if (main) main->SetCurrent(kMainGame);
  return true;
}

bool Game::StartLevelUnderTask(uint16_t number) {
  const bool started = StartLevel(number);
  Main* main = Main::Instance();
  if (GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr)
    dialogs->Show(started ? GMT_TASK_LEVEL : GMT_NONE);
  return started;
}

// The introduction opens before the load, unlike the task window, which StartLevelUnderTask shows
// afterwards. It takes the level counted from 0, and is closed again if the level does not start.
bool Game::StartLevelIntroduced(uint16_t number) {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  if (dialogs) {
    dialogs->Show(GMT_NEW_CHARACTER);
    if (auto* introduction = dynamic_cast<NewCharacterGui*>(dialogs->Get(GMT_NEW_CHARACTER)))
      introduction->SetLevel(number - 1);
  }
  const bool started = number > 0 && StartLevel(number);
  if (!started && dialogs) dialogs->Show(GMT_NONE);
  return started;
}

void Game::ReturnToMap() {
  if (mGamePanel) mGamePanel->SetEnabled(false);
  if (Main* main = Main::Instance()) main->SetCurrent(kMainMap);
}

LevelPassType Game::CupFor(float time, uint8_t goldMinutes, uint8_t goldSeconds, uint8_t silverMinutes,
                           uint8_t silverSeconds) {
  // Fractions are dropped and the limits are inclusive: with gold at 2:10, a time of 130.9 becomes
  // 130 and still earns it. A time of 3725.9 leaves 125 after the hour is removed. Filtering
  // non-finite values and taking the remainder first keeps the cast within int32_t.
  const double whole = std::isfinite(time) && time > 0.0f ? std::floor(time) : 0.0;
  const auto t = static_cast<int32_t>(std::fmod(whole, 3600.0));
  if (t <= goldMinutes * 60 + goldSeconds) return kGoldCup;
  if (t <= silverMinutes * 60 + silverSeconds) return kSilverCup;
  return kPassed;
}

void Game::LevelFinished() {
  LevelTaskInfo* task = _GetLevelTaskInfo();
  if (!task) return;
  LevelFinished(task->mLevel, task->mMoney,
                CupFor(task->mTime, task->mGoldMinutes, task->mGoldSeconds, task->mSilverMinutes, task->mSilverSeconds));
}

void Game::LevelFinished(uint16_t number, int32_t money, LevelPassType cup) {
  GameInfo* info = _GetGameInfo();
  if (!info) return;
  AchievementSystem* achievements = AchievementSystem::Instance();

  // The count cannot pass the last numbered level, so the level after it is
  // won for the first time only while it has no result.
  bool firstWin = info->mLevelsCompleted < number;
  // Past the cap the count is always below the number, so the comparison above would call every
  // replay a first win; the stored result decides instead.
  const bool beyondCount = number > kMaxCompleted;
  if (firstWin && beyondCount)
    firstWin = number <= GameInfo::kLevelCount && info->GetLevelPass(number - 1u) == kNotPassed;

  if (firstWin) {
    info->mLevelsCompleted = std::min<uint16_t>(number, kMaxCompleted);
    Map* map = Map::Instance();
    // The last level has no scenery of its own.
    if (map && !beyondCount) {
      const int32_t item = map->mSettings.GetItem(info->mLevelsCompleted - 1u).sceneryItem;
      if (item != -1) {
        if (MapItem* shown = map->GetItem(static_cast<uint32_t>(item))) {
          // This flips the item rather than setting it, so it must run once per level; a second
          // run would undo it. The firstWin test ensures that.
          shown->mDraw = shown->mDraw ? 0 : 1;
          shown->mEffectOn = shown->mEffectOn ? 0 : 1;
          shown->mEffectTime = 0.0f;
        }
      }
    }
    if (map) {
      const int32_t count = info->mLevelsCompleted;
      // With a start of 10 and a swap of 20, for example, counts 10 to 19 choose the money board
      // and 20 upwards the compete board; below 10 the choice is left alone.
      if (map->mSettings.ProgressStartLevel <= count && count < map->mSettings.ProgressSwapLevel) {
        map->mBoards.Choose(ProgressBoardList::kMoneyBoard);
      } else if (count >= map->mSettings.ProgressSwapLevel) {
        map->mBoards.Choose(ProgressBoardList::kCompeteBoard);
      }
    }
    if (achievements) achievements->AddProgress(kAchievementLevels, 1);
  }

  // A count short of kRivalSales does not carry over to the next level; one that has reached it is
  // kept.
  if (gRivalCounter < kRivalSales) gRivalCounter = 0;
  if (achievements) {
    // Counted on replays too. A negative sum is raised to 0, since the unsigned cast would turn it
    // into a huge gain.
    achievements->AddProgress(kAchievementMoney, static_cast<uint32_t>(std::max(money, 0)));
    achievements->mCompletions = 0;
  }
  // Stays after the first-win test, which reads the earlier result from the same place.
  info->SetLevelPass(cup, number - 1u);
}

bool Game::Update(Real eltime) {
  if (gGamePaused) eltime = 0.0f;
  // Effects run on the timer's own step, also while a dialog pauses the level.
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles && mParticleManager) particles->UpdateQueue(mParticleManager->mQueue);
  // The click lock ends on the frame the left button goes from down to up.
  if (const Orvik::InputManager* input = Orvik::InputManager::Instance())
    if (input->mPrevLeftButton && !input->mLeftButton) gClickLocked = false;
  // Each of these may have replaced the level or opened a dialog, so the list is not updated in
  // the same frame.
  if (HandleDeveloperKeys()) return true;
  if (PauseKeyPressed()) return true;
  if (TellOfDamage()) return true;
  // The storehouse window stops the level and the HUD.
  if (CurrentDialog() == GMT_STORE_HOUSE) return true;
  return UpdateList(eltime);
}

void Game::Draw() {
  // Leaves before BeginLayers, so that every BeginLayers is matched by an EndLayers.
  if (CurrentDialog() == GMT_STORE_HOUSE) return;
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  if (render) render->BeginLayers(mLayerCache.get());
  DrawList();
  Orvik::ParticleManager* particles = Orvik::ParticleManager::Instance();
  if (particles && mParticleManager) particles->DrawQueue(mParticleManager->mQueue);
  // Drawn last, over the level, the HUD and the effects.
  if (mCurrentLevel) mCurrentLevel->DrawOverlay();
  if (render) render->EndLayers();
}

bool Game::TellOfDamage() {
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  // A null main leaves dialogs null, so the first test also guards main->mCurrent. Once the
  // question is up, the current dialog is no longer GMT_NONE and this stops asking.
  if (!dialogs || main->mCurrent != kMainGame || dialogs->GetCurrentId() != GMT_NONE) return false;
  return YesNoAlertGui::AskAboutSaves(*dialogs);
}

bool Game::PauseKeyPressed() {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  Main* main = Main::Instance();
  GameGuiManager* dialogs = main ? main->GetGameGuiManager() : nullptr;
  if (!input || !dialogs || main->mCurrent != kMainGame || dialogs->GetCurrentId() != GMT_NONE) return false;
  if (!input->IsKeyPressed(kKeyPause)) return false;
  dialogs->Show(GMT_GAME_MENU);
  return true;
}

bool Game::HandleDeveloperKeys() {
  if (!DeveloperKeysOn() || CurrentDialog() != GMT_NONE) return false;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!input) return false;
  for (int number = 1; number <= 9; ++number) {
    if (!input->IsKeyPressed('0' + number)) continue;
    // Only the levels the data set has: a missing one would end on the map.
    char name[16];
    // Two digits with a leading zero: key 7 looks for lev07.lev.
    std::snprintf(name, sizeof name, "lev%02d.lev", number);
    Orvik::FileSysManager* files = Orvik::FileSysManager::Instance();
    Orvik::FileData data;
    if (!files || !files->FindFileData(name, data)) return false;
    StartLevelUnderTask(static_cast<uint16_t>(number));
    return true;
  }
  Main* main = Main::Instance();
  LevelTaskInfo* task = LevelTaskInfo::Instance();
  if (input->IsKeyPressed(kKeyMeetGoals)) {
    if (!main || main->mCurrent != kMainGame || !task) return false;
    for (LevelTaskInfo::Obj* goal : task->mGoals)
      while (goal->remaining > 0) task->UpdateTask(-1, goal->good);
    // Returning false lets the level update in this same frame and notice its met goals.
    return false;
  }
  if (!input->IsKeyPressed(kKeyPayMoney)) return false;
  if (!main || main->mCurrent != kMainGame || !task || !task->AddMoney(kDeveloperPayment)) return false;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  // The mouse is in window coordinates, while the coin is placed in the game's own.
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  Level* level = Level::Instance();
  auto* coins = level ? dynamic_cast<MoneyAnimation*>(level->Find("MoneyAnimation")) : nullptr;
  if (coins) coins->Add("+" + std::to_string(kDeveloperPayment), 0.0f, point.x, point.y, Orvik::Colour(1, 1, 1, 1));
  return false;
}
