/*
 * Runs a race of rows through three phases of five, three and two rows. Step moves the progress on
 * and decides when a cut is due, while Update only plays out what follows: swaps, blinking rows
 * and the cross-fade of the backdrop. StartCut marks the last rows, Update removes them once they
 * are gone and sets mSwitching, and the end of that fade raises the phase and restarts the bars. A
 * row's index is its rank, which Step, StartCut and Draw all rely on. Saving and loading share one
 * ReadWrite, so the order of its calls is the file format.
 */
#include "game/map/CompeteBoard.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/gui/GuiElement.h"
#include "game/records/GameInfo.h"
#include "game/records/SaveLoadObject.h"
#include "game/profile/Profile.h"

namespace {

constexpr const char* kFile = "CompeteBoard.lua";
constexpr float kPi = 3.14159265f;
// The cosine is zero here, so a row that blinks by its absolute value ends invisible after coming
// back twice. At 6 a second from 0 this takes about 1.3 seconds.
constexpr float kBlinkEnd = 5.0f * kPi / 2.0f;
constexpr float kRowHeight = 51.0f;
constexpr float kBarWidth = 145.0f;
constexpr int32_t kLastClip = 5;

int32_t LevelsCompleted() {
  const GameInfo* info = GameInfo::Instance();
  return info ? info->mLevelsCompleted : 0;
}

bool Finite(float value) { return std::isfinite(value); }

void SetAlpha(Orvik::NullSprite* sprite, float alpha) {
  if (sprite) sprite->SetColour(1.0f, 1.0f, 1.0f, alpha);
}

}  // namespace

// The order of the calls is the record's layout. Two whole numbers, four floats, one byte and five
// floats make 8 + 16 + 1 + 20 = 45 bytes, which kRecordBytes has to match.
template <class Stream>
void CompeteBoard::Competitor::ReadWrite(Stream& s) {
  s.Io(mId);
  s.Io(mState);
  s.Io(mSpeed);
  s.Io(mProgress);
  s.Io(mX);
  s.Io(mY);
  s.Io(mFlag);
  s.Io(mAlpha);
  s.Io(mVelocity);
  s.Io(mTargetX);
  s.Io(mTargetY);
  s.Io(mPulse);
}

bool CompeteBoard::Competitor::Update(float dt) {
  switch (mState) {
    case kIdle:
      mVelocity = 0.0f;
      break;
    case kFadeIn:
      mAlpha = std::min(mAlpha + dt, 1.0f);
      break;
    case kMoving:
      // Alpha needs 0.7 seconds to fall from 1 to 0.3, and the board's Update waits for that floor
      // before it exchanges the two rows.
      mAlpha = std::max(mAlpha - dt, 0.3f);
      mY += dt * mVelocity;
      // The sine runs from 0.3 of a turn to a full one as alpha falls, so the row drifts right
      // first and then back. The next line stops it from ending left of its target.
      mX += 0.1f * std::sin(2.0f * kPi * (1.3f - mAlpha));
      if (mTargetX > mX || mAlpha == 1.0f) mX = mTargetX;
      // The sign of the velocity tells which side the target is on, so each direction has its own
      // clamp and a long frame cannot overshoot.
      if (mVelocity > 0.0f) mY = std::min(mY, mTargetY);
      if (mVelocity < 0.0f) mY = std::max(mY, mTargetY);
      break;
    case kBlinkOut:
      mPulse += 6.0f * dt;
      if (mPulse > kBlinkEnd) {
        mPulse = kBlinkEnd;
        mState = kGone;
      }
      mAlpha = std::fabs(std::cos(mPulse));
      break;
    default:
      break;
  }
  return true;
}

CompeteBoard::CompeteBoard() = default;

CompeteBoard::~CompeteBoard() { Clear(); }

// Without a sprite manager the pictures stay null, and Draw leaves out each one that is missing.
void CompeteBoard::Create() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (!sprites) return;
  mMount = sprites->CreateAnimatedSpriteFromScript(kFile, "CompeteBoardMount");
  mIcons = sprites->CreateAnimatedSpriteFromScript(kFile, "EmulousIcons");
  mJointBorder = sprites->CreateSpriteFromScript(kFile, "JointBorder");
  mProgressBar = sprites->CreateSpriteFromScript(kFile, "Progress");
  mProgressMount = sprites->CreateSpriteFromScript(kFile, "ProgressMount");
  // Draw narrows the sprite's own source rectangle for every row, so the full one is remembered
  // here.
  if (mProgressBar) mBarRect = mProgressBar->mSrcRect;
}

