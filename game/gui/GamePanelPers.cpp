/*
 * Turns a queue of buyer kinds and a cursor on it into four portraits, all drawn with one shared
 * sprite. AddBuyer fills the queue, and LayOut derives the portraits from the cursor. Once a
 * caller sets mMoving, Update slides each portrait one slot forward, fades the front one out and
 * the hidden one in, then calls Advance to step the cursor. Hint boxes and slide both work from
 * the same slots, so a changed slot table moves both.
 */
#include "game/gui/GamePanelPers.h"

#include <algorithm>

#include "engine/app/InputManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "game/pers/PersRunBuyer.h"
#include "game/util/HintManager.h"

// Where the front portrait leaves to, the next three buyers, and the fourth
// waiting unseen: along the top edge left of the money and the clock, above
// the top floor's roofs and clear of the goal table.
const GamePanelPers::Slot GamePanelPers::kSlotTable[kSlots] = {
    {584, -10, 1.5f, 1.5f}, {584, 22, 1.0f, 1.0f}, {542, 22, 0.8f, 0.8f}, {508, 22, 0.7f, 0.7f}, {480, 22, 0.5f, 0.5f},
};


// The sprite goes back through its manager, and only while that manager still exists.
GamePanelPers::~GamePanelPers() {
  if (Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance(); sprites && mSprite)
    sprites->DeleteSprite(mSprite);
}

void GamePanelPers::Load() {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  if (sprites && !mSprite) mSprite = sprites->CreateAnimatedSpriteFromScript("panel.gui", "PersPanelAnimSprite");
}

// Puts cursor, slide and fade at their starting values; the queued kinds stay as they are.
void GamePanelPers::Reset() {
  mMoving = false;
  mMoveTime = 0.0f;
  mCursor = 0;
  mFade = 1.0f;
  mSlots.assign(std::begin(kSlotTable), std::end(kSlotTable));
  mPointedSlot = 0;
}

void GamePanelPers::Clear() {
  mKinds.clear();
  // With the queue emptied, a later queue that is too short may be reported again.
  mShortReported = false;
}

void GamePanelPers::AddBuyer(uint8_t kind) {
  // Kinds are kept counted from the first buyer kind, so they serve directly as frame and hint
  // numbers; GetNextKind adds the offset back.
  mKinds.push_back(static_cast<uint8_t>(kind - PersRunBuyer::kFirstKind));
  // Only the fourth kind triggers the layout. Later ones just lengthen the queue and come into
  // view as the cursor moves.
  if (mKinds.size() != kPortraits) return;
  mPortraits.clear();
  for (int i = 0; i < kPortraits; ++i) {
    const Slot& slot = kSlotTable[i + 1];
    mPortraits.push_back({mKinds[static_cast<std::size_t>(i)], slot.x, slot.y, slot.scaleX, slot.scaleY});
  }
}

bool GamePanelPers::GetNextKind(uint8_t& kind) const {
  if (mKinds.empty() || mCursor < 0 || static_cast<std::size_t>(mCursor) >= mKinds.size()) return false;
  kind = static_cast<uint8_t>(mKinds[static_cast<std::size_t>(mCursor)] + PersRunBuyer::kFirstKind);
  return true;
}

void GamePanelPers::LayOut() {
  const std::size_t n = mKinds.size();
  if (n == 0) return;
  mPortraits.resize(kPortraits);
  for (int i = 0; i < kPortraits; ++i) {
    const Slot& slot = kSlotTable[i + 1];
    // The remainder wraps the view round the end of the queue: with 5 kinds and the cursor at 3,
    // the portraits show kinds 3, 4, 0 and 1.
    mPortraits[static_cast<std::size_t>(i)] = {mKinds[(static_cast<std::size_t>(mCursor) + i) % n], slot.x, slot.y,
                                               slot.scaleX, slot.scaleY};
  }
}

