#pragma once
// The game's application: fills the engine's hooks.
#include <cstddef>
#include <string>

#include "engine/app/Application.h"

namespace Orvik {
class Sprite;
class Texture;
}  // namespace Orvik

// The player's choice of the game's own cursor over the system arrow.
inline bool gPrettyCursor = true;

class GameApplication;
// The one application, for the loading screens and the save code.
inline GameApplication* gApplication = nullptr;

class LogoScreen;
class Main;

class GameApplication : public Orvik::Application {
 public:
  // The single-instance lock's name and the crash record's file.
  static constexpr const char* kInstanceName = "verdalia";
  static constexpr const char* kCrashRecord = "VerdaliaDump.dmp";
  // The exit status of a run whose last saves failed.
  static constexpr int kUnsavedExit = 2;

  GameApplication();
  ~GameApplication() override;

  void Configure() override;
  // The window title: the string "game_name", cut (and logged) past
  // kMaxTitleBytes at a character's start. Window systems show a few dozen
  // characters; X refuses a window whose title outgrows its request size.
  std::string GetTitle() const;
  static constexpr std::size_t kMaxTitleBytes = 256;
  // Opens the scene a picture is drawn in: the window's back buffer itself
  // where it is exactly the picture's size (no second full-screen pass),
  // else the render texture. Loading screens open theirs here too.
  void BeginPicture();
  // BeginPicture, then the logos or the screens; the picture stays open.
  void DrawPicture();
  // Shows the finished picture letterboxed, with border bars and the cursor
  // (drawn straight into the window, it only gets the cursor).
  // Loading screens call it from their thread with noCursor true.
  void PresentScreen(bool noCursor);
  bool Init() override;
  void AfterFirstFrame() override;
  // The game's sound list (and the engine's), once; at the latest when the
  // menu starts its music.
  void LoadSoundLists();
  // The render texture the picture goes through when the window is not
  // exactly its size, made on first use.
  Orvik::Texture* GetRenderTexture();
  void OnDestroy() override;
  // The saves on the way out are the last word on what is kept: a run that
  // could not write them all does not end as a success, however it ended.
  int ExitStatus(int status) override;
  void Render() override;
  bool Update() override;
  void DrawBorders(float oxv, float oyv, float sx, float sy);
  void DrawCursor(bool noCursor, float ox, float oy, float sx, float sy);

  // Creates Main and its four screens, in their index order.
  void CreateScreens();
  // Main::UpdateList, again at once while it returns false, a few times at
  // most; false when the quit request is set.
  bool RunMain(float eltime);
  // The frame's update of the logos or the screens; false ends the loop.
  bool UpdateScreens();

  Main* mMain = nullptr;              // owned
  LogoScreen* mLogoScreen = nullptr;  // owned
  Orvik::Texture* mRenderTexture = nullptr;
  Orvik::Sprite* mScreenSprite = nullptr;
  Orvik::Sprite* mTopBorder = nullptr;
  Orvik::Sprite* mLeftBorder = nullptr;
  bool mFirstFrameDone = false;
  // Off: every picture goes through the render texture (benchmarks compare).
  bool mDrawDirect = true;
  bool mDirectScene = false;  // the open picture is the back buffer's
  bool mSoundListsLoaded = false;
  // Volumes of a user without settings, from "config.cfg".
  float mDefaultMusicVolume = 1.0f;
  float mDefaultSoundVolume = 1.0f;

  intptr_t WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                   intptr_t lparam) override;
};