void CompeteBoard::Clear() { mCompetitors.clear(); }

// Makes the five rows from mPos downwards, 51 apart: with mPos.y at 10 they lie at 10, 61, 112,
// 163 and 214. Phase, swap and cut are left alone; ToStart sets those and then calls this.
void CompeteBoard::Reset() {
  Clear();
  // Nothing here draws random numbers, so the generator is left as it is:
  // a profile load in the middle of play must not reseed it.
  struct Row {
    int32_t id;
    float speed;
  };
  constexpr Row kRows[] = {{11, 2.7f}, {10, 2.6f}, {12, 2.49f}, {14, 1.05f}, {13, 2.0f}};
  float y = mPos.y;
  for (const Row& row : kRows) {
    auto competitor = std::make_unique<Competitor>();
    competitor->mId = row.id;
    competitor->mSpeed = row.speed;
    competitor->mProgress = 30.0f;
    competitor->mX = mPos.x + 50.0f;
    competitor->mY = y;
    y += kRowHeight;
    mCompetitors.push_back(std::move(competitor));
  }
}

void CompeteBoard::Step() {
  // The bars start again at 30 when the cross-fade ends, so a step taken now would be lost.
  if (mSwitching) return;
  for (std::size_t i = 0; i < mCompetitors.size(); ++i) {
    Competitor& row = *mCompetitors[i];
    row.mProgress = std::min(row.mProgress + row.mSpeed, 100.0f);
    // A row already at 100 counts again on every step. With speeds 2.7 and 2.6 the first row is
    // full on step 26, and on step 27 both count, which makes three and starts the first cut.
    if (row.mProgress != 100.0f) continue;
    ++mFinishCount;
    if (mPhase == 0 && mFinishCount >= 3) {
      StartCut(3);
      mFinishCount = 0;
    } else if (mPhase == 1 && mFinishCount >= 2) {
      StartCut(2);
      mFinishCount = 0;
    }
  }
  if (++gCompeteStepCounter < 3) return;
  gCompeteStepCounter = 0;
  if (mPhase == 0 && mCompetitors.size() >= 5) {
    // Exchanges the two speeds with a small extra for the upper row, so the pair keeps overtaking
    // each other: 2.0 over 1.05 becomes 1.08 over 2.0.
    const float a = mCompetitors[3]->mSpeed;
    const float b = mCompetitors[4]->mSpeed;
    mCompetitors[3]->mSpeed = b + 0.03f;
    mCompetitors[4]->mSpeed = a;
  } else if (mPhase == 2 && mCompetitors.size() >= 2) {
    std::swap(mCompetitors[0]->mSpeed, mCompetitors[1]->mSpeed);
  }
}

// Marks the rows to go and sets the others' speeds from the levels still ahead: 70 is the way from
// 30 to 100. With 27 levels done, cut 3 gives s = 70 / 35 = 2, so id 11 gets 2 and id 10 gets 4,
// while id 12 keeps its speed. Load calls this again for a cut in hand, so it must bear being
// repeated.
void CompeteBoard::StartCut(int32_t kind) {
  const int32_t levels = LevelsCompleted();
  const std::size_t rows = mCompetitors.size();
  if (kind == 3) {
    // Near the end the rivals would need more than one step's speed: one
    // level's worth is the most a step divides into.
    const float s = 70.0f / static_cast<float>(std::max(62 - levels, 1));
    for (std::size_t i = 0; i < std::min<std::size_t>(rows, 3); ++i) {
      Competitor& row = *mCompetitors[i];
      row.mProgress = 30.0f;
      if (row.mId == 10) row.mSpeed = s + 2.0f;
      if (row.mId == 11) row.mSpeed = s;
    }
    for (std::size_t i = 3; i < std::min<std::size_t>(rows, 5); ++i) mCompetitors[i]->mState = kBlinkOut;
    mPendingCut = 3;
  } else if (kind == 2) {
    const float s = 70.0f / static_cast<float>(std::max(67 - levels, 1));
    if (rows > 0) mCompetitors[0]->mSpeed = s;
    if (rows > 1) mCompetitors[1]->mSpeed = s + 0.01f;
    if (rows > 2) mCompetitors[2]->mState = kBlinkOut;
    mPendingCut = 2;
  }
}

