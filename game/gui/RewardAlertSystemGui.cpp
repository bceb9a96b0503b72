/*
 * Takes a reward through one cycle: PrepareReward resets the presentation for the id at the back
 * of the queue, Update brings in the picture and then the window, OK clears mAppearing so both fly
 * off, and Dismissed marks the reward taken, pops it and prepares the next. Ids enter through
 * AddReward or a loaded record, and CheckNewRewards opens the dialog when some are waiting. The
 * kRewardTaken flag on the achievement keeps a confirmed reward from being queued again by a later
 * scan.
 */
#include "game/gui/RewardAlertSystemGui.h"

#include <algorithm>
#include <cmath>

#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/log/ReportAssertion.h"
#include "engine/particle/ParticleManager.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaScript.h"
#include "engine/sound/Sound.h"
#include "engine/sound/SoundManager.h"
#include "game/gui/GameMenu.h"
#include "game/main/Main.h"
#include "game/records/AchievementSystem.h"
#include "game/records/SaveLoadObject.h"

template <class Stream>
void RewardAlertSystemGui::Record::ReadWrite(Stream& s) {
  // The same body serves both directions: a writer sends the real size and its resize changes
  // nothing, while a reader overwrites count. The bound is tested before the resize, so a bad
  // count cannot make the queue huge.
  auto count = static_cast<uint32_t>(mQueue.size());
  s.Io(count);
  if (!s.Check(count <= kMaxQueued) || !CountFits(s, count, sizeof(uint32_t))) return;
  mQueue.resize(count);
  for (uint32_t& id : mQueue) s.Io(id);
}

template void RewardAlertSystemGui::Record::ReadWrite(Orvik::BinaryReader&);
template void RewardAlertSystemGui::Record::ReadWrite(Orvik::BinaryWriter&);

void RewardAlertSystemGui::SaveQueue(Orvik::BinaryWriter& file) const { SaveRecord(*this, file); }

void RewardAlertSystemGui::LoadQueue(Orvik::BinaryReader& file) { LoadRecord(*this, file); }

void RewardAlertSystemGui::ApplyRecord(const Record& record) {
  // Order is kept and repeats are dropped: 4, 9, 4 becomes 4, 9, so 9 is the one shown. Without an
  // achievement system the queue ends empty.
  mQueue.clear();
  AchievementSystem* achievements = AchievementSystem::Instance();
  // An id no achievement has could never be shown: only a damaged file
  // brings one, and it is left out.
  for (uint32_t id : record.mQueue)
    if (achievements && achievements->GetAchievement(id) &&
        std::find(mQueue.begin(), mQueue.end(), id) == mQueue.end())
      mQueue.push_back(id);
  PrepareReward();
}

void RewardAlertSystemGui::PlaySound(const char* name) {
  Orvik::SoundManager* sounds = Orvik::SoundManager::Instance();
  if (!sounds) return;
  if (Orvik::Sound* sound = sounds->GetSound(name)) sound->Play(false);
}

void RewardAlertSystemGui::Load() {
  Orvik::LuaScript script;
  script.DoFile(kFile, true);
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance()) {
    mRewardWindow = gui->CreateContainer(kFile, "RewardGui", nullptr);
    if (mRewardWindow) {
      mRewardWindow->SetDisabled(true);
      // The resting place is remembered because flying away moves mWindowPos; PrepareReward puts
      // the window back here for the next reward.
      mWindowAnchor = mRewardWindow->GetPos();
      mWindowPos = mWindowAnchor;
    }
  }
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance())
    mPictures = sprites->CreateAnimatedSpriteFromScript(kFile, "Rewards");
  if (Orvik::ParticleManager::Instance()) {
    mRewardEffect = Orvik::ParticleManager::CreateRunning("ShowRewards.particle", "ShowRewards");
    mFrameEffect = Orvik::ParticleManager::CreateRunning("ShowRewardsFrame.particle", "ShowRewardsFrame");
  }
}

void RewardAlertSystemGui::Start() {
  mQueue.clear();
  QueueCompletedAchievements();
  PrepareReward();
}

void RewardAlertSystemGui::AddReward(uint32_t id) {
  if (std::find(mQueue.begin(), mQueue.end(), id) != mQueue.end()) return;
  if (mQueue.size() >= kMaxQueued) return;
  mQueue.push_back(id);
  // The newest is the one shown: its description goes with its picture,
  // also when it arrives over one already shown.
  PrepareReward();
}

