#include "game/main/GameApplication.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/InputManager.h"
#include "engine/app/TimerManager.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/platform/Window.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/CursorManager.h"
#include "engine/render/LetterboxPresenter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/render/TextureManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/TextConversion.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/GameGuiManager.h"
#include "game/main/Game.h"
#include "game/main/LogoScreen.h"
#include "game/main/Main.h"
#include "game/map/Map.h"
#include "game/menu/MainMenu.h"
#include "game/scene/ScriptMoview.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"
#include "game/util/LoaderThread.h"

GameApplication::GameApplication() { gApplication = this; }

GameApplication::~GameApplication() {
  // The exit dialog's way out leaves these to the end of the process.
  delete mMain;
  mMain = nullptr;
  delete mLogoScreen;
  mLogoScreen = nullptr;
  if (gApplication == this) gApplication = nullptr;
}

void GameApplication::Configure() {
  Orvik::FileSysManager* files = Orvik::_GetFileSysManager();
  files->AddSearchPath("media");

  Orvik::LuaScript config;
  config.DoFile("config.cfg");
  std::vector<std::string> folders;
  config.GetGlobal("FileSysLocal").GetStringList(folders);
  for (const std::string& folder : folders) files->AddSearchPath(folder);
  const Orvik::LuaObject defaults = config.GetGlobal("DefaultSettings");
  // Kept to 0..1 here: a negative volume would read as "none saved" later.
  mDefaultMusicVolume = Orvik::Sound::FitVolume(defaults.GetNumber("Music", mDefaultMusicVolume), mDefaultMusicVolume);
  mDefaultSoundVolume = Orvik::Sound::FitVolume(defaults.GetNumber("Sound", mDefaultSoundVolume), mDefaultSoundVolume);

  Orvik::_GetLocaleManager()->Load("strings.xml");
}

std::string GameApplication::GetTitle() const {
  std::string title = Orvik::Utf16ToAnsi(Orvik::getStringByNameAsUtf16("game_name"));
  if (Orvik::CutUtf8(title, kMaxTitleBytes))
    Orvik::LogManager::LogAlways("The title \"game_name\" is longer than %zu bytes; cut there", kMaxTitleBytes);
  return title;
}

// Only what the first picture needs: the render texture, the bars and the
// sound lists come when first needed or right after it.
bool GameApplication::Init() {
  Orvik::RenderSystem* render = Orvik::_GetRenderSystem();
  Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager();
  Orvik::CursorManager* cursor = Orvik::_GetCursorManager();
  cursor->mHotSpot = {0.0f, 0.0f};
  cursor->mCursor = sprites->CreateAnimatedSprite("cursor.png");
  cursor->ApplyCursor();
  if (cursor->mCursor) cursor->mCursor->SetSrcRect(0, 0, 62, 62);

  CreateScreens();
  mLogoScreen = new LogoScreen();
  mLogoScreen->Load();
  mLogoScreen->Start();

  Orvik::SoundManager* sounds = Orvik::_GetSoundManager();
  if (Profile* profile = Profile::Instance()) {
    // The current player's volumes, tutorial tips and cursor take effect.
    profile->LoadUsers(false);
    profile->LoadSettings(true);
  } else {
    sounds->SetVolume(mDefaultMusicVolume, Orvik::Sound::kTypeStreamed);
    sounds->SetVolume(mDefaultSoundVolume, Orvik::Sound::kTypeStatic);
    cursor->mArrowWanted = !gPrettyCursor;
  }
  mFirstFrameDone = false;
  gQuit = 0;
  render->mClearColour = Orvik::Colour(0.0f, 0.0f, 0.0f, 0.0f);
  return true;
}

void GameApplication::AfterFirstFrame() {
  Orvik::Application::AfterFirstFrame();
  LoadSoundLists();
}

void GameApplication::LoadSoundLists() {
  if (mSoundListsLoaded) return;
  mSoundListsLoaded = true;
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  sounds->LoadEngineList();
  sounds->LoadScript("audiolist1", "audiolist1.audio");
  // Its sounds take the volumes the player's settings gave.
  sounds->ApplyVolumes();
}

Orvik::Texture* GameApplication::GetRenderTexture() {
  if (mRenderTexture) return mRenderTexture;
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!render || !render->mTextureManager || !sprites) return nullptr;
  mRenderTexture = render->mTextureManager->CreateRenderTexture("RenderTexture");
  mScreenSprite = sprites->CreateSprite("empty");
  if (mRenderTexture && mScreenSprite) {
    mScreenSprite->SetTexture(mRenderTexture);
    // Scaled up, wrapped sampling would blend the picture's far edge into
    // the near one.
    mScreenSprite->mRenderData.mAddressMode = Orvik::RenderData::kAddressClamp;
  }
  return mRenderTexture;
}

void GameApplication::CreateScreens() {
  mMain = new Main();
  mMain->Add("Game", new Game(), true);
  mMain->Add("Map", new Map(), true);
  mMain->Add("MainMenu", new MainMenu(), true);
  mMain->Add("ScriptMoview", new ScriptMoview(), true);
}