bool GamePanelPers::Update(float dt, HintManager* hints) {
  if (mKinds.size() < kPortraits) {
    // A level short of kinds shows nothing; the report comes once. No kinds
    // at all is no level yet.
    if (!mShortReported && !mKinds.empty())
      Orvik::Verify(false, "Game.exe", "Source\\GUI\\GamePanelPers", "queue's size is less than 4!.", 0);
    mShortReported = !mKinds.empty();
    return true;
  }
  if (mSlots.size() != kSlots) mSlots.assign(std::begin(kSlotTable), std::end(kSlotTable));
  if (const Orvik::InputManager* input = Orvik::InputManager::Instance()) {
    Orvik::Vector2 point(input->mMouseX, input->mMouseY);
    // Slots are in virtual screen units, so the mouse position must be converted before it is
    // compared with them.
    if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
    // Slot 0 is only where the front portrait leaves to and slot 4 holds the unseen one, so
    // neither answers the pointer.
    for (int k = 1; k <= 3; ++k) {
      const Slot& slot = mSlots[static_cast<std::size_t>(k)];
      if (point.x < slot.x - kPointBox || point.x > slot.x + kPointBox || point.y < slot.y - kPointBox ||
          point.y > slot.y + kPointBox)
        continue;
      // On a change of portrait the old hint is dropped first. mPointedSlot keeps its value when
      // the pointer leaves, so coming back to the same portrait hides nothing.
      if (k != mPointedSlot) {
        Orvik::LogManager::LogAlways("!!! GamePanelPers::Update(Real eltime)");
        if (hints) hints->HideCurrent();
      }
      const uint32_t kind = mPortraits[static_cast<std::size_t>(k - 1)].kind;
      // A kind with no entry in the hint table shows no hint.
      if (hints && kind < hints->mCharacterHints.size())
        hints->Show(hints->mCharacterHints[kind], HintManager::kHoverPriority,
                    Orvik::Vector2(slot.x + 15.0f, slot.y + 15.0f));
      mPointedSlot = k;
    }
  }
  if (!mMoving) return true;
  mMoveTime += dt;
  // At 2 per second the fade reaches 0 after 0.5 s, together with the end of the slide.
  mFade = std::max(0.0f, mFade - 2.0f * dt);
  if (mMoveTime > kSlideTime) {
    Advance();
    mMoveTime = 0.0f;
    mMoving = false;
    mFade = 1.0f;
    return true;
  }
  // The factor 2 is 1 / kSlideTime and must change with it. After 0.25 s, s is 0.5, so portrait 1
  // is halfway from slot 2 to slot 1: x 563, scale 0.9.
  const float s = 2.0f * mMoveTime;
  for (std::size_t i = 0; i < mPortraits.size() && i + 1 < mSlots.size(); ++i) {
    const Slot& to = mSlots[i];
    const Slot& from = mSlots[i + 1];
    Portrait& p = mPortraits[i];
    p.x = to.x * s + from.x * (1.0f - s);
    p.y = to.y * s + from.y * (1.0f - s);
    p.scaleX = to.scaleX * s + from.scaleX * (1.0f - s);
    p.scaleY = to.scaleY * s + from.scaleY * (1.0f - s);
  }
  return true;
}

// After the step, each kind rests in the slot its portrait was sliding to, so the new layout
// causes no visible jump.
void GamePanelPers::Advance() {
  if (mKinds.empty()) return;
  ++mCursor;
  if (static_cast<std::size_t>(mCursor) >= mKinds.size()) mCursor = 0;
  LayOut();
}

void GamePanelPers::DrawPortrait(const Portrait& portrait) {
  const std::size_t frames = mSprite->mFrames.size();
  if (frames == 0) return;
  // The kind is the frame number; one past the sprite's frames is drawn with the last frame.
  const auto frame = static_cast<uint16_t>(std::min<std::size_t>(portrait.kind & 0xFFFFu, frames - 1));
  mSprite->SetSrcRect(mSprite->GetFrameRect(frame));
  mSprite->DrawTransformed(portrait.x, portrait.y, portrait.scaleX, portrait.scaleY, 0.0f, 0.0f, 0.0f);
}

void GamePanelPers::Draw() {
  if (!mSprite || mPortraits.size() < kPortraits) return;
  DrawPortrait(mPortraits[1]);
  DrawPortrait(mPortraits[2]);
  // The sprite's own colour is put back at the end; otherwise the next frame's middle portraits
  // would be drawn with the fourth one's alpha.
  const Orvik::Colour kept = mSprite->mColour;
  mSprite->SetColour(mFade, mFade, mFade, mFade);
  DrawPortrait(mPortraits[0]);
  mSprite->SetColour(kept.r, kept.g, kept.b, 1.0f - mFade);
  DrawPortrait(mPortraits[3]);
  mSprite->SetColour(kept);
}
