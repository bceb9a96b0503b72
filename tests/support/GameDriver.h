#pragma once
// The real game over the demo data, driven frame by frame: in a folder of
// its own (the demo data linked in as media/, saves under data/), on
// simulated time (a fixed step per frame, no pacing), with input arriving
// as the player's does, through the window system's event queue. A test
// reads like a session of play:
//
//   TestSupport::GameDriver game;
//   ASSERT_TRUE(game.Start());   // logos skipped, loaded, on the main menu
//   game.Click(850, 156);        // "Play"
//   game.StepUntil([] { return _GetMain().mCurrent == 0; });
//   EXPECT_EQ(game.PixelAt(900, 20), ...);
//
// Positions are in the picture's 1024 x 768 pixels wherever the window is.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/main/GameApplication.h"
#include "tests/support/GlTestContext.h"
#include "tests/support/TempDir.h"

class Main;
class Profile;

namespace TestSupport {

class SteppingTimer;

// What a game session changes outside itself, set up before the game and
// put back after it is gone (its teardown still writes into the current
// folder and sets flags): the current folder (a fresh one, with the demo
// data linked in as media/), the saves' folder (data/ in it), the game-wide
// flags and the input state.
class GameSandbox {
 public:
  // Data files standing in for the demo data's of the same name; a name
  // given an empty path is left out, as if missing.
  using DataFiles = std::map<std::string, std::filesystem::path>;

  explicit GameSandbox(const DataFiles& dataFiles = {});
  ~GameSandbox();
  const std::filesystem::path& Path() const { return mDir.Path(); }

 private:
  struct Flags {
    bool paused, clickLocked, selectLocked, usersLoaded, prettyCursor;
    uint32_t rivalCounter;
    uint8_t startHintDone, quit, loading;
  };
  static Flags ReadFlags();

  TempDir mDir;
  std::filesystem::path mPrevious;
  std::optional<std::string> mDataHome;
  Flags mFlags;
};

class GameDriver : private GameSandbox, public GameApplication {
 public:
  // No call runs more frames than this unless told: a game that never gets
  // where a test waits for ends the wait instead of the test run.
  static constexpr int kFrameCap = 2000;

  // For a game run without the driver (benchmarks): the level just started
  // plays on as a player's would, with no name window (an empty save folder
  // asks for one) and no tip pausing it.
  static void LetTheLevelRun();

  struct Options {
    // Show the logos (a click skips one) instead of going straight on.
    bool logos = false;
    int framesPerSecond = 60;
    // Levels load behind their own loading screen instead of a blank one.
    bool levelLoadScreen = false;
    // The name ToMenu types into the first-run name window of an empty save
    // folder, then Enter; empty leaves the window to the test.
    std::string playerName = "Tester";
    // Frames of a level in play draw no picture unless it is read (PixelAt
    // and ReadPicture draw it then): a player that reads the game's objects
    // plays on the software renderer at a hundredth of the cost. Nothing
    // the level, its storehouse, task, statistics and reward windows do
    // hangs on their drawing once they take clicks (they do after they
    // were shown whole, so they draw until then); other screens' does (the
    // start dialog acts once its faded window was drawn, the map shop sets
    // its buttons as it draws them), so they still draw.
    bool drawLevelOnlyWhenRead = false;
    // Every frame drawn as the game draws it onto the window: straight in
    // while mDrawDirect holds (the game's default) and the window is the
    // picture's size, else through the render texture and its full-screen
    // copy; the cursor over it. Off, frames stay in the render texture
    // where PixelAt reads them.
    bool window = false;
    // Frames wait for the display, as the game's do.
    bool paced = false;
    // The window opens as the saved settings say, as the game's own start
    // reads them (a fresh profile: full screen); else as a window.
    bool windowModeFromSettings = false;
    GameSandbox::DataFiles dataFiles = {};
  };

  GameDriver();
  explicit GameDriver(const Options& options);
  ~GameDriver() override;