void RewardAlertSystemGui::QueueCompletedAchievements() {
  const AchievementSystem* achievements = AchievementSystem::Instance();
  if (!achievements) return;
  for (const auto& [id, achievement] : achievements->GetAll()) {
    if (!achievement || id == kNoWindowAchievement) continue;
    const uint32_t flags = achievement->mFlags;
    // The taken flag is set in Dismissed, so a reward queued but not yet confirmed still qualifies
    // here; AddReward drops the repeat.
    if ((flags & Achievement::kCompleted) && !(flags & Achievement::kRewardTaken)) AddReward(id);
  }
}

void RewardAlertSystemGui::CheckNewRewards() {
  AchievementSystem* achievements = AchievementSystem::Instance();
  if (!achievements) return;
  const Main* main = Main::Instance();
  if (!mQueue.empty() && !achievements->mChanged && main && main->mCurrent == 0) {
    // Waiting rewards come back over whatever is open during play.
    ShowDialog(GMT_REWARD);
    achievements->mChanged = false;
  }
  // mChanged is cleared even when nothing was queued, so the achievements are not scanned again
  // until the next change.
  if (achievements->mChanged) {
    QueueCompletedAchievements();
    achievements->mChanged = false;
    // Nothing to show (the ending's achievement alone) opens nothing.
    if (!mQueue.empty()) ShowDialog(GMT_REWARD);
  }
}

void RewardAlertSystemGui::RestartEffect(Orvik::ParticleSystem* effect) {
  if (!effect) return;
  effect->Stop();
  effect->Reset();
}

void RewardAlertSystemGui::PrepareReward() {
  mAppearTime = 0.0f;
  mPictureAlpha = 0.0f;
  mWindowAlpha = 0.0f;
  mPictureScale = 0.0f;
  mAngle = 0.0f;
  mAppearing = 1;
  mTakesClicks = 0;
  mSeen.Restart();
  mPicturePos = Orvik::Vector2(kStartX, kStartY);
  mWindowPos = mWindowAnchor;
  if (mRewardWindow) {
    mRewardWindow->SetAlpha(0.0f);
    mRewardWindow->UpdatePosition(mWindowAnchor);
    mRewardWindow->Orvik::GuiContainer::Update();
  }
  RestartEffect(mRewardEffect.get());
  RestartEffect(mFrameEffect.get());
  // The resets above run for an empty queue too, so nothing of the last reward stays visible.
  if (mQueue.empty()) return;
  const AchievementSystem* achievements = AchievementSystem::Instance();
  Achievement* achievement = achievements ? const_cast<AchievementSystem*>(achievements)->GetAchievement(mQueue.back())
                                          : nullptr;
  if (!achievement) {
    Orvik::Verify(false, "Game.exe", "Source\\GUI\\RewardAlertSystemGui", "UNKNOWN ITEM!", 128);
    return;
  }
  if (mRewardWindow)
    if (auto* text = dynamic_cast<Orvik::GuiText*>(mRewardWindow->GetByName("REWARD_DESCRIPTION_TEXT")))
      text->mText.mCaption = achievement->GetDescription();
}

void RewardAlertSystemGui::SetEnabled(bool en) {
  mShown = en ? 1 : 0;
  mTakesClicks = 0;
  mSeen.Restart();
  Blank::SetEnabled(en);
  if (mRewardWindow) mRewardWindow->SetDisabled(!en);
  if (!en) return;
  // Cleared here and not in PrepareReward: the window's sound is played for the first reward of an
  // opening, and those that follow it come in without the sound.
  mWindowSound = 0;
  if (InPlay()) GameMenu::HudInPlay(false);
}

bool RewardAlertSystemGui::InPlay() {
  // Only over a level is there a HUD to hold; elsewhere it is put away.
  const Main* main = Main::Instance();
  return main && main->mCurrent == 0;
}

void RewardAlertSystemGui::Dismissed() {
  mWindowAlpha = 0.0f;
  if (mQueue.empty()) return;
  const uint32_t id = mQueue.back();
  if (AchievementSystem* achievements = AchievementSystem::Instance())
    if (Achievement* achievement = achievements->GetAchievement(id)) achievement->mFlags |= Achievement::kRewardTaken;
  if (id == kMainMenuAchievement)
    if (Main* main = Main::Instance())
      if (Blank* menu = main->Find("MainMenu")) menu->Start();
  // Popped after the flag is set. PrepareReward then sets mAppearing again, so Update goes on with
  // the next reward, or finds the queue empty and closes the dialog.
  mQueue.pop_back();
  PrepareReward();
}