void CompeteBoard::RestartProgress() {
  for (auto& row : mCompetitors) row->mProgress = 30.0f;
}

bool CompeteBoard::Update(float dt) {
  if (!mVisible) return false;
  for (auto& row : mCompetitors) row->Update(dt);
  // Row 3 speaks for row 4 as well: both began to blink in the same StartCut call and are updated
  // with the same dt.
  if (mPendingCut == 3 && mCompetitors.size() > 3 && mCompetitors[3]->mState == kGone) {
    mCompetitors.resize(3);
    mPendingCut = -1;
    mSwitching = 1;
  } else if (mPendingCut == 2 && mCompetitors.size() > 2 && mCompetitors[2]->mState == kGone) {
    mCompetitors.resize(2);
    mPendingCut = -1;
    mSwitching = 1;
  }
  const int32_t rows = static_cast<int32_t>(mCompetitors.size());
  // A swap's rows may have gone with a cut.
  if (mSwapFirst >= rows || mSwapSecond >= rows) mSwapFirst = mSwapSecond = -1;
  // One swap runs at a time. The first pair found in which the lower row is strictly ahead is
  // taken, neighbours or not; equal rows stay where they are.
  if (mSwapFirst < 0 && mSwapSecond < 0) {
    for (int32_t i = 0; i < rows; ++i) {
      for (int32_t j = i + 1; j < rows; ++j) {
        Competitor& upper = *mCompetitors[static_cast<std::size_t>(i)];
        Competitor& lower = *mCompetitors[static_cast<std::size_t>(j)];
        if (!(lower.mProgress > upper.mProgress)) continue;
        mSwapFirst = i;
        mSwapSecond = j;
        upper.mState = kMoving;
        upper.mTargetX = lower.mX;
        upper.mTargetY = lower.mY;
        // Covers the distance in 0.6 seconds: 51 pixels at 85 a second. The row is thus in place
        // before its alpha reaches 0.3 and the exchange happens.
        upper.mVelocity = (upper.mTargetY - upper.mY) / 60.0f * 100.0f;
        lower.mState = kMoving;
        lower.mTargetX = upper.mX;
        lower.mTargetY = upper.mY;
        lower.mVelocity = (lower.mTargetY - lower.mY) / 60.0f * 100.0f;
        return true;
      }
    }
  } else if (mSwapFirst >= 0 && mSwapSecond >= 0) {
    Competitor& first = *mCompetitors[static_cast<std::size_t>(mSwapFirst)];
    if (first.mAlpha <= 0.3f && first.mState == kMoving) {
      // Both rows already stand in their new places; exchanging the pointers makes the index the
      // rank again. The swap indices stay, so from here on they name the new occupants.
      std::swap(mCompetitors[static_cast<std::size_t>(mSwapFirst)], mCompetitors[static_cast<std::size_t>(mSwapSecond)]);
      mCompetitors[static_cast<std::size_t>(mSwapFirst)]->mState = kFadeIn;
      mCompetitors[static_cast<std::size_t>(mSwapSecond)]->mState = kFadeIn;
    } else if (first.mAlpha >= 1.0f) {
      mCompetitors[static_cast<std::size_t>(mSwapSecond)]->mState = kIdle;
      mSwapFirst = mSwapSecond = -1;
    }
  }
  if (mSwitching) {
    mSwitchAlpha -= dt;
    // The fade lasts one second. Only now does the phase rise, so until then mPhase still names
    // the old backdrop although the rows are already gone.
    if (mSwitchAlpha < 0.0f) {
      ++mPhase;
      mSwitchAlpha = 0.0f;
      mSwitching = 0;
      RestartProgress();
    }
  } else {
    mSwitchAlpha = 1.0f;
  }
  return true;
}

