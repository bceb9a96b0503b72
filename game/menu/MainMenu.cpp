/*
 * Runs the main menu screen: a living background, the button box, the profile link and a shelf of
 * rewards for completed achievements. Load creates the pictures and reads the scripts, Start
 * begins the music and rebuilds the shelf, and then Update and Draw run frame by frame. Update
 * animates the scene first and handles clicks after that, returning false when it hands over to
 * another screen. The shelf items point into the reward table, whose effects are owned by a
 * separate list, so these three have to be taken down in that order.
 */
#include "game/menu/MainMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/log/LogManager.h"
#include "engine/particle/BaseParticleSystem.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Mesh.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "engine/util/NumberFit.h"
#include "engine/util/Random.h"
#include "game/gui/GameDialog.h"
#include "game/gui/GameGuiManager.h"
#include "game/gui/YesNoAlertGui.h"
#include "game/main/Game.h"
#include "game/main/Main.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"
#include "game/util/GameFlags.h"


namespace {

constexpr const char* kBackgroundFile = "menu_background.lua";
constexpr const char* kButtonFile = "menu_button.lua";
constexpr const char* kGirlFile = "menu_girl.lua";
constexpr const char* kRewardFile = "menu_rewards.lua";
constexpr float kTwoPi = 6.28319f;

// The girl's sway: frequency (radians per second) and amplitude (pixels)
// by row, then column; the top row never moves.
constexpr float kSkirtF[4] = {0, 1, 3, 4};
// The apron runs at 1.1 times the skirt's frequencies, so the two cloths drift in and out of step
// instead of moving as one.
constexpr float kApronF[4] = {0, 1.1f, 3.3f, 4.4f};
constexpr float kClothA[4][4] = {  // [column][row]
    {0, 1.2f, 1.3f, 1.2f}, {0, 1.2f, 1.4f, 1.4f}, {0, 1.2f, 1.4f, 1.4f}, {0, 1.2f, 1.3f, 1.2f}};
constexpr float kBodyF[4][4] = {{0, 0, 0, 0}, {0, 1.5f, 0.4f, 0}, {0, 1.5f, 0.4f, 0}, {0, 1, 0, 0}};
// Just the four inner points (columns 1 and 2, rows 1 and 2) have an amplitude, so the outline of
// the body stays still.
constexpr float kBodyA[4][4] = {{0, 0, 0, 0}, {0, 0.9f, 1.5f, 0}, {0, 0.9f, 1.5f, 0}, {0, 0, 0, 0}};

// Butterflies of the menu's flock that gain landing spots with a reward.
struct RewardSpot {
  uint32_t id;
  // An index from zero into mButterflies.mBodies; Decorate skips a spot whose butterfly doesn't
  // exist. One id may have several rows, as 6 does, and gains a spot from each.
  std::size_t butterfly;
  float x, y, z;
};
constexpr RewardSpot kRewardSpots[] = {
    {3, 2, 651, 614, 1.3f}, {4, 2, 853, 413, 1.3f}, {5, 2, 689, 395, 0.8f},
    {6, 1, 436, 254, 0.8f}, {6, 1, 531, 287, 0.8f}, {14, 1, 579, 402, 0.82f},
};

GameGuiManager* Dialogs() {
  Main* main = Main::Instance();
  return main ? main->GetGameGuiManager() : nullptr;
}

// Without a dialog manager this is true, so the menu stays usable.
bool NoDialog() {
  GameGuiManager* dialogs = Dialogs();
  return !dialogs || dialogs->GetCurrentId() == GMT_NONE;
}

// The edges count as inside, so a point on the border shared by two rectangles lies in both.
bool Inside(const Orvik::Vector2& p, float left, float top, float right, float bottom) {
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}

bool Inside(const Orvik::Vector2& p, const Orvik::Rect& r) { return Inside(p, r.left, r.top, r.right, r.bottom); }

// A running effect, stopped until the menu starts it.
std::unique_ptr<Orvik::ParticleSystem> MakeEffect(const std::string& name) {
  // Callers must be ready for null: without a particle manager there are no effects.
  if (!Orvik::ParticleManager::Instance()) return nullptr;
  std::unique_ptr<Orvik::ParticleSystem> effect = Orvik::ParticleManager::CreateRunning(name + ".particle", name);
  effect->Stop();
  return effect;
}

void DrawSprite(Orvik::Sprite* sprite) {
  if (sprite) sprite->Draw(Orvik::ClampToInteger<int>(sprite->mPos.x), Orvik::ClampToInteger<int>(sprite->mPos.y));
}

void DrawMesh(Orvik::Mesh* mesh) {
  if (mesh)
    mesh->Draw(Orvik::ClampToInteger<int>(mesh->mPos.x), Orvik::ClampToInteger<int>(mesh->mPos.y), mesh->mNumsCellX,
               mesh->mNumsCellY);
}

void ReadColour(Orvik::LuaScript& script, const char* name, Orvik::Colour& out) {
  float v[4];
  const Orvik::LuaObject table = script.GetGlobal(name);
  // A missing or unsuitable table leaves out as the caller set it, which serves as the default.
  if (table.IsTable() && table.GetFloats(v, 4)) out = Orvik::Colour(v[0], v[1], v[2], v[3]);
}

}  // namespace

