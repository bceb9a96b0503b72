#include "tests/support/GameDriver.h"

#include <cstdlib>

#include "engine/platform/EventInjector.h"
#include "engine/platform/GlGraphicsDevice.h"
#include "engine/platform/GraphicsDevice.h"
#include "engine/platform/Window.h"
#include "engine/render/PresentWatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/EducationHolder.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/RewardAlertSystemGui.h"
#include "game/game/Level.h"
#include "game/main/Game.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/ProgressScreen.h"
#include "tests/support/BuildPaths.h"
#include "tests/support/ScriptedInput.h"
#include "tests/support/SteppingTimer.h"

namespace TestSupport {

namespace {

using Injector = Orvik::Platform::EventInjector;

constexpr const char* kDataHome = "XDG_DATA_HOME";
constexpr float kPictureWidth = 1024.0f;
constexpr float kPictureHeight = 768.0f;

// A level's loading screen that draws nothing: the loading is the same.
// Each step counts as the picture the real screen would present, for a
// watcher of the game's presents.
class BlankLoadScreen : public ProgressScreen {
 public:
  void DrawProgress(float) override {
    if (void (*const presented)() = Orvik::PresentWatch::sOnPresent.load()) presented();
  }
};

}  // namespace

GameSandbox::GameSandbox(const DataFiles& dataFiles)
    : mPrevious(std::filesystem::current_path()), mFlags(ReadFlags()) {
  const std::filesystem::path media = mDir.Path() / "media";
  if (dataFiles.empty()) {
    std::filesystem::create_directory_symlink(MediaDir(), media);
  } else {
    // A folder of links to the demo data, but for the files given.
    std::filesystem::create_directory(media);
    for (const auto& entry : std::filesystem::directory_iterator(MediaDir())) {
      const std::string name = entry.path().filename().string();
      if (!dataFiles.count(name)) std::filesystem::create_symlink(entry.path(), media / name);
    }
    for (const auto& [name, file] : dataFiles)
      if (!file.empty()) std::filesystem::copy_file(file, media / name);
  }
  if (const char* home = std::getenv(kDataHome)) mDataHome = home;
  setenv(kDataHome, (mDir.Path() / "data").c_str(), 1);
  std::filesystem::current_path(mDir.Path());
}

GameSandbox::~GameSandbox() {
  // Nothing held or typed in this game reaches the next.
  ScriptedInput::Reset();
  std::filesystem::current_path(mPrevious);
  if (mDataHome) {
    setenv(kDataHome, mDataHome->c_str(), 1);
  } else {
    unsetenv(kDataHome);
  }
  gGamePaused = mFlags.paused;
  gClickLocked = mFlags.clickLocked;
  gSelectLocked = mFlags.selectLocked;
  gUsersLoaded = mFlags.usersLoaded;
  gPrettyCursor = mFlags.prettyCursor;
  gRivalCounter = mFlags.rivalCounter;
  gMapLevelChosen = mFlags.startHintDone;
  gQuit = mFlags.quit;
  gLoading = mFlags.loading;
}

GameSandbox::Flags GameSandbox::ReadFlags() {
  return {gGamePaused, gClickLocked,  gSelectLocked,  gUsersLoaded, gPrettyCursor,
          gRivalCounter, gMapLevelChosen, gQuit.load(), gLoading.load()};
}

GameDriver::GameDriver() : GameDriver(Options{}) {}

GameDriver::GameDriver(const Options& options) : GameSandbox(options.dataFiles), mOptions(options) {
  // The input state outlives applications: nothing held or typed before
  // this game reaches it.
  ScriptedInput::Reset();
}

GameDriver::~GameDriver() {
  // The profile goes before the screens that save through it, as in the
  // game's own main.
  mProfile.reset();
}

bool GameDriver::Open() {
  if (mOpened) return !mEnded;
  mOpened = true;
  Configure();
  mProfile = std::make_unique<Profile>();
  bool windowed = true;
  if (mOptions.windowModeFromSettings) {
    mProfile->LoadUsers(false);
    mProfile->LoadSettings(false);
    windowed = mProfile->mStartWindowed != 0;
  }
  int exitCode = 0;
  if (!Application::Start(GetTitle(), windowed, exitCode)) {
    mEnded = true;
    return false;
  }
  // Simulated time needs no pacing: frames run as fast as they are drawn.
  if (!mOptions.paced) mWindow->SetFramePacing(false);
  return true;
}

bool GameDriver::Init() {
  // Before anything reads the timer.
  mTimerManager.reset();
  mTimerManager = std::make_unique<SteppingTimer>(mOptions.framesPerSecond);
  if (!GameApplication::Init()) return false;
  if (!mOptions.logos) mLogoScreen->mActive = false;
  // Every picture goes through the render texture, so that PixelAt reads it
  // without the cursor in any window (a 1024 x 768 one would otherwise get
  // it drawn straight in).
  if (!mOptions.window) mDrawDirect = false;
  if (!mOptions.levelLoadScreen) {
    Game::Instance()->mMakeLevelLoadScreen = [] { return std::make_unique<BlankLoadScreen>(); };
  }
  return true;
}

bool GameDriver::ToMenu(int cap) {
  if (!StepUntil([this] { return AtMenu(); }, cap)) return false;
  if (mOptions.playerName.empty() || gUsersLoaded) return true;
  // The menu asks for the first player's name on its first update.
  if (!Step()) return false;
  GameGuiManager* dialogs = mMain->GetGameGuiManager();
  if (!dialogs || dialogs->GetCurrentId() != GMT_TYPE_NAME) return true;
  return NamePlayer(mOptions.playerName);
}

bool GameDriver::NamePlayer(const std::string& name) {
  // The window fades in before its edit takes keys.
  if (!Step(30)) return false;
  for (char c : name) {
    const char key[2] = {static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c), 0};
    const int scancode = Injector::Scancode(key);
    if (scancode == 0) return false;
    const char text[2] = {c, 0};
    Injector::Key(scancode, true);
    Injector::Text(text);
    if (!Step()) return false;
    Injector::Key(scancode, false);
    if (!Step()) return false;
  }
  if (!PressKey("Return")) return false;
  GameGuiManager* dialogs = mMain->GetGameGuiManager();
  if (!StepUntil([dialogs] { return gUsersLoaded && dialogs && dialogs->GetCurrentId() == GMT_NONE; }, 200)) return false;
  // The OK's click is over before the test goes on.
  if (Orvik::SoundManager* sounds = Orvik::SoundManager::Instance())
    if (Orvik::Sound* click = sounds->GetSound("click_button")) click->Stop();
  return Step();
}

