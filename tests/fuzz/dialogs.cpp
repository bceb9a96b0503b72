// Any text as the dialog layouts (the five modal dialogs', the storehouse
// window's two, the task window's, the statistics window's and the
// achievements screen's with the achievements' definitions among them) and
// the three cut-scene files at once, then, after a "--meshes" line, any
// text as every mesh list of the cut-scenes and the cups: each dialog is
// shown, every element of its window clicked in turn through its fade, and
// drawn; the player then plays one scene over the mesh lists, is skipped
// and drawn on the way.
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiSlider.h"
#include "engine/particle/ParticleManager.h"
#include "game/gui/AchievementSystemGui.h"
#include "game/gui/ContinueLevelGui.h"
#include "game/gui/ExitGui.h"
#include "game/gui/GameMenu.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/LevelStatisticsWindow.h"
#include "game/gui/StartNewLevelGui.h"
#include "game/gui/StoreHouseGUI.h"
#include "game/gui/TaskLevelGui.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/AchievementSystem.h"
#include "game/util/GameFlags.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

const char* const kTextFiles[] = {"gamemenu.gui",        "yesnoalertgui.gui", "startnewlevelgui.gui",
                                  "continuelevelgui.gui", "exitgui.gui",       "clip_gui.lua",
                                  "clip_text.lua",        "scene_text_data.lua", "storeshop.gui",
                                  "storeshop1.gui",       "tasklevelgui.gui",    "levelstatistics.lua",
                                  "achievementgui.lua"};
const char* const kMeshFiles[] = {"scene_1.anim",   "scene_1.1.anim", "scene_1.2.anim", "scene_1.1.vosk.anim",
                                  "scene_2.anim",   "scene_2.1.anim", "scene_3.anim",   "scene_4.anim",
                                  "scene_4.1.anim", "scene_5.anim",   "scene_6.anim",   "scene_6.1.anim",
                                  "scene_6.2.anim", "scene_6.3.anim", "normal_cup.ani", "gold_cup.ani",
                                  "silver_cup.ani"};

void Click(Orvik::GuiManager& gui, Orvik::GuiElement* element) {
  gui.mMessages.clear();
  if (element) gui.mMessages.push_back(element);
}

void Drive(Fuzz::FuzzWorld& world, Orvik::GuiManager& gui, GameDialog& dialog) {
  dialog.Load();
  dialog.Start();
  dialog.SetEnabled(true);
  std::vector<Orvik::GuiElement*> elements;
  if (dialog.mWindow) elements = dialog.mWindow->mChildren;
  elements.push_back(nullptr);
  for (std::size_t i = 0; i < elements.size() && i < 24; ++i) {
    Click(gui, elements[i]);
    for (int step = 0; step < 4; ++step) {
      dialog.Update(0.08f);
      gui.mMessages.clear();
    }
    world.Render().BeginScene(nullptr);
    dialog.Draw();
    world.Render().EndScene();
    if (dialog.mWindow && dialog.mWindow->mDisabled) dialog.SetEnabled(true);
  }
  dialog.SetEnabled(false);
  gQuit = 0;
}

// The storehouse window without a level: its pages empty but for two
// offers, every element of its containers clicked in turn, both pages drawn.
void DriveStoreWindow(Fuzz::FuzzWorld& world, Orvik::GuiManager& gui) {
  StoreHouseGUI window;
  window.Load();
  window.AddOffered(84);
  window.AddOffered(98);
  window.SetEnabled(true);
  std::vector<Orvik::GuiElement*> elements;
  for (Orvik::GuiContainer* box : {window.mStoreShop, window.mSaleWin, window.mBuyWin})
    if (box) elements.insert(elements.end(), box->mChildren.begin(), box->mChildren.end());
  elements.push_back(nullptr);
  for (std::size_t i = 0; i < elements.size() && i < 48; ++i) {
    Click(gui, elements[i]);
    window.Update(0.08f);
    gui.mMessages.clear();
    window.mPage = static_cast<uint8_t>(i % 2);
    window.SetPageLook();
    window.BuyOne(0);
    world.Render().BeginScene(nullptr);
    window.Draw();
    world.Render().EndScene();
  }
  window.SetEnabled(false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.KeepLoaded();
  static Orvik::InputManager input;
  static Orvik::TimerManager timer;
  const auto [text, meshes] = Fuzz::SplitInput(data, size, "\n--meshes\n");
  for (const char* name : kTextFiles) world.Write(name, text);
  for (const char* name : kMeshFiles) world.Write(name, meshes);
  {
    // Effects, windows and fonts hold sprites: they go before the next
    // input's fresh sprite manager.
    Orvik::ParticleManager particles;
    Orvik::FontManager fonts;
    Orvik::GuiManager gui;
    GameMenu menu;
    YesNoAlertGui ask;
    StartNewLevelGui start;
    ContinueLevelGui carryOn;
    ExitGui leave;
    ask.mMode = static_cast<int32_t>(size % 5) - 1;
    start.mPendingClip = static_cast<int32_t>(size % 9) - 1;
    AchievementSystem achievements;
    achievements.Load();
    // Some rows completed, so that every tab has some.
    for (const auto& [id, record] : achievements.GetAll())
      if (id % 2) achievements.AddProgress(id, record->MaxProgress);
    LevelStatisticsWindow statistics;
    AchievementSystemGui screen;
    TaskLevelGui task;
    for (GameDialog* dialog : std::initializer_list<GameDialog*>{&menu, &ask, &start, &carryOn, &leave, &task,
                                                                  &statistics, &screen})
      Drive(world, gui, *dialog);
    DriveStoreWindow(world, gui);
    // The statistics window's whole sequence, then its link and OK.
    statistics.SetEnabled(true);
    for (int step = 0; step < 12; ++step) {
      statistics.Update(0.8f);
      world.Render().BeginScene(nullptr);
      statistics.Draw();
      world.Render().EndScene();
    }
    Click(gui, statistics.mWindow ? statistics.mWindow->GetByName(LevelStatisticsWindow::kOkButton) : nullptr);
    statistics.Update(0.1f);
    gui.mMessages.clear();
    // Each tab of the screen, scrolled.
    screen.SetEnabled(true);
    for (int tab = 0; tab < 3; ++tab) {
      screen.SetBookMark(tab);
      if (screen.Slider()) screen.Slider()->SetValue(static_cast<float>(size % 7) / 6.0f);
      screen.Update(0.1f);
      world.Render().BeginScene(nullptr);
      screen.Draw();
      world.Render().EndScene();
    }
    screen.SetEnabled(false);

    ScriptMoview player;
    player.Load();
    player.SetEnabled(true);
    player.Play(1 + static_cast<int32_t>(meshes.size() % 6));
    timer.mDeltaTime = 1.5f;
    for (int frame = 0; frame < 34 && player.mScene; ++frame) {
      if (frame == 33 && player.mGui) Click(gui, player.mGui->GetByName(ScriptMoview::kSkipButton));
      player.Update(timer.mDeltaTime);
      gui.mMessages.clear();
      world.Render().BeginScene(nullptr);
      player.Draw();
      world.Render().EndScene();
    }
    player.Finish();
  }
  gQuit = 0;
  world.GiveBack();
  return 0;
}
