/*
 * Owns the services the screens share and runs one screen at a time: mCurrent picks the entry of
 * mUpdateList that UpdateList and DrawList serve, and SetCurrent changes it. The constructor makes
 * the services and ties them to the shell and the profile. LoadList hands the loading to the
 * loader thread, which shows its progress and sets mLoaded at the end. After a switch, the
 * textures of other screens are dropped some frames later.
 */
#include "game/main/Main.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/app/TimerManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/HugePageHeap.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/GameShell.h"
#include "game/main/MainLoadScreen.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/records/TableCost.h"
#include "game/util/GameFlags.h"
#include "game/util/HintManager.h"

namespace {
constexpr const char* kModule = "Game.exe";
constexpr const char* kSource = "Source\\Main";

// Nulling the pointer matters because other methods and the profile's callbacks test these members
// before using them.
template <class T>
void DeleteOwned(T*& owned) {
  delete owned;
  owned = nullptr;
}
}  // namespace

Main& _GetMain() { return *Orvik::Singleton<Main>::Get(kModule, kSource, 37, "Main"); }

Main::Main() {
  GameShell::Install();
  mTableCost = new TableCost();
  mGameInfo = new GameInfo();
  mAchievements = new AchievementSystem();
  mGameGuiManager = new GameGuiManager();
  mHintManager = new HintManager();
  // The callback reads mCurrent when it is called, so it follows later screen switches.
  mHintManager->mOnMapScreen = [this] { return mCurrent == 1; };
  mEducation = new EducationHolder();
  TableCost::InitLevelStars();
  // The factory can be replaced; with none set, LoadResources loads without a progress picture.
  mMakeLoadScreen = [] { return std::make_unique<MainLoadScreen>(); };

  // These callbacks hold this object's address, which is why the destructor resets the links. A
  // profile created after this point does not get them here.
  if (Profile* profile = Profile::Instance()) {
    profile->mLinks.mTutorial = mEducation;
    profile->mLinks.mInLevel = [this] { return mCurrent == 0; };
    profile->mLinks.mShowDialog = [this](int id) {
      if (mGameGuiManager) mGameGuiManager->Show(static_cast<GameMenuType>(id));
    };
    profile->mLinks.mStartMainMenu = [this] {
      if (Blank* menu = Find("MainMenu")) menu->Start();
    };
  }
}

Main::~Main() {
  // A loader still at work finishes before what it uses goes.
  mLoader.Finish();
  // The links go before the objects they lead to, so the profile cannot reach a deleted tutorial
  // or dialog manager.
  if (Profile* profile = Profile::Instance()) profile->mLinks = Profile::Links{};
  DeleteOwned(mTableCost);
  DeleteOwned(mGameInfo);
  DeleteOwned(mGameGuiManager);
  DeleteOwned(mHintManager);
  DeleteOwned(mAchievements);
  if (mEducation) {
    // The running tutorial is deleted here, ahead of its holder, just as GameShell::StopTutorial
    // does it.
    delete mEducation->mEducation;
    mEducation->mEducation = nullptr;
  }
  DeleteOwned(mEducation);
}

// An index out of range is reported and leaves the current screen as it was. Otherwise the old
// screen is disabled, the new one's textures are restored, and only then is it started and
// enabled. Choosing the current screen again restarts it.
void Main::SetCurrent(uint16_t index) {
  if (index >= Count()) {
    Orvik::Verify(false, kModule, kSource, "Main::SetCurrent", 195);
    return;
  }
  Orvik::LogManager::LogAlways("SetCurrent %i", index);
  // mCurrent may itself be out of range, in which case there is no old screen to disable.
  if (mCurrent < Count()) mUpdateList[mCurrent]->SetEnabled(false);
  mCurrent = index;
  const uint16_t tag = PictureTag(mCurrent);
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) {
    render->SetScreen(tag);
    // The other screens' textures stay for a while yet; a further switch before that frame moves
    // the eviction back.
    mEvictAtFrame = render->GetFrameNumber() + kFramesBeforeEvicting;
  }
  if (Orvik::TextureManager* textures = Orvik::TextureManager::Instance()) textures->RestoreScreen(tag);
  Blank* screen = mUpdateList[mCurrent];
  screen->Start();
  screen->SetEnabled(true);
  // Loading and switching never reach the next frame's step.
  if (Orvik::TimerManager* timer = Orvik::TimerManager::Instance()) timer->Reset();
}