bool GameDriver::Start() { return Open() && ToMenu(); }

void GameDriver::LetTheLevelRun() {
  Main* main = Main::Instance();
  if (!main) return;
  if (main->mEducation) main->mEducation->mEnabled = 0;
  if (GameGuiManager* dialogs = main->GetGameGuiManager()) dialogs->Show(GMT_NONE);
}

bool GameDriver::AtMenu() const {
  return mFirstFrameDone && mMain && mMain->mCurrent == 2 && !(mLogoScreen && mLogoScreen->mActive);
}

SteppingTimer& GameDriver::Timer() { return static_cast<SteppingTimer&>(*mTimerManager); }

bool GameDriver::Step(int frames) {
  if (!mOpened && !Open()) return false;
  for (int i = 0; i < frames; ++i) {
    if (mEnded) return false;
    PumpMessages();
    if (mQuitPending || !Application::Frame()) {
      mEnded = true;
      return false;
    }
    ++mFrame;
  }
  return !mEnded;
}

bool GameDriver::StepUntil(const std::function<bool()>& done, int cap) {
  for (int i = 0; i < cap; ++i) {
    if (done()) return true;
    if (!Step()) break;
  }
  return done();
}

int GameDriver::Play(const std::function<bool(GameDriver&)>& script, int cap) {
  const int first = mFrame;
  while (mFrame - first < cap && script(*this) && Step()) {
  }
  return mFrame - first;
}

bool GameDriver::StartLevel(uint16_t number) {
  Game* game = Game::Instance();
  return game && game->StartLevel(number);
}

void GameDriver::ToWindow(int x, int y, int& windowX, int& windowY) const {
  const bool letterboxed =
      mRenderSystem && (!mWindowed || mRenderSystem->mLetterboxX != 0.0f || mRenderSystem->mLetterboxY != 0.0f);
  if (letterboxed && mRenderSystem->mOutputWidth && mRenderSystem->mOutputHeight) {
    // Full screen, or a window of another shape than the picture's: the
    // picture sits letterboxed in the window.
    const Orvik::RenderSystem& render = *mRenderSystem;
    const float outputWidth = static_cast<float>(render.mOutputWidth) - 2.0f * render.mLetterboxX;
    const float outputHeight = static_cast<float>(render.mOutputHeight) - 2.0f * render.mLetterboxY;
    windowX = static_cast<int>(render.mLetterboxX + static_cast<float>(x) * outputWidth / kPictureWidth);
    windowY = static_cast<int>(render.mLetterboxY + static_cast<float>(y) * outputHeight / kPictureHeight);
    return;
  }
  int width = static_cast<int>(kPictureWidth), height = static_cast<int>(kPictureHeight);
  if (mWindow) mWindow->GetClientSize(width, height);
  windowX = static_cast<int>(static_cast<float>(x) * static_cast<float>(width) / kPictureWidth);
  windowY = static_cast<int>(static_cast<float>(y) * static_cast<float>(height) / kPictureHeight);
}

void GameDriver::MoveMouse(int x, int y) {
  int wx = 0, wy = 0;
  ToWindow(x, y, wx, wy);
  Injector::MouseMotion(wx, wy);
}

bool GameDriver::Click(int x, int y, int button) {
  int wx = 0, wy = 0;
  ToWindow(x, y, wx, wy);
  Injector::MouseMotion(wx, wy);
  // A press released before the next frame still reads as down once.
  Injector::MouseButton(button, true, wx, wy);
  Injector::MouseButton(button, false, wx, wy);
  return Step(2);
}