MainMenu::MainMenu() { Orvik::SeedRandFromClock(); }

MainMenu::~MainMenu() {
  Orvik::LogManager::LogAlways("MainMenu::~MainMenu()");
  // ShelfItem points into mRewards, and the rewards hold plain pointers into mEffects, so the
  // users go before what they use.
  mShelf.clear();
  mRewards.clear();
  mEffects.clear();
  mPlayGlow.reset();
  DeleteFlyBodies(mButterflies);
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  // The sprites can be deleted only through their manager; when it is already gone there is
  // nothing left to do here.
  if (!sprites) return;
  for (Orvik::NullSprite* sprite :
       std::initializer_list<Orvik::NullSprite*>{mBackground, mSky, mLeftHide, mRightHide, mBottomLeftHide,
                                                 mBottomRightHide, mSkirt, mApron, mHead, mTail1, mTail2, mFlower,
                                                 mBody, mEyes, mMill, mRewardSprite})
    if (sprite) sprites->DeleteSprite(sprite);
}

void MainMenu::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (sprites) {
    mSky = sprites->CreateAnimatedSpriteFromScript(kBackgroundFile, "Sky");
    mBackground = sprites->CreateSpriteFromScript(kBackgroundFile, "Background");
  }
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance()) mMenuBox = gui->CreateContainer(kButtonFile, "MenuBox", nullptr);
  mBranch.Load("Branch", "menu_leaves.lua");
  mTree.Load("Tree", "menu_leaves.lua");
  if (sprites) {
    mSkirt = sprites->CreateMeshFromScript(kGirlFile, "Skirt");
    mApron = sprites->CreateMeshFromScript(kGirlFile, "Apron");
    mBody = sprites->CreateMeshFromScript(kGirlFile, "Body");
  }
  // The order skirt, apron, body is the first index of mRest. SwayGirl uses the same order and
  // tells the body by index 2.
  Orvik::Mesh* meshes[3] = {mSkirt, mApron, mBody};
  for (int m = 0; m < 3; ++m) {
    if (!meshes[m] || !meshes[m]->HasGrid()) continue;
    for (uint16_t c = 0; c < kSwayGrid && c < meshes[m]->mNumsCellX; ++c)
      for (uint16_t r = 0; r < kSwayGrid && r < meshes[m]->mNumsCellY; ++r) {
        const Orvik::RenderVertex& v = meshes[m]->GridVertex(c, r);
        // Keeps the resting place of the grid points. SwayGirl computes from it afresh instead of
        // adding to the last position, so rounding can't make the girl drift.
        mRest[m][c][r] = Orvik::Vector2(v.x, v.y);
      }
  }
  if (sprites) mHead = sprites->CreateSpriteFromScript(kGirlFile, "Head");
  mHairPap.Load("HairPap", kGirlFile);
  if (sprites) {
    mTail1 = sprites->CreateAnimatedSpriteFromScript(kGirlFile, "Tail1");
    mTail2 = sprites->CreateAnimatedSpriteFromScript(kGirlFile, "Tail2");
    mFlower = sprites->CreateSpriteFromScript(kGirlFile, "Flower");
    mEyes = sprites->CreateAnimatedSpriteFromScript(kGirlFile, "Eyes");
    mMill = sprites->CreateSpriteFromScript("menu_animated_object.lua", "Mill");
  }
  mThief.Load(true, "menu_thief.mesh");
  AddFlyBody(mButterflies, "menu_fly.lua", "Butterfly1", "Path1", 0.4f);
  AddFlyBody(mButterflies, "menu_fly.lua", "Butterfly2", "Path2", 0.6f);
  AddFlyBody(mButterflies, "menu_fly.lua", "Butterfly3", "Path3", 0.6f);
  AddFlyBody(mButterflies, "menu_fly.lua", "Butterfly4", "Path4", 1.0f);
  if (sprites) {
    mLeftHide = sprites->CreateSpriteFromScript(kBackgroundFile, "LeftHide");
    mRightHide = sprites->CreateSpriteFromScript(kBackgroundFile, "RightHide");
    mBottomLeftHide = sprites->CreateSpriteFromScript(kBackgroundFile, "BottomLeftHide");
    mBottomRightHide = sprites->CreateSpriteFromScript(kBackgroundFile, "BottomRightHide");
  }
  LoadRewards();
  mPlayGlow = MakeEffect("menu_Button_game");
  mPlayGlowTime = 0.0f;
  // The effect starts out stopped, so the first sparkle comes once five seconds have been counted.
  mPlayGlowInterval = 5.0f;

  Orvik::ScriptFileCache::Read(kButtonFile, true, [&](Orvik::LuaScript& script) {
    float rect[4];
    const Orvik::LuaObject linkRect = script.GetGlobal("UserLinkRect");
    if (linkRect.IsTable() && linkRect.GetFloats(rect, 4)) mUserLink.mRect = Orvik::Rect(rect[0], rect[1], rect[2], rect[3]);
    Orvik::Colour normal(1, 1, 1, 1), hover(1, 1, 1, 1), pressed(1, 1, 1, 1);
    ReadColour(script, "UserLinkNormalColour", normal);
    ReadColour(script, "UserLinkHoverColour", hover);
    ReadColour(script, "UserLinkPressedColour", pressed);
    mUserLink.SetColours(normal, hover, pressed);
    const Orvik::LuaObject caption = script.GetGlobal("UserLinkCaption");
    if (caption.IsString()) mUserLink.mCaption = Orvik::getStringByNameAsUtf16(caption.ToString());
    if (mMenuBox) {
      mHello = dynamic_cast<Orvik::GuiText*>(mMenuBox->GetByName("MAINMENU_HELLO_TEXT"));
      mHelloUser = dynamic_cast<Orvik::GuiText*>(mMenuBox->GetByName("MAINMENU_HELLO_USER_TEXT"));
      // The hello text itself stays hidden. Its caption is just the key from which Draw builds the
      // greeting, joined with the player's name, in mHelloUser.
      if (Orvik::GuiElement* hello = mMenuBox->GetByName("MAINMENU_HELLO_TEXT")) hello->mVisible = 0;
    }
    const struct {
      const char* name;
      float* field;
    } scales[] = {{"UserLinkSizeW", &mUserLink.mSizeW},
                  {"UserLinkSizeH", &mUserLink.mSizeH},
                  {"UserLinkSRatio", &mUserLink.mSRatio},
                  {"UserLinkHRatio", &mUserLink.mHRatio}};
    // These factors have to be read before the font is looked up below, because the measured width
    // of the caption depends on them.
    for (const auto& s : scales) {
      const Orvik::LuaObject value = script.GetGlobal(s.name);
      if (value.IsNumber()) *s.field = value.ToNumber();
    }
    const Orvik::LuaObject fontName = script.GetGlobal("UserLinkFontName");
    if (fontName.IsString()) {
      if (Orvik::FontManager* fonts = Orvik::FontManager::Instance()) mUserLink.mFont = fonts->GetFont(fontName.ToString());
      if (mUserLink.mFont) {
        const Orvik::Vector2 size = mUserLink.mFont->GetTextSize(mUserLink.mCaption, mUserLink.mSRatio,
                                                                 mUserLink.mHRatio, mUserLink.mSizeW, mUserLink.mSizeH);
        // Converting a negative float to an unsigned integer is undefined in C++, hence the floor
        // at zero.
        mUserLink.mUnderline = static_cast<uint32_t>(std::max(0.0f, size.x));
      }
    }
  });
  if (mMenuBox) {
    mMenuBox->Update();
    // The buttons stay disabled until Start enables them.
    mMenuBox->SetDisabled(true);
  }
  if (Profile* profile = Profile::Instance()) {
    profile->LoadUsers(true);
    profile->LoadAll();
  }
}