// The tutorial and the hints go first, then the screen, then the dialogs. False from the screen or
// the dialogs makes RunMain call again at once, so a bad index returns true to avoid repeating for
// nothing.
bool Main::UpdateList(Real eltime) {
  if (mCurrent >= Count()) {
    Orvik::Verify(false, kModule, kSource, "Main::UpdateList", 243);
    return true;
  }
  // The tutorial runs only on the screen it was started for, and takes the timer's own step where
  // there is a timer.
  if (mEducation && mEducation->mEnabled && mEducation->mScreen == mCurrent && mEducation->mEducation) {
    const Orvik::TimerManager* timer = Orvik::TimerManager::Instance();
    mEducation->mEducation->Update(timer ? timer->mDeltaTime : eltime);
  }
  if (mHintManager) mHintManager->Update(eltime);
  EvictOtherScreens();
  // The result is held back so that the dialogs are updated even when the screen returns false.
  const bool result = mUpdateList[mCurrent]->Update(eltime);
  if (mGameGuiManager && !mGameGuiManager->Update(eltime)) return false;
  return result;
}

void Main::EvictOtherScreens() {
  const Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
  // Zero means that no eviction is pending. Without a renderer or a texture manager the request
  // stays pending for a later frame.
  if (!mEvictAtFrame || !render || !textures || render->GetFrameNumber() < mEvictAtFrame) return;
  mEvictAtFrame = 0;
  textures->EvictOtherScreens(render->GetScreen());
  // The driver's copies were large blocks of the heap, which keeps what is
  // freed for the next picture unless told otherwise; so did a loading.
  Orvik::Platform::HugePageHeap::GiveBack();
}

// Evicts at once, without the wait that follows a switch, and leaves a pending eviction as it is.
void Main::EvictAllBut(uint16_t screen) {
  if (Orvik::TextureManager* textures = Orvik::TextureManager::Instance())
    textures->EvictOtherScreens(PictureTag(screen));
}

void Main::DrawList() {
  if (mCurrent >= Count()) {
    Orvik::Verify(false, kModule, kSource, " Main::DrawList", 267);
    return;
  }
  // The order sets what covers what: dialogs lie over the screen, and the current hint over both.
  mUpdateList[mCurrent]->Draw();
  if (mGameGuiManager) mGameGuiManager->Draw();
  if (mHintManager && mHintManager->mCurrent) {
    const HintManager::HintEntry& current = *mHintManager->mCurrent;
    current.hint->Draw(Orvik::Colour(1.0f, 1.0f, 1.0f, HintManager::Opacity(current.wait)));
  }
}

void Main::LoadList() {
  mLoader.Run([this] { LoadThread(); });
  if (Orvik::Application* app = Orvik::Application::mInstance) app->mActive = true;
}

void Main::StartList() {
  if (mGameGuiManager) mGameGuiManager->Start();
  if (mHintManager) mHintManager->Reset();
  for (int i = 0; i < Count(); ++i) mUpdateList[i]->Start();
}

void Main::LoadThread() {
  _GetMain();
  LoadResources();
}

// Runs on the loader thread and holds the device from start to end. A quit request skips the
// remaining large steps, yet the code still reaches the end, so the device is released in that
// case too.
void Main::LoadResources() {
  // The screen's images go to the device, so the device comes first.
  LoaderThread::AcquireDevice();
  std::unique_ptr<ProgressScreen> screen = mMakeLoadScreen ? mMakeLoadScreen() : nullptr;
  auto progress = [&screen](float p) {
    if (screen) screen->DrawProgress(p);
  };
  // Asked to quit, the load stops between its steps: what is left would
  // never be shown.
  const auto stopped = [] { return gQuit != 0; };
  progress(0.0f);
  progress(0.05f);
  progress(0.2f);
  if (mHintManager) mHintManager->LoadAll();
  if (mAchievements) mAchievements->Load();
  progress(0.3f);
  if (mGameGuiManager && !stopped()) mGameGuiManager->Load();
  progress(0.5f);
  // The music is only looked up here, not started.
  if (Orvik::SoundManager* sound = Orvik::SoundManager::Instance()) mCurrentMusic = sound->GetSound("MainMenu");
  // The quit flag is tested before each screen, so at most the one being loaded is finished.
  for (int i = 0; i < Count() && !stopped(); ++i) mUpdateList[i]->Load();
  progress(0.7f);
  if (!stopped()) LoadCacheList();
  progress(1.0f);
  // The progress screen goes while the device is still held, since its images live there.
  screen.reset();
  // A load cut short by quitting leaves this false.
  mLoaded = !stopped();
  LoaderThread::ReleaseDevice();
}

void Main::LoadCacheList() {
  Orvik::LuaScript script;
  script.DoFile("CacheList.lua");
  Orvik::LuaStackGuard guard(script);
  const Orvik::LuaObject list = script.GetGlobal("List");
  // A missing or malformed list is no error: nothing is loaded ahead.
  if (!list.IsTable()) return;
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  // The sprites are never drawn: they keep their images loaded until the
  // sprite manager lets go of every sprite at shutdown.
  list.ForEachPair([sprites](const Orvik::LuaObject&, const Orvik::LuaObject& value) {
    // Entries that are not strings are skipped.
    if (value.IsString()) sprites->CreateSprite(value.ToString());
  });
}
