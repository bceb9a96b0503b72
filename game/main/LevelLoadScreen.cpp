/*
 * Draws the level's loading picture from within the load: DrawProgress holds its caller in a frame
 * loop of its own until the picture has eased to the new value. A load begins with 0, which draws
 * nothing but resets the progress and picks the arrangement; 1 also plays the mesh endings.
 * DrawFrame paints one frame from back to front. The arrangement and the moved positions are
 * globals, so they carry over from one screen object to the next.
 */
#include "game/main/LevelLoadScreen.h"

#include <algorithm>
#include <string>

#include "engine/app/TimerManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/util/Random.h"
#include "game/game/AniMeshContainer.h"
#include "game/main/GameApplication.h"
#include "game/util/GameFlags.h"

namespace {
constexpr const char* kSpriteNames[] = {"Background", "BackgroundFence", "Fence", "Ground",
                                        "Fairy",      "Gardener",        "Girl",  "Boy"};
// Arrangement 0 moves the fairy and the boy; the first screen of the
// process fixes where, and later ones reuse it.
struct Moved {
  bool known = false;
  Orvik::Vector2 fairy, boy;
};
Moved gMoved;

void DrawAt(Orvik::Sprite* sprite, const Orvik::Vector2& at) {
  if (sprite) sprite->Draw(static_cast<int>(at.x), static_cast<int>(at.y));
}
void DrawOwn(Orvik::Sprite* sprite) {
  if (sprite) DrawAt(sprite, sprite->mPos);
}
// The left part of the sprite, f of its width.
void DrawGrown(Orvik::Sprite* sprite, float f) {
  if (!sprite) return;
  const Orvik::Rect src = sprite->mSrcRect;
  // The clip's right edge follows the progress: a sprite 400 wide at x 100 with f 0.25 shows from
  // 100 to 200.
  const Orvik::Rect clip(sprite->mPos.x, sprite->mPos.y, sprite->mPos.x + src.Width() * f, sprite->mPos.y + src.Height());
  sprite->DrawClippedKeepRect(clip, sprite->mPos.x, sprite->mPos.y);
}
}  // namespace

// Without a sprite manager the sprites stay null, which the drawing helpers accept, so the screen
// still runs.
LevelLoadScreen::LevelLoadScreen() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  for (int i = 0; i < kSpriteCount; ++i)
    mSprites[i] = sprites ? sprites->CreateSpriteFromScript("level_load.lua", kSpriteNames[i]) : nullptr;
  for (int i = 0; i < kMeshLists; ++i) {
    mMeshLists[i] = std::make_unique<AniMeshContainer>();
    mMeshLists[i]->Load(false, "loading_" + std::to_string(i + 1) + ".lua");
    mMeshLists[i]->SetTime(0.0f);
  }
  // Resizing fills in only entries that are new, so the marks of earlier loads survive.
  gLoadingPictureUsed.resize(kArrangements, false);
}

LevelLoadScreen::~LevelLoadScreen() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    for (Orvik::Sprite* sprite : mSprites)
      if (sprite) sprites->DeleteSprite(sprite);
}

// Draws at random from the unmarked arrangements: with 0 and 2 marked, only 1 can come. It sizes
// the list itself because, being static, it can be called before a screen has been made.
int LevelLoadScreen::ChooseArrangement() {
  gLoadingPictureUsed.resize(kArrangements, false);
  std::vector<int> open;
  for (int i = 0; i < kArrangements; ++i)
    if (!gLoadingPictureUsed[i]) open.push_back(i);
  int chosen = 0;
  // The round is over: the marks are wiped and all three are open again, so the last one shown may
  // come twice running.
  if (open.empty()) {
    std::fill(gLoadingPictureUsed.begin(), gLoadingPictureUsed.end(), false);
    chosen = Orvik::Rand() % kArrangements;
  } else {
    chosen = open[static_cast<std::size_t>(Orvik::Rand()) % open.size()];
  }
  gLoadingPictureUsed[chosen] = true;
  gLoadingPicture = chosen;
  return chosen;
}

void LevelLoadScreen::DrawProgress(float p) {
  p = std::clamp(p, 0.0f, 1.0f);
  // Negative values were clamped to 0 and so restart the progress as well.
  if (p == 0.0f) {
    mPrevious = mCurrent = 0.0f;
    ChooseArrangement();
    return;
  }
  mPrevious = mCurrent;
  mCurrent = p;
  Orvik::TimerManager* timer = Orvik::_GetTimerManager();
  // The easing is timed by mElapsed from here, so the loading done since the last call does not
  // count.
  timer->Reset();
  for (;;) {
    timer->Update();
    float t = timer->mElapsed;
    bool more = t < kEaseSeconds;
    if (!more) t = kEaseSeconds;
    // From 0.3 to 0.5, a frame at 0.05 of the 0.2 seconds gives 0.3 + 0.2 * 0.25 = 0.35. Since t
    // is capped above, the last frame lands on the new value.
    const float f = mPrevious + (mCurrent - mPrevious) * t / kEaseSeconds;
    bool meshesGoing = false;
    DrawFrame(f, timer->mDeltaTime, meshesGoing);
    // DrawFrame reports going meshes only at full progress, so earlier steps end with the easing.
    // The limit counts from the same reset and includes the easing time.
    if (meshesGoing && timer->mElapsed < kMaxEndingSeconds) more = true;
    // Asked to quit, the player no longer watches.
    if (!more || gQuit) break;
  }
}

void LevelLoadScreen::DrawFrame(float f, float dt, bool& meshesGoing) {
  Orvik::RenderSystem* render = Orvik::RenderSystem::Instance();
  GameApplication* app = gApplication;
  if (render) {
    render->BeginFrame();
    if (app) {
      app->BeginPicture();
    } else {
      render->BeginScene(nullptr);
    }
  }
  Orvik::Sprite* fairy = mSprites[kFairy];
  Orvik::Sprite* boy = mSprites[kBoy];
  if (gLoadingPicture == 0 && !gMoved.known && fairy && boy) {
    gMoved = {true, Orvik::Vector2(fairy->mPos.x + 80.0f, fairy->mPos.y - 50.0f),
              Orvik::Vector2(boy->mPos.x - 80.0f, boy->mPos.y - 15.0f)};
  }
  const bool moved = gLoadingPicture == 0 && gMoved.known;
  DrawOwn(mSprites[kBackground]);
  if (fairy) DrawAt(fairy, moved ? gMoved.fairy : fairy->mPos);
  if (gLoadingPicture == 1) DrawOwn(mSprites[kGirl]);
  if (boy) DrawAt(boy, moved ? gMoved.boy : boy->mPos);
  DrawOwn(mSprites[kBackgroundFence]);
  DrawGrown(mSprites[kFence], f);
  if (gLoadingPicture == 2) DrawOwn(mSprites[kGardener]);
  // The lists are asked without stopping at the first unfinished one, so each gets this frame's
  // time step.
  if (f >= 1.0f) {
    // A mesh without key frames has nothing to finish.
    for (auto& list : mMeshLists)
      if (!list->IsFinished(1.5f * dt)) meshesGoing = true;
    for (auto& list : mMeshLists) list->Draw(0, 0, 45, false);
  }
  DrawGrown(mSprites[kGround], f);
  if (app) {
    app->PresentScreen(true);
  } else if (render) {
    render->EndScene();
  }
  if (render) render->Present();
}