void GameApplication::OnDestroy() {
  // Closing never reaches here while a loader runs (WndProc holds it back
  // until the load has stopped); should it, the loader is asked to stop and
  // joined before anything it fills is saved or deleted.
  if (mMain) mMain->mLoader.Finish();
  // The player's files are in memory only once the first load completed:
  // before that, saving would write defaults over them.
  if (mFirstFrameDone && mMain && mMain->mLoaded && !gLoading)
    if (Profile* profile = Profile::Instance()) profile->SaveAll();
  delete mMain;
  mMain = nullptr;
  delete mLogoScreen;
  mLogoScreen = nullptr;
  // The quit it asked for is done.
  gQuit = 0;
}

int GameApplication::ExitStatus(int status) {
  const Profile* profile = Profile::Instance();
  if (status != 0 || !profile || !profile->LastSaveFailed()) return status;
  std::fprintf(stderr, "verdalia: the players' files could not all be saved; VERDALIA_LOG=1 tells which and why\n");
  return kUnsavedExit;
}

void GameApplication::BeginPicture() {
  Orvik::RenderSystem* render = Orvik::_GetRenderSystem();
  unsigned backWidth = 0, backHeight = 0;
  render->GetBackBufferSize(backWidth, backHeight);
  mDirectScene = mDrawDirect && backWidth == render->mWidth && backHeight == render->mHeight &&
                 render->mLetterboxX == 0.0f && render->mLetterboxY == 0.0f;
  render->BeginScene(mDirectScene ? nullptr : GetRenderTexture());
}

void GameApplication::DrawPicture() {
  BeginPicture();
  if (mLogoScreen && mLogoScreen->mActive) {
    mLogoScreen->Draw();
  } else if (mMain) {
    mMain->DrawList();
  }
}

void GameApplication::Render() {
  DrawPicture();
  PresentScreen(false);
}

void GameApplication::PresentScreen(bool noCursor) {
  Orvik::RenderSystem* render = Orvik::_GetRenderSystem();
  const bool direct = mDirectScene;
  mDirectScene = false;
  if (direct) {
    DrawCursor(noCursor, 0.0f, 0.0f, 1.0f, 1.0f);
    render->EndScene();
    return;
  }
  render->EndScene();
  if (!mRenderTexture) return;

  unsigned backWidth = 0, backHeight = 0;
  render->GetBackBufferSize(backWidth, backHeight);
  if (backWidth == 0 || backHeight == 0) return;
  const float W = static_cast<float>(backWidth), H = static_cast<float>(backHeight);
  const float ox = static_cast<float>(static_cast<int>(render->mLetterboxX));
  const float oy = static_cast<float>(static_cast<int>(render->mLetterboxY));
  const float sx = 1024.0f / W, sy = 768.0f / H;
  const float oxv = ox * sx, oyv = oy * sy;

  render->BeginScene(nullptr);
  if (mFirstFrameDone) DrawBorders(oxv, oyv, sx, sy);
  if (mScreenSprite) {
    const Orvik::Rect picture = Orvik::LetterboxPresenter::PictureRect(*render, backWidth, backHeight);
    mScreenSprite->DrawStretched(static_cast<int>(picture.left), static_cast<int>(picture.top),
                                 static_cast<int>(picture.Width()), static_cast<int>(picture.Height()));
  }
  DrawCursor(noCursor, ox, oy, sx, sy);
  render->EndScene();
}

// The cursor at the mouse, over the picture shown at (ox, oy) in back
// buffer pixels, scaled by (sx, sy) from them to the logical space.
void GameApplication::DrawCursor(bool noCursor, float ox, float oy, float sx, float sy) {
  Orvik::RenderSystem* render = Orvik::_GetRenderSystem();
  Orvik::CursorManager* cursor = Orvik::_GetCursorManager();
  if (!gPrettyCursor || noCursor || !cursor->mCursor) return;
  unsigned backWidth = 0, backHeight = 0;
  render->GetBackBufferSize(backWidth, backHeight);
  if (backWidth == 0 || backHeight == 0) return;
  const float W = static_cast<float>(backWidth), H = static_cast<float>(backHeight);
  const float oxv = ox * sx, oyv = oy * sy;
  const Orvik::InputManager* input = Orvik::_GetInputManager();
  const Orvik::Vector2 p = render->ScreenToVirtual(Orvik::Vector2(input->mMouseX, input->mMouseY));
  const float X = oxv + p.x * (W - 2.0f * ox) / W;
  const float Y = oyv + p.y * (H - 2.0f * oy) / H;
  cursor->DrawCursor(static_cast<int>(X), static_cast<int>(Y), static_cast<int>(64.0f * sx),
                     static_cast<int>(64.0f * sy));
}