void MainMenu::SetMenuBoxDisabled(bool disabled) {
  if (mMenuBox) mMenuBox->SetDisabled(disabled);
}

void MainMenu::Start() {
  Main* main = Main::Instance();
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (main && sounds) {
    Orvik::Sound* music = sounds->GetSound("MainMenu");
    // When the menu's track is already current and playing, it goes on without a break. Otherwise
    // another track is stopped first, and this one is played and noted as current.
    if (music && (main->mCurrentMusic != music || !music->IsPlaying())) {
      if (main->mCurrentMusic && main->mCurrentMusic != music) main->mCurrentMusic->Stop();
      main->mCurrentMusic = music;
      music->Play(true);
    }
  }
  if (mMenuBox) {
    mMenuBox->SetDisabled(false);
    mMenuBox->ClearMouseState();
  }
  mThiefTime = 0.0f;
  const bool complete = RebuildShelf();
  // A completed achievement without a reward ends Start here, before the check for gold cups.
  if (!complete) return;
  GameInfo* info = GameInfo::Instance();
  AchievementSystem* achievements = _GetAchievementSystem();
  if (!info || !achievements) return;
  bool allGold = true;
  // One level with another result than kGoldCup is enough to withhold the achievement.
  for (LevelPassType pass : info->mLevelPass) allGold = allGold && pass == kGoldCup;
  if (allGold) achievements->AddProgress(kAllGoldAchievement, 1);
}