bool GameDriver::PressKey(const char* name, unsigned modifiers) {
  const int scancode = Injector::Scancode(name);
  if (scancode == 0) return false;
  Injector::Key(scancode, true, modifiers);
  Injector::Key(scancode, false, modifiers);
  return Step(2);
}

bool GameDriver::Type(const std::string& utf8) {
  Injector::Text(utf8.c_str());
  return Step();
}

Rgba GameDriver::PixelAt(int x, int y) {
  const std::vector<uint8_t> p = ReadPicture(x, y, 1, 1);
  if (p.size() < 4) return {-1, -1, -1, -1};
  return {p[0], p[1], p[2], p[3]};
}

std::vector<uint8_t> GameDriver::ReadPicture(int x, int y, int width, int height) {
  std::vector<uint8_t> rgba;
  if (mPictureStale && mRenderSystem) {
    mRenderSystem->BeginFrame();
    DrawIntoTexture();
    mPictureStale = false;
  }
  if (mRenderSystem && mRenderTexture)
    mRenderSystem->mDevice->ReadPixels(mRenderTexture->GetDeviceTexture(), x, y, width, height, rgba);
  return rgba;
}

std::vector<uint8_t> GameDriver::ReadWindow(int x, int y, int width, int height) {
  mWindowRead = WindowRead{x, y, width, height, {}};
  Step();
  std::vector<uint8_t> rgba = std::move(mWindowRead->rgba);
  mWindowRead.reset();
  return rgba;
}

std::vector<uint8_t> GameDriver::ReadShown(int x, int y, int width, int height) {
  std::vector<uint8_t> rgba;
  if (mRenderSystem) mRenderSystem->mDevice->ReadPixels(0, x, y, width, height, rgba);
  return rgba;
}

void GameDriver::DrawAgainWhole() {
  if (!mRenderSystem || mEnded) return;
  mRenderSystem->BeginFrame();
  Render();
  mRenderSystem->mDevice->RedrawAll();
  mRenderSystem->Present();
}

void GameDriver::DrawAgainWholeOnTheScreen() {
  if (!mRenderSystem || mEnded) return;
  auto* device = dynamic_cast<Orvik::Platform::GlGraphicsDevice*>(mRenderSystem->mDevice.get());
  if (!device) return;
  device->DrawNextFrameOnTheScreen();
  mRenderSystem->BeginFrame();
  Render();
  device->FinishFrame(false);
}

void GameDriver::WaitForPresent() {
  // Asking the device what it drew waits for the frame in flight.
  if (mRenderSystem) mRenderSystem->mDevice->GetRedrawCount();
}

bool GameDriver::MayLeavePictureOut() const {
  if (!mOptions.drawLevelOnlyWhenRead || !mMain || mMain->mCurrent != 0 || !Level::Instance()) return false;
  const GameGuiManager* dialogs = mMain->GetGameGuiManager();
  if (!dialogs) return false;
  // The level's own windows draw nothing they act on once they take
  // clicks, which they do only after they were on the screen whole; the
  // start dialog acts only once its faded window was drawn.
  switch (dialogs->GetCurrentId()) {
    case GMT_NONE:
      return true;
    case GMT_STORE_HOUSE:
    case GMT_TASK_LEVEL:
    case GMT_LEVEL_STATISTICS: {
      const auto* dialog = dynamic_cast<const GameDialog*>(dialogs->Get(dialogs->GetCurrentId()));
      return dialog && (!dialog->mWindow || dialog->mWindow->TakesClicks());
    }
    case GMT_REWARD: {
      const RewardAlertSystemGui* rewards = dialogs->GetRewardWindow();
      return rewards && (!rewards->mAppearing || rewards->mTakesClicks);
    }
    default:
      return false;
  }
}

void GameDriver::DrawIntoTexture() {
  DrawPicture();
  mDirectScene = false;
  mRenderSystem->EndScene();
}

void GameDriver::Render() {
  mPictureStale = false;
  if (!mPicture && !mWindowRead && MayLeavePictureOut()) {
    mPictureStale = true;
    return;
  }
  ++mDrawnFrames;
  if (mPicture) {
    mRenderSystem->BeginScene(GetRenderTexture());
    mPicture();
    PresentScreen(true);
  } else if (mWindowRead || mOptions.window) {
    GameApplication::Render();
  } else {
    // Nothing reads the window this frame: the picture stays in the render
    // texture, where PixelAt reads it, and its full-screen copy onto the
    // window is left out: on the software renderer that copy and the
    // cursor cost a play test a third of its processor time.
    DrawIntoTexture();
  }
  // The back buffer is whole until the present that follows.
  if (mWindowRead && mRenderSystem) {
    WindowRead& read = *mWindowRead;
    mRenderSystem->mDevice->ReadPixels(0, read.x, read.y, read.width, read.height, read.rgba);
  }
}

}  // namespace TestSupport