bool RewardAlertSystemGui::Update(Real dt) {
  if (!mShown) return false;
  if (mQueue.empty()) return true;
  if (mAppearing) {
    mAppearTime += dt;
    mPictureAlpha = std::min(mPictureAlpha + kPictureFade * dt, 1.0f);
    mPictureScale = std::min(mPictureScale + dt, 1.0f);
    if (mAppearTime < kEffectsFrom) {
      // At 6 per second the angle takes about 0.98 s to reach -5.9, just before the effects start
      // at 1 s. On the way the picture's y goes from 305 up to 55, down to 555, and comes to rest
      // near 398.
      mAngle -= kBounceSpeed * dt;
      if (mAngle < kBounceEnd) {
        mAngle = kBounceEnd;
        PlaySound("add_reward");
      }
    } else {
      mAngle = kBounceEnd;
      if (mRewardEffect) mRewardEffect->Update(dt);
      if (mFrameEffect) mFrameEffect->Update(dt);
    }
    mPicturePos.y = kBounceMiddle + kBounceHeight * std::sin(mAngle);
    if (mAppearTime > kWindowFrom) {
      if (!mWindowSound) {
        mWindowSound = 1;
        PlaySound("show_reward_window");
      }
      // Starting at 1.5 s and gaining 0.8 per second, the window is whole after about 2.75 s. The
      // clamp gives exactly 1.0, which the equality tests below and in Draw rely on.
      mWindowAlpha = std::min(mWindowAlpha + kWindowFade * dt, 1.0f);
    }
  } else {
    if (mRewardEffect) mRewardEffect->Stop();
    if (mFrameEffect) mFrameEffect->Stop();
    mPicturePos.y -= kFlySpeed * dt;
    mWindowPos.y -= kFlySpeed * dt;
    if (mRewardWindow) mRewardWindow->UpdatePosition(mWindowPos);
    // Not clamped as the picture's alpha is: falling below zero is the signal that the flight is
    // over. From 1.0 at 4 per second that takes about a quarter of a second, some 750 units of
    // travel.
    mWindowAlpha -= kFadeOut * dt;
    mPictureAlpha = std::max(mPictureAlpha - kFadeOut * dt, 0.0f);
    if (mWindowAlpha < 0.0f) {
      Dismissed();
      if (mQueue.empty()) {
        ShowDialog(GMT_NONE);
        return false;
      }
    }
  }
  if (mRewardWindow) {
    mRewardWindow->SetAlpha(mWindowAlpha);
    mRewardWindow->Orvik::GuiContainer::Update();
  }
  if (mPictures) mPictures->SetColour(1.0f, 1.0f, 1.0f, mPictureAlpha);
  // OK counts once the window is whole and the button has been up since: a
  // click while it comes, or a press from before it came, meant something
  // else.
  const bool takesClicks = mTakesClicks != 0;
  // takesClicks was read before the flag is raised here, so the frame that first meets the
  // conditions cannot accept a click itself.
  if (mAppearing && mWindowAlpha == 1.0f && mSeen.SeenWithButtonUp()) mTakesClicks = 1;
  if (mAppearing && takesClicks && ClickedName() == "REWARD_OK_BUTTON") {
    PlayClick();
    mAppearing = 0;
    if (InPlay()) GameMenu::HudInPlay(true);
  }
  return true;
}

void RewardAlertSystemGui::Draw() {
  if (!mShown) return;
  const Orvik::Vector2 origin(0.0f, 0.0f);
  if (mFrameEffect) mFrameEffect->Draw(origin);
  if (mRewardWindow) {
    mRewardWindow->Draw();
    // Passes false while the window fades in or flies off, so frames that show it incomplete do
    // not count towards accepting OK.
    mSeen.Drawn(mAppearing && mWindowAlpha == 1.0f);
  }
  if (mQueue.empty()) return;
  if (mRewardEffect) mRewardEffect->Draw(origin);
  if (mFrameEffect) mFrameEffect->Draw(origin);
  if (mPictures) {
    // The achievement id doubles as the frame number; limiting it before the cast stops 65536 from
    // wrapping round to frame 0.
    const auto frame = static_cast<uint16_t>(std::min<uint32_t>(mQueue.back(), 65535));
    mPictures->DrawFrameTransformed(frame, mPicturePos.x, mPicturePos.y, mPictureScale, mPictureScale, 0.0f, 0.0f,
                                    0.0f);
  }
}