// Treats pointer movement as a push on the wheel's rim, then draws the speed back to its base and
// turns the wheel. With stir false the push is left out, but the wheel keeps turning.
void MainMenu::StirMill(const Orvik::Vector2& p, const Orvik::Vector2& prev, bool stir, float dt) {
  if (stir && mMill) {
    const float halfW = mMill->mSrcRect.Width() / 2.0f;
    const float halfH = mMill->mSrcRect.Height() / 2.0f;
    const float cx = mMill->mPos.x;
    const float cy = mMill->mPos.y;
    const float l = cx - halfW, t = cy - halfH, r = cx + halfW, b = cy + halfH;
    // Both the old and the new point must lie on the wheel, so a pointer that jumps in from
    // outside gives no push.
    if (Inside(p, l, t, r, b) && Inside(prev, l, t, r, b) && (p.x != prev.x || p.y != prev.y)) {
      const float k = mMillPush * dt;
      // The side of the hub decides the sign. Moving down by 10 on the left adds 10 * k, the same
      // move on the right takes 10 * k away, and above or below the hub the sideways movement
      // counts in the same turning sense.
      if (p.x < cx) mMillSpeed += k * (p.y - prev.y);
      if (p.x > cx) mMillSpeed += k * (prev.y - p.y);
      if (p.y > cy) mMillSpeed += k * (p.x - prev.x);
      if (p.y < cy) mMillSpeed += k * (prev.x - p.x);
    }
  }
  // The pull grows fast with the distance, but never carries the wheel past
  // its base speed (a fast flick would otherwise swing it to infinity).
  const float d = mMillBaseSpeed - mMillSpeed;
  if (d != 0.0f) {
    const float pull = std::exp(std::fabs(d)) * mMillDamping * dt;
    // Written as "not less" so that an infinite pull, or one that is not a number, also lands on
    // the base speed.
    if (!(pull < std::fabs(d)))
      mMillSpeed = mMillBaseSpeed;
    else
      mMillSpeed += d > 0.0f ? pull : -pull;
  }
  mMillAngle -= mMillSpeed * dt;
  // Taking off a whole turn looks the same and keeps the angle small, where a float is still fine
  // enough for smooth steps.
  if (mMillAngle > kTwoPi) mMillAngle -= kTwoPi;
  if (mMillAngle < -kTwoPi) mMillAngle += kTwoPi;
}

// The skirt, apron and body sway by their tables; the eyes blink.
void MainMenu::SwayGirl() {
  Orvik::Mesh* meshes[3] = {mSkirt, mApron, mBody};
  for (int m = 0; m < 3; ++m) {
    Orvik::Mesh* mesh = meshes[m];
    if (!mesh || !mesh->HasGrid()) continue;
    for (uint16_t c = 0; c < kSwayGrid && c < mesh->mNumsCellX; ++c)
      for (uint16_t r = 0; r < kSwayGrid && r < mesh->mNumsCellY; ++r) {
        Orvik::RenderVertex& v = mesh->GridVertex(c, r);
        const Orvik::Vector2& rest = mRest[m][c][r];
        // The body moves up and down as if breathing, while the cloths move sideways; the other
        // coordinate is set back to rest.
        if (m == 2) {
          v.x = rest.x;
          v.y = rest.y + kBodyA[c][r] * std::sin(kBodyF[c][r] * mTime);
        } else {
          const float f = m == 0 ? kSkirtF[r] : kApronF[r];
          v.x = rest.x + kClothA[c][r] * std::sin(f * mTime);
          v.y = rest.y;
        }
      }
  }
  // Counts tenths of a second, starting again after 256. At 4.15 seconds the count is 41, the
  // middle of a blink: counts 40, 41 and 42 show frames 1, 2 and 1, so one blink takes three
  // tenths of a second.
  const int k = (static_cast<int>(mTime * 10.0f) % 256) % static_cast<int>(kBlinkPeriods);
  mEyesFrame = k == 41 ? 2 : (k == 40 || k == 42) ? 1 : 0;
}

// The Play button sparkles again after a pause of chance.
void MainMenu::UpdatePlayGlow(float dt) {
  if (!mPlayGlow) return;
  // The pause is counted just while the effect is inactive, so it runs from the end of one sparkle
  // to the start of the next.
  if (!mPlayGlow->IsActive()) {
    mPlayGlowTime += dt;
    if (mPlayGlowTime > mPlayGlowInterval) {
      mPlayGlowTime = 0.0f;
      // A draw of 42 gives 42 % 10 + 5 = 7 seconds.
      mPlayGlowInterval = static_cast<float>(Orvik::Rand() % 10 + 5);
      mPlayGlow->Reset();
    }
  }
  mPlayGlow->Update(dt);
}

