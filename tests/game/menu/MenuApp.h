#pragma once
// The real game from its menu on, over the demo data, in a temporary folder
// with its own saves. A script runs before each frame's update and says
// whether to go on; Press queues a click on a named element for the frame,
// as the GUI does for a press and release on it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Game.h"
#include "game/main/GameApplication.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/AssertionRecorder.h"
#include "tests/support/ScopedCurrentDir.h"

namespace MenuTest {

class QuietScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {}
};

// Stands for the level task window and stays open until closed, so that a
// test sees it shown whatever the real window does.
class HeldTaskWindow : public GameDialog {
 public:
  void SetEnabled(bool en) override {
    GameDialog::SetEnabled(en);
    if (en) ++mShows;
  }
  int mShows = 0;
};

class MenuApp : public GameApplication {
 public:
  std::function<bool(MenuApp&, int)> mScript;
  int mFrames = 0;
  int mMaxFrames = 900;
  HeldTaskWindow* mTaskWindow = nullptr;  // owned by the dialog manager

  bool Init() override {
    GameApplication::Init();
    mLogoScreen->mActive = false;
    return true;
  }
  bool Update() override {
    if (!mFirstFrameDone) return GameApplication::Update();
    if (mFrames == 0) {
      if (Game* game = Game::Instance()) game->mMakeLevelLoadScreen = [] { return std::make_unique<QuietScreen>(); };
      delete Dialogs().mDialogs[GMT_TASK_LEVEL];
      mTaskWindow = new HeldTaskWindow();
      Dialogs().mDialogs[GMT_TASK_LEVEL] = mTaskWindow;
    }
    const bool wanted = mScript(*this, mFrames++);
    return GameApplication::Update() && wanted && mFrames < mMaxFrames;
  }
  Main& TheMain() { return *mMain; }
  GameGuiManager& Dialogs() { return *mMain->GetGameGuiManager(); }
  GameMenuType Dialog() { return Dialogs().GetCurrentId(); }

  // A click on the element of that name in the dialog's window (or, for
  // a null dialog, in the container given).
  static bool Press(Orvik::GuiContainer* container, const std::string& name) {
    Orvik::GuiElement* element = container ? container->GetByName(name) : nullptr;
    if (!element) return false;
    Orvik::GuiManager::Instance()->mMessages.push_back(element);
    return true;
  }
  bool PressIn(GameMenuType id, const std::string& name) {
    auto* dialog = dynamic_cast<GameDialog*>(Dialogs().Get(id));
    return dialog && Press(dialog->mWindow, name);
  }
};

// A fresh data folder per test, the demo media beside it.
class MenuGame : public testing::Test {
 protected:
  MenuGame() {
    std::filesystem::create_directory_symlink(MEDIA_DIR, mHere.Dir().Path() / "media");
    setenv("XDG_DATA_HOME", (mHere.Dir().Path() / "data").c_str(), 1);
  }
  ~MenuGame() override {
    unsetenv("XDG_DATA_HOME");
    gGamePaused = gClickLocked = gSelectLocked = false;
    gUsersLoaded = false;
  }
  void Play(std::function<bool(MenuApp&, int)> script) {
    MenuApp app;
    app.mScript = std::move(script);
    app.Configure();
    Profile profile;
    ASSERT_EQ(app.Run(app.GetTitle(), true), 0);
  }
  // A user of our own, so that levels have save files.
  static void BecomeUser(Profile& profile) {
    gUsersLoaded = true;
    profile.mUserId = 3;
  }

  TestSupport::ScopedCurrentDir mHere;
  TestSupport::AssertionRecorder mReports;
};

}  // namespace MenuTest