// The ids do not follow the order of the frames. Holds lets only 10 to 14 in from a file, but a
// Competitor's default id of 15 would end in the report below.
uint16_t CompeteBoard::IconFrame(int32_t id) {
  switch (id) {
    case 10: return 0;
    case 11: return 2;
    case 12: return 1;
    case 13: return 4;
    case 14: return 3;
    default:
      Orvik::Verify(false, "Game.exe", "Source\\GUI\\CompeteBoard", "Unknown id! id - " + std::to_string(id), 635);
      return UINT16_MAX;  // drawn as the last frame
  }
}

void CompeteBoard::Draw() {
  if (!mVisible) return;
  if (const Profile* profile = Profile::Instance(); profile && profile->mPendingClip == kLastClip) return;
  if (mMount) {
    mMount->SetColour(1.0f, 1.0f, 1.0f, mSwitchAlpha);
    mMount->DrawFrame(static_cast<uint16_t>(std::max(mPhase, 0)), Orvik::ToPixel(mPos.x), Orvik::ToPixel(mPos.y));
    if (mSwitching) {
      mMount->SetColour(1.0f, 1.0f, 1.0f, 1.0f - mSwitchAlpha);
      mMount->DrawFrame(static_cast<uint16_t>(std::max(mPhase + 1, 0)), Orvik::ToPixel(mPos.x),
                        Orvik::ToPixel(mPos.y));
    }
  }
  const std::size_t rows = mCompetitors.size();
  for (std::size_t i = 0; i < rows; ++i) {
    const Competitor& row = *mCompetitors[i];
    // During a swap every border takes the alpha of the row at mSwapFirst, so they fade together;
    // otherwise each follows its own row.
    const std::size_t k = mSwapFirst >= 0 && static_cast<std::size_t>(mSwapFirst) < rows
                              ? static_cast<std::size_t>(mSwapFirst)
                              : i;
    if (mProgressMount) {
      SetAlpha(mProgressMount, row.mAlpha);
      mProgressMount->Draw(Orvik::ToPixel(row.mX + 13.0f), Orvik::ToPixel(row.mY + 21.0f));
    }
    if (mProgressBar) {
      // The slice is cut from the right end of the bar: a progress of 30 shows 145 * 30 / 100 =
      // 43.5 pixels.
      mProgressBar->SetSrcRect(Orvik::Rect(mBarRect.right - kBarWidth * row.mProgress / 100.0f, mBarRect.top,
                                           mBarRect.right, mBarRect.bottom));
      SetAlpha(mProgressBar, row.mAlpha);
      mProgressBar->Draw(Orvik::ToPixel(row.mX + 32.0f), Orvik::ToPixel(row.mY + 28.0f));
    }
    if (mJointBorder && i + 1 < rows) {
      SetAlpha(mJointBorder, mCompetitors[k]->mAlpha);
      mJointBorder->Draw(Orvik::ToPixel(mPos.x + 86.0f), Orvik::ToPixel(mPos.y + 43.0f + 50.0f * static_cast<float>(i)));
    }
    if (mIcons) {
      SetAlpha(mIcons, row.mAlpha);
      mIcons->DrawFrame(IconFrame(row.mId), Orvik::ToPixel(row.mX + 22.0f), Orvik::ToPixel(row.mY + 8.0f));
    }
  }
}

// Reads into rows that already exist, so Load has to make the fresh five first. A refused count
// returns 0 before the later fields are touched, and Holds accepts 0 rows in no phase.
template <class Stream>
uint32_t CompeteBoard::ReadWrite(Stream& s) {
  s.Io(mVisible);
  s.Io(mPhase);
  auto rows = static_cast<uint32_t>(mCompetitors.size());
  s.Io(rows);
  // A file may hold fewer rows than the board has, never more.
  if (!s.Check(rows <= mCompetitors.size()) || !CountFits(s, rows, kRecordBytes)) return 0;
  for (uint32_t i = 0; i < rows; ++i) mCompetitors[i]->ReadWrite(s);
  s.Io(mPos.x);
  s.Io(mPos.y);
  s.Io(mSwitching);
  s.Io(mSwitchAlpha);
  s.Io(mSwapFirst);
  s.Io(mSwapSecond);
  s.Io(mFinishCount);
  s.Io(mPendingCut);
  return rows;
}