// A false result goes with a change of screen through Play or PlaySceneKeys. A click on a dialog
// button returns true early, so the rewards and the glow stand still for that frame.
bool MainMenu::Update(Real eltime) {
  const float dt = static_cast<float>(eltime);
  bool noDialog = NoDialog();
  // The clicks below disable the box when they open a dialog; this line gives the buttons back
  // once no dialog is open.
  if (noDialog && mMenuBox && mMenuBox->mDisabled) mMenuBox->SetDisabled(false);

  mTime += dt;
  SwayGirl();
  if (mSky) mSky->Update(dt);

  if (mThiefPlaying) {
    mThiefTime += dt;
    // Rewinds the run when its time is up, so it repeats. After Decorate has set mThiefStopAtEnd,
    // the first update that reports the end stops the thief.
    if (mThiefTime > kThiefRun) {
      mThief.SetTime(0.0f);
      mThiefTime = 0.0f;
    }
    if (!mThief.Update(dt) && mThiefStopAtEnd) mThiefPlaying = false;
  }

  mMouse = Orvik::GuiMousePosition();
  const bool moved = mMouse.x != mPrevMouse.x || mMouse.y != mPrevMouse.y;
  // The pointer has to be over the branch at both ends of its move, as with the wheel, and a
  // dialog in front shields the branch.
  if (noDialog && moved && Inside(mMouse, kBranchLeft, kBranchTop, kBranchRight, kBranchBottom) &&
      Inside(mPrevMouse, kBranchLeft, kBranchTop, kBranchRight, kBranchBottom)) {
    const float dx = mMouse.x - mPrevMouse.x;
    const float dy = mMouse.y - mPrevMouse.y;
    // A move of 12 right and 6 up gives |3 + 2| = 5 units of wind, while 4 right and 3 down cancel
    // to nothing. The cap keeps the value within the 16 bits of AddWind, and less than one unit is
    // cut to zero.
    mBranch.AddWind(static_cast<uint16_t>(std::min(std::fabs(dx * 0.25f - dy / 3.0f), 65535.0f)));
  }
  mBranch.Update(dt);
  mTree.Update(dt);
  mHairPap.Update(dt);
  // Taken before mPrevMouse is overwritten, since StirMill still needs the start of the move.
  const Orvik::Vector2 previous = mPrevMouse;
  if (moved) mPrevMouse = mMouse;
  StirMill(mMouse, previous, noDialog, dt);

  mButterflies.mScaringAllowed = noDialog ? 1 : 0;
  for (FlyBody* body : mButterflies.mBodies) body->Update(dt);

  if (noDialog) {
    // A developer key that was handled ends the frame on this screen, whereas a scene key starts a
    // clip and leaves the menu.
    if (Game* game = Game::Instance(); game && game->HandleDeveloperKeys()) return true;
    if (PlaySceneKeys()) return false;
  }
  GameGuiManager* dialogs = Dialogs();
  const std::string clicked = GameDialog::ClickedName();
  if (clicked == "MAINMENU_PLAY") {
    Orvik::SoundManager::PlayOnce("click_button");
    // Blocks the buttons while the screen changes; Start enables them on the next visit.
    SetMenuBoxDisabled(true);
    return Play();
  }
  static const struct {
    const char* name;
    GameMenuType dialog;
  } kDialogButtons[] = {{"MAINMENU_ABOUT", GMT_ABOUT},
                        {"MAINMENU_OPTIONS", GMT_OPTIONS},
                        {"MAINMENU_ACHIEVEMENTS", GMT_ACHIEVEMENTS},
                        {"MAINMENU_EXIT", GMT_EXIT}};
  for (const auto& button : kDialogButtons) {
    if (clicked != button.name) continue;
    Orvik::SoundManager::PlayOnce("click_button");
    SetMenuBoxDisabled(true);
    if (dialogs) dialogs->Show(button.dialog);
    return true;
  }
  UpdateRewards(dt);

  UpdatePlayGlow(dt);

  // Asked again, so that the choices below go by the present state and not by the one from the top
  // of the frame.
  noDialog = NoDialog();
  // At most one of these branches runs in a frame: the profile link comes first, then the entry of
  // a name while no users are loaded, and last the question about the saves.
  if (noDialog && mUserLink.IsClicked()) {
    Orvik::SoundManager::PlayOnce("click_button");
    SetMenuBoxDisabled(true);
    if (dialogs) dialogs->Show(GMT_PROFILES);
  } else if (!gUsersLoaded) {
    SetMenuBoxDisabled(true);
    if (dialogs) dialogs->Show(GMT_TYPE_NAME);
  } else if (noDialog && dialogs && YesNoAlertGui::AskAboutSaves(*dialogs)) {
    // Before anything is saved in a damaged file's place.
    SetMenuBoxDisabled(true);
  }
  return true;
}

// Both ways out return false, which ends the menu's turn. Should the profile or the clip player be
// missing, the introduction is skipped and the map opens directly.
bool MainMenu::Play() {
  Profile* profile = Profile::Instance();
  ScriptMoview* player = ScriptMoview::Instance();
  Main* main = Main::Instance();
  // A player who never started a game sees the introduction first.
  if (profile && player && main && profile->mPendingClip < 0) {
    profile->SetCurrentClip(0);
    player->Play(1);
    main->SetCurrent(kSceneScreen);
    return false;
  }
  if (main) main->SetCurrent(kMapScreen);
  return false;
}

bool MainMenu::PlaySceneKeys() {
  // Without developer keys the scene keys do nothing.
  if (!DeveloperKeysOn()) return false;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  ScriptMoview* player = ScriptMoview::Instance();
  Main* main = Main::Instance();
  if (!input || !player || !main) return false;
  for (int clip = 1; clip <= kSceneKeys; ++clip) {
    // Clip 1 belongs to kKeyFirstScene itself, clip 2 to the key code after it. With several keys
    // down the lowest clip wins.
    if (!input->IsKeyPressed(kKeyFirstScene + clip - 1)) continue;
    player->mPendingLevel = ScriptMoview::kNoLevel;
    player->Play(clip);
    main->SetCurrent(kSceneScreen);
    return true;
  }
  return false;
}

