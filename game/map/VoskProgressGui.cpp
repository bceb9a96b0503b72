/*
 * Tracks the rival's gathered money against a target and shows both as a bar and as text. SetMoney
 * and SetMaxMoney write the fields and the widgets together, and the fields keep working without a
 * container. The target has to be set before the money, since the money is capped by it.
 */
#include "game/map/VoskProgressGui.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/gui/GuiContainer.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiManager.h"
#include "engine/gui/GuiText.h"
#include "engine/script/TextConversion.h"

namespace {

constexpr const char* kMaxText = "VOSK_MAX_MONEY_TEXT";
constexpr const char* kBar = "VOSK_PROGRESS";
constexpr const char* kMoneyText = "VOSK_CURRENT_MONEY_TEXT";

// Leading blanks, a sign, then digits up to the first other character.
uint32_t LeadingNumber(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint64_t value = 0;
  // The cap at each digit holds value at 4294967295 or below, so the next multiplication by ten
  // stays well inside 64 bits.
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i)
    value = std::min<uint64_t>(value * 10 + static_cast<uint64_t>(text[i] - '0'), UINT32_MAX);
  // A negative number counts as zero: "-5" gives 0.
  return negative ? 0u : static_cast<uint32_t>(value);
}

// The order of these calls is the record's layout for both directions, so moving one changes the
// file format.
template <class Stream>
void ReadWrite(Stream& s, VoskProgressGui& board) {
  s.Io(board.mVisible);
  s.Io(board.mMaxMoney);
  s.Io(board.mMoney);
  s.Io(board.mReserved);
  s.Io(board.mSteps);
}

}  // namespace

void VoskProgressGui::Create() {
  if (Orvik::GuiManager* gui = Orvik::GuiManager::Instance())
    mContainer = gui->CreateContainer("CompeteBoard.lua", "VoskProgressGui", nullptr);
}

void VoskProgressGui::Reset() {
  mMaxMoney = 0;
  // Reads mCaption, which the setters leave alone; they write mText. So the layout's target can be
  // read again after a file has replaced mMaxMoney.
  if (mContainer)
    if (auto* text = dynamic_cast<Orvik::GuiText*>(mContainer->GetByName(kMaxText)))
      mMaxMoney = LeadingNumber(text->mText.mCaption);
  SetMoney(0);
  mSteps = 0;
}

// Moves just the left edge. With 37 of 148 gathered, 153 * 37 / 148 = 38.25 pixels remain, ending
// at full.right.
Orvik::Rect VoskProgressGui::BarRect(const Orvik::Rect& full, uint32_t money, uint32_t target) {
  // With no target there is nothing to fill.
  const float shown = target == 0 ? 0.0f : kBarWidth * static_cast<float>(money) / static_cast<float>(target);
  return Orvik::Rect(full.right - shown, full.top, full.right, full.bottom);
}

void VoskProgressGui::SetMoney(uint32_t money) {
  mMoney = std::min(money, mMaxMoney);
  if (!mContainer) return;
  // Cuts from the layout's own rectangle, not the current one, so repeated calls don't shrink the
  // bar further.
  if (auto* bar = dynamic_cast<Orvik::GuiImage*>(mContainer->GetByName(kBar)))
    bar->SetSrcRect(BarRect(bar->mLayoutSrcRect, mMoney, mMaxMoney));
  if (auto* text = dynamic_cast<Orvik::GuiText*>(mContainer->GetByName(kMoneyText)))
    text->mText.mText = Orvik::AnsiToUtf16(std::to_string(mMoney) + " / " + std::to_string(mMaxMoney));
}

void VoskProgressGui::SetMaxMoney(uint32_t money) {
  mMaxMoney = money;
  if (!mContainer) return;
  if (auto* text = dynamic_cast<Orvik::GuiText*>(mContainer->GetByName(kMaxText)))
    text->mText.mText = Orvik::AnsiToUtf16(std::to_string(money));
}

// The steps add up: 148, then 148 + 296 = 444, then 888, until SetMoney stops at the target. The
// sum is made in 64 bits so that it can't wrap.
void VoskProgressGui::Step() {
  ++mSteps;
  const uint64_t money = uint64_t{mMoney} + uint64_t{kStepMoney} * mSteps;
  SetMoney(static_cast<uint32_t>(std::min<uint64_t>(money, UINT32_MAX)));
}

void VoskProgressGui::Draw() {
  if (mVisible && mContainer) mContainer->Draw();
}

void VoskProgressGui::Save(Orvik::BinaryWriter* file) {
  if (file) ReadWrite(*file, *this);
}

bool VoskProgressGui::Load(Orvik::BinaryReader* file) {
  mReserved = 1.0f;
  mVisible = 0;
  Reset();
  bool holds = true;
  if (file) {
    ReadWrite(*file, *this);
    // A record with more money than its target fails the reader, and the board starts over.
    holds = file->Check(mVisible <= 1 && mMoney <= mMaxMoney);
    if (!holds) {
      mVisible = 0;
      mReserved = 1.0f;
      Reset();
    }
  }
  // Reading filled just the fields; these two calls bring the texts and the bar in line with them.
  SetMaxMoney(mMaxMoney);
  SetMoney(mMoney);
  return holds && (!file || file->Ok());
}

void VoskProgressGui::TakeState(const VoskProgressGui& other) {
  mVisible = other.mVisible;
  mReserved = other.mReserved;
  mSteps = other.mSteps;
  SetMaxMoney(other.mMaxMoney);
  SetMoney(other.mMoney);
}