  // Opens the window and readies the game (Init); no frame has run yet.
  bool Open();
  // Runs frames until the main menu is up, after loading; a first start
  // names its player as the options say.
  bool ToMenu(int cap = kFrameCap);
  // Types a name into the name window shown now, key by key as the player
  // does, and presses Enter; true once the window has gone.
  bool NamePlayer(const std::string& name);
  // Open, then ToMenu.
  bool Start();

  // Runs frames; false once the game has ended (quit, window closed) or
  // the frame did not run.
  bool Step(int frames = 1);
  // Runs frames until done holds, at most cap, or until the game ends;
  // true when it held.
  bool StepUntil(const std::function<bool()>& done, int cap = kFrameCap);
  // Runs the script before every frame until it returns false, the game
  // ends, or cap frames have run; it reads Frames() to act on a frame. It
  // may step on its own (Click does). Returns the frames run.
  int Play(const std::function<bool(GameDriver&)>& script, int cap = kFrameCap);

  // Starts level number as the game does (from 1); false when it is not
  // played.
  bool StartLevel(uint16_t number);

  // Input, as the player's: queued now, seen by the next frame.
  void MoveMouse(int x, int y);
  // Press and release: the frame that sees the press and the one after run.
  bool Click(int x, int y, int button = 1);
  // A key by its name ("Return", "M", "Escape"), pressed and released; the
  // two frames that see it run.
  bool PressKey(const char* name, unsigned modifiers = 0);
  bool Type(const std::string& utf8);

  // The last composed picture, before it is letterboxed and the cursor
  // drawn over it; drawn now when the last frame drew none.
  Rgba PixelAt(int x, int y);
  std::vector<uint8_t> ReadPicture(int x, int y, int width, int height);
  // Runs one frame and reads the window as that frame left it, letterbox
  // and cursor included, before it is presented. Window pixels.
  std::vector<uint8_t> ReadWindow(int x, int y, int width, int height);
  // The window as the last present left it (the offscreen driver's window
  // keeps its one buffer), letterbox and cursor included. Window pixels.
  std::vector<uint8_t> ReadShown(int x, int y, int width, int height);
  // Draws the frame just run again, whole, and presents it: what the
  // screen would show had every frame been drawn whole.
  void DrawAgainWhole();
  // Draws the frame just run again, whole, straight onto what the screen
  // shows (ReadShown reads it), past the window's back buffers and learnt
  // from by nothing: the same for a window whose back buffers keep
  // pictures of their own (Window::PresentThroughStandIns), which a frame
  // presented through them would change for the frames after it.
  void DrawAgainWholeOnTheScreen();
  // Returns once the last frame run is drawn and presented (frames go to
  // the window on a thread of their own).
  void WaitForPresent();
  // Frames draw this into the picture in place of the game's screens.
  void SetPicture(std::function<void()> draw) { mPicture = std::move(draw); }

  // Frames run since Open.
  int Frames() const { return mFrame; }
  // Frames since Open that drew the picture; whether this one may not.
  bool MayLeavePictureOut() const;
  // Frames since Open that drew the picture.
  int DrawnFrames() const { return mDrawnFrames; }
  bool Ended() const { return mEnded; }
  bool AtMenu() const;
  Main& TheMain() { return *mMain; }
  Profile& TheProfile() { return *mProfile; }
  SteppingTimer& Timer();
  const std::filesystem::path& Folder() const { return GameSandbox::Path(); }

  bool Init() override;
  void Render() override;

 private:
  void ToWindow(int x, int y, int& windowX, int& windowY) const;
  // The picture of the game as it stands, into the render texture.
  void DrawIntoTexture();

  Options mOptions;
  std::unique_ptr<Profile> mProfile;
  int mFrame = 0;
  bool mOpened = false;
  bool mEnded = false;
  int mDrawnFrames = 0;
  // The last frame drew no picture: a read draws it first.
  bool mPictureStale = false;
  std::function<void()> mPicture;
  // A read of the window asked for by ReadWindow, done in the next Render.
  struct WindowRead {
    int x, y, width, height;
    std::vector<uint8_t> rgba;
  };
  std::optional<WindowRead> mWindowRead;
};

}  // namespace TestSupport