// Paints from back to front, so the order of the calls is the depth of the scene. The greeting is
// put together again just when the player's name has changed; mGreetingMade forces the first one
// even if the names already agree.
void MainMenu::Draw() {
  if (const GameInfo* info = GameInfo::Instance();
      mHello && mHelloUser && info && (!mGreetingMade || mGreetingName != info->mPlayerName)) {
    mGreetingName = info->mPlayerName;
    mGreetingMade = true;
    mHelloUser->mText.mText = Orvik::getStringByNameAsUtf16(mHello->mText.mCaption) + mGreetingName;
  }
  DrawSprite(mSky);
  DrawSprite(mBackground);
  DrawSprite(mTail1);
  DrawSprite(mTail2);
  DrawMesh(mSkirt);
  DrawMesh(mApron);
  DrawSprite(mHead);
  // The blink asks for frames up to 2. A picture with fewer shows its last one instead, and one
  // without frames is not drawn.
  if (mEyes && !mEyes->mFrames.empty())
    mEyes->DrawFrame(std::min<uint16_t>(mEyesFrame, static_cast<uint16_t>(mEyes->mFrames.size() - 1)),
                     Orvik::ClampToInteger<int>(mEyes->mPos.x), Orvik::ClampToInteger<int>(mEyes->mPos.y));
  DrawMesh(mBody);
  mHairPap.DrawAll();
  DrawSprite(mFlower);
  if (mMill) mMill->DrawTransformed(mMill->mPos.x, mMill->mPos.y, 1.0f, 1.0f, mMillAngle, 0.0f, 0.0f);
  if (mThiefPlaying) mThief.Draw(0, 452, 37, false);
  DrawRewards();
  mBranch.DrawAll();
  mTree.SetColour(1, 1, 1, 1);
  mTree.DrawAll();
  mUserLink.Draw();
  DrawFlyBodies(mButterflies);
  // These four come after the butterflies and so lie over them, while the buttons and their glow
  // still go on top.
  DrawSprite(mLeftHide);
  DrawSprite(mRightHide);
  DrawSprite(mBottomLeftHide);
  DrawSprite(mBottomRightHide);
  if (mMenuBox && mMenuBox->mVisible) mMenuBox->Draw();
  if (mPlayGlow) mPlayGlow->Draw(Orvik::Vector2(0, 0));
}

// ---- the reward shelf

void MainMenu::LoadRewards() {
  // A missing reward picture doesn't stop the loading: the entries and their effects are still
  // read, and DrawRewards draws nothing without it.
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mRewardSprite = sprites->CreateAnimatedSpriteFromScript(kRewardFile, "Rewards");
  Orvik::ScriptFileCache::Read(kRewardFile, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject items = script.GetGlobal("items");
    if (!items.IsTable()) return;
    // Numbers an entry leaves out keep the values of the entry before.
    MenuReward last;
    items.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
      // An entry turned away here has not touched last yet, so it passes nothing on to the entries
      // after it. The negated comparison also rejects a key that is not a number.
      const Orvik::LuaObject key = entry.GetField("Key");
      // Without its own id an entry would take another reward's place.
      if (!key.IsNumber() || !(key.ToNumber() >= 0.0f) || key.ToNumber() > 4294967295.0f) return;
      const uint32_t id = static_cast<uint32_t>(key.ToNumber());
      int frame = 0;
      // A negative frame counts as left out and keeps the earlier one.
      if (entry.ReadInt("NFrame", frame) && frame >= 0) last.mPicture = static_cast<uint32_t>(frame);
      // A place off every screen (not a number, infinite) counts as left out.
      Orvik::Vector2 pos;
      if (entry.ReadVector2("Pos", pos) && std::isfinite(pos.x) && std::isfinite(pos.y)) last.mPos = pos;
      entry.ReadNumber("TimeEffect", last.mRevealTime);
      entry.ReadNumber("ShinePause", last.mShinePause);
      const Orvik::LuaObject hit = entry.GetField("HitRect");
      if (hit.IsTable()) {
        float r[4];
        if (hit.GetLength() >= 4 && hit.GetFloats(r, 4))
          last.mHitRect = Orvik::Rect(r[0], r[1], r[2], r[3]);
        else
          Orvik::LogManager::LogAlways("Отсутствует рект награды в menu_rewars.lua таблица ");
      }
      // Works on a copy, so that last carries just the script's values. The effects are made anew
      // for each entry, and a name left out falls back to its default, not to the previous
      // entry's.
      MenuReward reward = last;
      // Hands the effect to mEffects and returns a plain pointer. That pointer stays good as the
      // list grows, because the effect itself doesn't move with its owning pointer.
      auto keep = [this](std::unique_ptr<Orvik::ParticleSystem> effect) {
        if (!effect) return static_cast<Orvik::ParticleSystem*>(nullptr);
        mEffects.push_back(std::move(effect));
        return mEffects.back().get();
      };
      reward.mAdd = keep(MakeEffect(entry.GetString("particleNameAdd", "menu_Small_Add")));
      reward.mSelect = keep(MakeEffect(entry.GetString("particleNameSelect", "menu_Small_Select")));
      reward.mShine = keep(MakeEffect(entry.GetString("particleNameShine", "Shine1")));
      if (reward.mSelect) {
        if (Orvik::BaseParticleSystem* emitter = reward.mSelect->GetBaseParticleSystem(0)) {
          const Orvik::Rect& h = reward.mHitRect;
          // Spreads the start points along the bottom edge of the hit rectangle. For one 100 high
          // the velocity is 100 / 4 = 25, so a particle with a life of 4 covers just that height.
          emitter->mPos = Orvik::Vector2(h.left, h.bottom);
          emitter->mRandPos = Orvik::Vector2(h.right - h.left, 0.0f);
          emitter->mLifeTime = 4.0f;
          emitter->mVelocity = (h.bottom - h.top) / 4.0f;
        }
      }
      // In a map, emplace keeps what is there, so the first entry with a key wins over later ones.
      mRewards.emplace(id, reward);
    });
  });
}

