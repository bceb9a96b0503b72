/*
 * Plays one cut scene at a time: Play builds it and has the loader initialise it, Update and Draw
 * pass each frame to it, and Finish releases it and hands control to the scene exit. A non-null
 * mScene marks a scene as running, so a second Finish does nothing. mClip and mPendingLevel decide
 * where Finish leads, so a pending level has to be set before the scene ends.
 */
#include "game/scene/ScriptMoview.h"

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/scene/ClipScene.h"
#include "game/scene/ClipScene1.h"
#include "game/scene/ClipScene2.h"
#include "game/scene/ClipScene3.h"
#include "game/scene/ClipScene4.h"
#include "game/scene/ClipScene5.h"
#include "game/scene/ClipScene6.h"
#include "game/scene/SceneExit.h"
#include "game/util/GameFlags.h"
#include "game/util/GuiClick.h"

ScriptMoview::~ScriptMoview() {
  if (mScene) mScene->Release();
  mScene.reset();
}

void ScriptMoview::Load() {
  Orvik::GuiManager* gui = Orvik::GuiManager::Instance();
  // A repeated call keeps the container made by the first one.
  if (!gui || mGui) return;
  mGui = gui->CreateContainer("clip_gui.lua", "clip_gui", nullptr);
  ShowGui(false);
}

void ScriptMoview::ShowGui(bool shown) {
  if (!mGui) return;
  mGui->SetDisabled(!shown);
  if (!shown) {
    mGui->mVisible = 0;
    for (Orvik::GuiElement* child : mGui->mChildren) child->mVisible = 0;
    return;
  }
  mGui->mVisible = 1;
  for (Orvik::GuiElement* child : mGui->mChildren) child->mVisible = 1;
}

std::unique_ptr<ClipScene> ScriptMoview::MakeScene(int32_t clip) {
  switch (clip) {
    case 1: return std::make_unique<ClipScene1>();
    case 2: return std::make_unique<ClipScene2>();
    case 3: return std::make_unique<ClipScene3>();
    case 4: return std::make_unique<ClipScene4>();
    case 5: return std::make_unique<ClipScene5>();
    case 6: return std::make_unique<ClipScene6>();
    default: return nullptr;
  }
}

void ScriptMoview::Play(int32_t clip) {
  mClip = clip;
  if (mScene) {
    mScene->Release();
    mScene.reset();
  }
  ShowGui(true);
  mScene = MakeScene(clip);
  if (mScene) {
    // The loader works on a bare pointer while mScene keeps ownership, so the scene must not be
    // released before Run has finished with it.
    ClipScene* scene = mScene.get();
    mLoader.Run([scene] {
      LoaderThread::AcquireDevice();
      scene->Init();
      LoaderThread::ReleaseDevice();
    });
  }
  if (gQuit) {
    // Closed while it loaded: never shown.
    if (mScene) mScene->Release();
    mScene.reset();
    ShowGui(false);
    return;
  }
  if (clip != 6) return;
  // The menu's music plays under the ending and goes on in the menu.
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  sounds->StopMusic();
  Orvik::Sound* music = sounds->GetSound("MainMenu");
  _GetSceneExit().AdoptMenuMusic(music);
  if (music) music->Play(true);
}

bool ScriptMoview::Update(Real) {
  if (mGui && GuiClick::Name() == kSkipButton) {
    GuiClick::PlaySound();
    Finish();
  }
  // A skip handled just above has already emptied mScene, hence the null test before the scene's
  // own end is checked.
  if (mScene && !mScene->Update()) Finish();
  return true;
}

void ScriptMoview::Draw() {
  if (mScene) mScene->Draw();
  if (mGui && mGui->mVisible) mGui->Draw();
}

void ScriptMoview::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (mGui) mGui->SetDisabled(!en);
}

void ScriptMoview::Finish() {
  if (!mScene) return;
  mScene->Release();
  mScene.reset();
  ShowGui(false);
  SceneExit& exit = _GetSceneExit();
  if (mClip == 1) {
    // The introduction always leads into the first level.
    mPendingLevel = kNoLevel;
    exit.StartLevelIntroduced(1);
    return;
  }
  if (mPendingLevel == kNoLevel) {
    exit.ShowMainMenu();
    return;
  }
  const int32_t level = mPendingLevel;
  // Cleared before the level starts, so that a choice is used once: with 4 pending, level 4
  // starts, and the next scene leads to the menu unless a new level is set.
  mPendingLevel = kNoLevel;
  exit.StartLevelIntroduced(static_cast<uint16_t>(level));
}