void CompeteBoard::Save(Orvik::BinaryWriter* file) {
  if (file) ReadWrite(*file);
}

// The rules mirror Update: rows are dropped before the phase rises, so three rows in phase 0 are
// right only while switching. A pending cut and the cross-fade exclude each other, since Update
// ends the one as it begins the other.
bool CompeteBoard::Holds(uint32_t rows) const {
  if (mVisible > 1 || mSwitching > 1) return false;
  // Rows while the backdrop cross-fades into the next phase may be fewer.
  switch (mPhase) {
    case 0:
      if (!(rows == 5 || (rows == 3 && mSwitching))) return false;
      if (mPendingCut != -1 && mPendingCut != 3) return false;
      break;
    case 1:
      if (!(rows == 3 || (rows == 2 && mSwitching))) return false;
      if (mPendingCut != -1 && mPendingCut != 2) return false;
      break;
    case 2:
      if (rows != 2 || mPendingCut != -1) return false;
      break;
    default:
      return false;
  }
  if (mPendingCut != -1 && mSwitching) return false;
  for (std::size_t i = 0; i < rows; ++i) {
    const Competitor& row = *mCompetitors[i];
    if (row.mId < 10 || row.mId > 14 || row.mState < kIdle || row.mState > kGone) return false;
    // Not-a-number fails every comparison and would slip through the range checks below, so it is
    // refused here.
    for (float value : {row.mSpeed, row.mProgress, row.mX, row.mY, row.mAlpha, row.mVelocity, row.mTargetX,
                        row.mTargetY, row.mPulse})
      if (!Finite(value)) return false;
    if (row.mProgress < 0.0f || row.mProgress > 100.0f || row.mAlpha < 0.0f || row.mAlpha > 1.0f) return false;
  }
  if (!Finite(mPos.x) || !Finite(mPos.y) || !Finite(mSwitchAlpha)) return false;
  if (mSwitchAlpha < 0.0f || mSwitchAlpha > 1.0f) return false;
  const int32_t count = static_cast<int32_t>(rows);
  if (mSwapFirst < -1 || mSwapFirst >= count || mSwapSecond < -1 || mSwapSecond >= count) return false;
  return mFinishCount >= 0;
}

// The place has to be set before Reset, which lays out the rows from it.
void CompeteBoard::ToStart() {
  mVisible = 0;
  mPhase = 0;
  mSwitching = 0;
  mSwitchAlpha = 1.0f;
  mSwapFirst = mSwapSecond = mPendingCut = -1;
  mFinishCount = 0;
  mPos = Orvik::Vector2(10.0f, 10.0f);
  Reset();
}

// False means the record was refused and the board is back at its start; no file at all also gives
// a fresh board but returns true.
bool CompeteBoard::Load(Orvik::BinaryReader* file) {
  ToStart();
  if (!file) return true;
  const uint32_t rows = ReadWrite(*file);
  for (uint32_t i = 0; i < rows; ++i) {
    // A row takes up its motion afresh; an idle one has none (its next
    // update would clear it), so a fresh board reads back as it was.
    Competitor& row = *mCompetitors[i];
    row.mVelocity = row.mState == kIdle ? 0.0f : (row.mTargetY - row.mY) / 60.0f * 100.0f;
  }
  if (file->Failed() || !file->Check(Holds(rows))) {
    ToStart();
    return false;
  }
  // Only the rows of the file: fresh ones past them would race on.
  mCompetitors.resize(rows);
  // Blinking and speeds are set up again from the current count of completed levels, so that count
  // has to be loaded before this. With -1 it does nothing.
  StartCut(mPendingCut);
  return true;
}

// The rows are moved, not copied, so the other board needs a Reset before it is used again.
void CompeteBoard::TakeState(CompeteBoard& other) {
  mVisible = other.mVisible;
  mPhase = other.mPhase;
  mCompetitors = std::move(other.mCompetitors);
  mPos = other.mPos;
  mSwitching = other.mSwitching;
  mSwitchAlpha = other.mSwitchAlpha;
  mSwapFirst = other.mSwapFirst;
  mSwapSecond = other.mSwapSecond;
  mFinishCount = other.mFinishCount;
  mPendingCut = other.mPendingCut;
}