// Lists the completed achievements, revealed or not, with fresh clocks. The result is false when
// one of them has no reward; the shelf then holds just the items found before it.
bool MainMenu::RebuildShelf() {
  mShelf.clear();
  AchievementSystem* achievements = _GetAchievementSystem();
  // With no achievements to look at nothing can be missing, so this counts as complete.
  if (!achievements) return true;
  for (const auto& [id, achievement] : achievements->GetAll()) {
    if (!achievement || !achievement->IsCompleted()) continue;
    auto found = mRewards.find(id);
    if (found == mRewards.end()) {
      Orvik::LogManager::LogAlways("ОШИБКА КЛЮЧЕЙ !!!");
      return false;
    }
    auto item = std::make_unique<ShelfItem>();
    item->mId = id;
    // Points into mRewards, so the table must not lose this entry while the shelf stands.
    item->mReward = &found->second;
    mShelf.push_back(std::move(item));
  }
  return true;
}

void MainMenu::Decorate(uint32_t id) {
  if (id == kThiefReward) {
    // Lets the current run of the thief finish instead of cutting it off.
    mThiefStopAtEnd = true;
    mThiefTime = 0.0f;
  }
  for (const RewardSpot& spot : kRewardSpots) {
    if (spot.id != id || spot.butterfly >= mButterflies.mBodies.size()) continue;
    FlyBody* body = mButterflies.mBodies[spot.butterfly];
    // HasSpot guards against adding the same landing place twice if a reward is decorated again.
    if (body && !body->HasSpot(spot.x, spot.y, spot.z)) body->mSpots.push_back(Orvik::Vector3{spot.x, spot.y, spot.z});
  }
}

// Works in passes: previews of rewards not yet revealed, the reveal itself, the glow under the
// pointer, the glints, and last the update of the effects. The reveal comes before the glow and
// the glints, so a reward revealed in this frame can already take part in them.
void MainMenu::UpdateRewards(float dt) {
  AchievementSystem* achievements = _GetAchievementSystem();
  if (!achievements) return;
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  bool anyHovered = false;
  // Gathers the state left by the last frame. Where hit rectangles overlap, the reward that was
  // already hovered keeps the pointer, and its neighbours have to wait until it is released.
  for (const auto& entry : mRewards) anyHovered = anyHovered || entry.second.mHovered;
  for (auto& [id, reward] : mRewards) {
    const Achievement* achievement = achievements->GetAchievement(id);
    if (!achievement) continue;  // a reward of no achievement: skipped alone
    if (achievement->mFlags & Achievement::kRevealed) continue;
    if (Inside(mouse, reward.mHitRect) && !(anyHovered && !reward.mHovered)) {
      reward.mHoverTime += dt;
      reward.mHovered = true;
    } else {
      // Turns the present alpha back into the time on the rising slope that gives it, so the fade
      // starts without a jump: alpha 0.3 becomes 0.3 * 2 / 0.4 = 1.5 seconds and sinks from there.
      if (reward.mHovered) reward.mHoverTime = reward.mPreviewAlpha * 2.0f / 0.4f;
      reward.mHovered = false;
      if (reward.mHoverTime > 0.0f) reward.mHoverTime = std::max(0.0f, reward.mHoverTime - dt);
    }
    const float t = reward.mHoverTime;
    // Rises in two seconds to 0.4, then swings between 0.2 and 0.4. At t = 2 the cosine is 1 and
    // both formulas give 0.4, so the change doesn't show.
    if (t > 0.0f)
      reward.mPreviewAlpha = t < 2.0f ? t * 0.4f * 0.5f : (std::cos((t - 2.0f) * 5.0f) * 0.25f + 0.75f) * 0.4f;
  }

  for (auto& item : mShelf) {
    Achievement* achievement = achievements->GetAchievement(item->mId);
    if (!achievement) continue;
    MenuReward& reward = *item->mReward;
    if (reward.mAdd && reward.mAdd->IsActive()) reward.mAdd->SetLoop(false);
    if (achievement->mFlags & Achievement::kRevealed) continue;
    item->mClock += dt;
    const bool revealed = item->mClock > reward.mRevealTime;
    // mStarted makes the effect and its sound begin once per item, even if the effect ends before
    // the reveal time is over.
    if (reward.mAdd && !reward.mAdd->IsActive() && !item->mStarted) {
      item->mStarted = true;
      reward.mAdd->Reset();
      reward.mAdd->SetLoop(false);
      Orvik::SoundManager::PlayOnce("show_reward_menu");
    }
    // The clocks of the items further on stand still until this one is revealed, so new rewards
    // appear one after another in shelf order.
    if (!revealed) break;  // one reward at a time
    item->mClock = reward.mRevealTime;
    if (reward.mAdd) reward.mAdd->SetLoop(false);
    // The flag sits on the achievement and not on the shelf item, so a shelf rebuilt by Start
    // doesn't play the reveal again.
    achievement->mFlags |= Achievement::kRevealed;
    Decorate(item->mId);
  }

  bool taken = false;
  // Goes backwards because DrawRewards paints forwards: where rewards overlap, the one painted
  // last lies on top and takes the pointer.
  for (auto it = mShelf.rbegin(); it != mShelf.rend(); ++it) {
    const Achievement* achievement = achievements->GetAchievement((*it)->mId);
    if (!achievement || !(achievement->mFlags & Achievement::kRevealed)) continue;
    MenuReward& reward = *(*it)->mReward;
    if (!reward.mSelect) continue;
    if (!taken && Inside(mouse, reward.mHitRect)) {
      if (!reward.mSelect->IsActive()) reward.mSelect->Reset();
      reward.mSelect->SetLoop(true);
      taken = true;
    } else {
      // Ends the looping rather than calling Stop, and the effect goes on being updated below.
      reward.mSelect->SetLoop(false);
    }
  }
  for (auto& item : mShelf) {
    const Achievement* achievement = achievements->GetAchievement(item->mId);
    if (!achievement || !(achievement->mFlags & Achievement::kRevealed)) continue;
    MenuReward& reward = *item->mReward;
    // The wait doesn't count down while a glint is active, so mShinePause is measured from its
    // end.
    if (!reward.mShine || reward.mShine->IsActive()) continue;
    // The first glint comes as the reward is shown, the next after its pause.
    reward.mShineWait -= dt;
    if (reward.mShineWait > 0.0f) continue;
    reward.mShine->Reset();
    reward.mShineWait = reward.mShinePause;
  }
  // Comes last, so an effect reset above already moves on in this frame.
  for (auto& item : mShelf) {
    MenuReward& reward = *item->mReward;
    for (Orvik::ParticleSystem* effect : {reward.mAdd, reward.mSelect, reward.mShine})
      if (effect) effect->Update(dt);
  }
}