// The bars fill the letterbox from the picture's edge outward; the outer one
// of each pair is the mirror image. Their pictures load when first shown.
void GameApplication::DrawBorders(float oxv, float oyv, float sx, float sy) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (oyv > 0.0f && !mTopBorder && sprites) {
    mTopBorder = sprites->CreateSprite("topborder.jpg");
    if (mTopBorder) mTopBorder->SetSrcRect(0, 0, 1024, 60);
  }
  if (oxv > 0.0f && !mLeftBorder && sprites) {
    mLeftBorder = sprites->CreateSprite("leftborder.jpg");
    if (mLeftBorder) mLeftBorder->SetSrcRect(0, 0, 170, 768);
  }
  if (oyv > 0.0f && mTopBorder) {
    const int h = static_cast<int>(60.0f * sy);
    mTopBorder->mMirrorV = 1;
    mTopBorder->SetSrcRect(0, 0, 1024, 60);
    mTopBorder->DrawStretched(0, static_cast<int>(oyv - 60.0f * sy), 1024, h);
    mTopBorder->mMirrorV = 0;
    mTopBorder->SetSrcRect(0, 0, 1024, 60);
    mTopBorder->DrawStretched(0, static_cast<int>(oyv + static_cast<int>(768.0f - 2.0f * oyv)), 1024, h);
  } else if (oxv > 0.0f && mLeftBorder) {
    const int w = static_cast<int>(170.0f * sx);
    mLeftBorder->mMirrorH = 1;
    mLeftBorder->SetSrcRect(0, 0, 170, 768);
    mLeftBorder->DrawStretched(static_cast<int>(oxv - 170.0f * sx), 0, w, 768);
    mLeftBorder->mMirrorH = 0;
    mLeftBorder->SetSrcRect(0, 0, 170, 768);
    mLeftBorder->DrawStretched(static_cast<int>(oxv + static_cast<int>(1024.0f - 2.0f * oxv)), 0, w, 768);
  }
}

bool GameApplication::Update() {
  const bool going = UpdateScreens();
  if (!gQuit) return going;
  // The exit dialog's answer, or a close held back while a loader ran: the
  // window closes as when the player closes it, which saves their files.
  SendMessage(Orvik::WM_CLOSE, 0, 0);
  return false;
}

bool GameApplication::UpdateScreens() {
  const Orvik::InputManager* input = Orvik::_GetInputManager();
  Orvik::_GetRenderSystem()->ScreenToVirtual(Orvik::Vector2(input->mMouseX, input->mMouseY));
  const float step = Orvik::_GetTimerManager()->mDeltaTime;
  if (mLogoScreen && mLogoScreen->mActive) {
    mLogoScreen->Update(step);
    return true;
  }
  if (!mMain) return !gQuit;
  if (!mFirstFrameDone) {
    mFirstFrameDone = true;
    LoadSoundLists();
    mMain->LoadList();
    // Closed while the screens loaded: they are never started.
    if (gQuit) return false;
    mMain->StartList();
    mMain->SetCurrent(2);
    mMain->mCurrentMusic = Orvik::_GetSoundManager()->GetSound("MainMenu");
    if (mMain->mCurrentMusic) mMain->mCurrentMusic->Play(true);
  }
  GameGuiManager* dialogs = mMain->GetGameGuiManager();
  if (!mActive && dialogs && dialogs->GetCurrentId() == GMT_NONE && mMain->mCurrent == 0)
    dialogs->Show(GMT_GAME_MENU);
  return RunMain(step);
}

bool GameApplication::RunMain(float eltime) {
  for (int run = 0; run < Main::kMaxUpdateRuns; ++run) {
    if (gQuit) return false;
    if (mMain->UpdateList(eltime)) return true;
  }
  // A screen that keeps asking for another run gets it next frame.
  Orvik::LogManager::LogAlways("Main::UpdateList returned false %d times in one frame", Main::kMaxUpdateRuns);
  return !gQuit;
}

intptr_t GameApplication::WndProc(Orvik::Platform::Window* window, uint32_t message, uintptr_t wparam,
                                  intptr_t lparam) {
  // Closed while a loader runs (the window's button, a signal): the window
  // goes from sight at once, the loader is asked to stop, and the frame
  // that called it ends the program once it has returned. A close taken
  // while the main thread still waits for a loader that has just ended (a
  // window manager's close is two messages) waits for that frame too: the
  // screens the waiting caller is filling must not go under it.
  if (message == Orvik::WM_CLOSE && (gLoading || LoaderThread::IsWaiting())) {
    gQuit = 1;
    // The loader's thread may be waiting to hear it.
    gQuit.notify_all();
    if (mWindow) mWindow->Hide();
    return 0;
  }
  // Alt+Enter switches between a window and full screen (dropped while a
  // loader draws).
  if (message == Orvik::WM_SYSCOMMAND && lparam == 13) ResetDevice(!mWindowed);
  // The next frame presents what a repaint draws; a loader owns the picture
  // while it runs.
  if (message == Orvik::WM_PAINT && mRunning && mActive && !gLoading && mWindowed) Render();
  return Orvik::Application::WndProc(window, message, wparam, lparam);
}