// Draws the faint previews first and the shelf over them. All rewards share one sprite, so its
// colour is set back to white after each picture, or the next user would inherit the alpha.
void MainMenu::DrawRewards() {
  if (!mRewardSprite) return;
  const std::size_t frames = mRewardSprite->mFrames.size();
  for (const auto& [id, reward] : mRewards) {
    // Both values are tested because the alpha keeps its last value when the hover time has run
    // down to zero.
    if (!(reward.mPreviewAlpha > 0.0f && reward.mHoverTime > 0.0f) || frames == 0) continue;
    mRewardSprite->SetColour(1, 1, 1, reward.mPreviewAlpha);
    // A picture number beyond the frames shows the last frame: 9 of 6 frames draws frame 5.
    mRewardSprite->DrawFrame(static_cast<uint16_t>(std::min<std::size_t>(reward.mPicture, frames - 1)),
                             Orvik::ClampToInteger<int>(reward.mPos.x), Orvik::ClampToInteger<int>(reward.mPos.y));
    mRewardSprite->SetColour(1, 1, 1, 1);
  }
  AchievementSystem* achievements = _GetAchievementSystem();
  if (!achievements) return;
  for (const auto& item : mShelf) {
    const Achievement* achievement = achievements->GetAchievement(item->mId);
    if (!achievement) continue;
    const MenuReward& reward = *item->mReward;
    float alpha = 1.0f;
    // Fades in with the clock: 0.5 of 2 seconds gives alpha 0.25. A reveal time of zero skips the
    // division and shows the reward in full.
    if (!(achievement->mFlags & Achievement::kRevealed) && reward.mRevealTime > 0.0f)
      alpha = item->mClock / reward.mRevealTime;
    // The effect belongs in the middle of the picture: at (100, 200) with a frame of 60 by 40 that
    // is (130, 220). For a number without a frame the position itself has to do.
    Orvik::Vector2 centre = reward.mPos;
    if (reward.mPicture < frames) {
      const Orvik::Rect& r = mRewardSprite->GetFrameRect(static_cast<uint16_t>(reward.mPicture));
      centre = Orvik::Vector2(reward.mPos.x + r.Width() / 2.0f, reward.mPos.y + r.Height() / 2.0f);
    }
    // Drawn before the picture and so behind it; the selection and the glint follow in front.
    if (reward.mAdd) reward.mAdd->Draw(centre);
    if (frames > 0) {
      mRewardSprite->SetColour(1, 1, 1, alpha);
      mRewardSprite->DrawFrame(static_cast<uint16_t>(std::min<std::size_t>(reward.mPicture, frames - 1)),
                               Orvik::ClampToInteger<int>(reward.mPos.x), Orvik::ClampToInteger<int>(reward.mPos.y));
      mRewardSprite->SetColour(1, 1, 1, 1);
    }
    // No offset here, because LoadRewards has already placed the emitter by the hit rectangle, the
    // same one the pointer is tested against.
    if (reward.mSelect) reward.mSelect->Draw(Orvik::Vector2(0, 0));
    if (reward.mShine) reward.mShine->Draw(Orvik::Vector2(0, 0));
  }
}
