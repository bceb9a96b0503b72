/*
 * Runs a tabbed, scrolling list of achievement rows inside a dialog window. Load creates the
 * sprites, texts and window, then one row for each script entry whose achievement exists.
 * SetEnabled shows the window and calls SetBookMark, which swaps the scroll values and refills the
 * filtered list of the chosen tab. Update handles closing, the OK button, the wheel and the tabs,
 * and Draw places the visible rows from the same slider value. The current tab and the slider are
 * the state they share, so a missing slider also means that tabs cannot be changed.
 */
#include "game/gui/AchievementSystemGui.h"

#include <cmath>

#include "engine/app/InputManager.h"
#include "engine/gui/GuiElement.h"
#include "engine/gui/GuiSlider.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/Text.h"
#include "engine/log/LogManager.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/script/TextConversion.h"
#include "game/gui/GuiWindow.h"
#include "game/main/Main.h"
#include "game/scene/ScriptMoview.h"
#include "game/records/Achievement.h"
#include "game/records/AchievementSystem.h"
#include "game/records/GameInfo.h"
#include "game/profile/Profile.h"

namespace {
// These three tables are indexed by tab number: 0 all, 1 completed, 2 not completed. Their order
// has to match the filter in SetBookMark.
constexpr const char* kMarks[3] = {"FullPreviewMark", "EnabledPreviewMark", "DisabledPreviewMark"};
constexpr const char* kLabels[3] = {"FullPreviewFont", "EnabledPreviewFont", "DisabledPreviewFont"};
constexpr const char* kAreas[3] = {"FullPreviewArea", "EnabledPreviewArea", "DisabledPreviewArea"};

Orvik::Sprite* SpriteOf(const char* table) {
  Orvik::SpriteManager* sprites = Orvik::SpriteManager::Instance();
  return sprites ? sprites->CreateSpriteFromScript(AchievementSystemGui::kFile, table) : nullptr;
}

bool Inside(const Orvik::Rect& area, const Orvik::Vector2& point) {
  // The edges count as inside, so a point on an edge shared by two tabs goes to the lower-numbered
  // one, which Update tests first.
  return area.left <= point.x && point.x <= area.right && area.top <= point.y && point.y <= area.bottom;
}

void ReadArea(Orvik::LuaScript& script, const char* name, Orvik::Rect& area) {
  // Read into a local first, so that a failed read leaves the caller's area as it was.
  Orvik::Rect read;
  if (script.GetGlobal(name).GetFloat4(read.left, read.top, read.right, read.bottom)) area = read;
}
}  // namespace

AchievementSystemGui::AchievementSystemGui() : GameDialog("AchievementGui", kFile) {
  // Sized here rather than in Load, so the lists can be indexed by tab even before anything is
  // loaded.
  mTabAreas.resize(3);
  mTabScroll.resize(3, 0.0f);
  mItems.resize(3);
}

AchievementSystemGui::~AchievementSystemGui() {
  // Only list 0 is deleted: the other two hold the same pointers, and going through them as well
  // would delete rows twice.
  if (!mItems.empty())
    for (AchievementItem* item : mItems[0]) delete item;
  for (BookMark& mark : mBookMarks) delete mark.mLabel;
  delete mHeaderFont;
  delete mDescriptionFont;
  delete mProgressFont;
  delete mPrizeFont;
}

void AchievementSystemGui::Load() {
  // An existing window means the screen is loaded. Going on would append every row a second time
  // and lose the text objects already created.
  if (mWindow) return;
  mProgressSprite = SpriteOf("ProgressSprite");
  mBackProgressSprite = SpriteOf("BackProgressSprite");
  mEnabledMount = SpriteOf("EnabledItemMount");
  mDisabledMount = SpriteOf("DisabledItemMount");
  mDisabledQuad = SpriteOf("DisabledItemQuad");
  mBookMarks.resize(3);
  for (int tab = 0; tab < 3; ++tab) {
    mBookMarks[tab].mMark = SpriteOf(kMarks[tab]);
    mBookMarks[tab].mLabel = new Orvik::Text(kFile, kLabels[tab]);
  }
  GameDialog::Load();
  if (mWindow) {
    mSlider = dynamic_cast<Orvik::GuiSlider*>(mWindow->GetByName(kSlider));
    mValueText = dynamic_cast<Orvik::GuiText*>(mWindow->GetByName(kValueText));
  }
  mHeaderFont = new Orvik::Text(kFile, "ItemHeaderFont");
  mDescriptionFont = new Orvik::Text(kFile, "ItemDescriptionFont");
  mProgressFont = new Orvik::Text(kFile, "ItemProgressFont");
  mPrizeFont = new Orvik::Text(kFile, "ItemPrizeFont");

  mItems.resize(3);
  Orvik::ScriptFileCache::Read(kFile, true, [&](Orvik::LuaScript& script) {
    AchievementSystem* achievements = AchievementSystem::Instance();
    // Has to come after the sprites are fetched above, because the pointers are copied into each
    // row as they are now.
    const AchievementItem::Shared shared{mEnabledMount, mDisabledMount, mDisabledQuad, mProgressSprite,
                                         mBackProgressSprite};
    const Orvik::LuaObject data = script.GetGlobal(gAchievementsTable);
    if (data.IsTable()) {
      data.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
        const Orvik::LuaObject id = entry.GetField("Id");
        Achievement* record = id.IsNumber() && achievements
                                  ? achievements->GetAchievement(static_cast<uint32_t>(id.ToNumber()))
                                  : nullptr;
        // A row needs its achievement: one that names none is left out.
        if (!record) {
          Orvik::LogManager::LogAlways("AchievementItem::GetDataSource() mData == NULL ");
          return;
        }
        auto* item = new AchievementItem();
        item->Load(entry, shared);
        item->mData = record;
        mItems[0].push_back(item);
      });
    }
    ReadArea(script, "ViewClipArea", mViewClipArea);
    for (int tab = 0; tab < 3; ++tab) ReadArea(script, kAreas[tab], mTabAreas[tab]);
  });
}

void AchievementSystemGui::PlayEnding() {
  if (ScriptMoview* player = ScriptMoview::Instance()) {
    player->mPendingLevel = -1;
    player->Play(kEndingClip);
  }
  if (Profile* profile = Profile::Instance()) profile->SetCurrentClip(kEndingSeen);
  if (AchievementSystem* achievements = AchievementSystem::Instance()) achievements->AddProgress(kEndingAchievement, 1);
  ShowDialog(GMT_NONE);
  if (Main* main = Main::Instance()) main->SetCurrent(kSceneScreen);
}

Orvik::GuiSlider* AchievementSystemGui::Slider() const { return mSlider; }

void AchievementSystemGui::SetEnabled(bool en) {
  Blank::SetEnabled(en);
  if (!mWindow) return;
  mWindow->SetDisabled(!en);
  if (!en) {
    mShown = 0;
    mWindow->mVisible = 0;
    return;
  }
  mWindow->mVisible = 1;
  mChoice = -1;
  mWindow->Show();
  // Choosing the current tab again refills its filtered list, so achievements completed since the
  // last showing move to the right tab. The scroll is saved and read back under the same index.
  SetBookMark(mCurrentTab);
  mShown = 1;
}

void AchievementSystemGui::SetBookMark(int32_t tab) {
  Orvik::GuiSlider* slider = Slider();
  if (!slider || tab < 0 || tab > 2) return;
  // The old tab's scroll must be stored before mCurrentTab changes, or it would be saved under the
  // new tab.
  mTabScroll[static_cast<std::size_t>(mCurrentTab)] = slider->mValue;
  mCurrentTab = tab;
  Orvik::SafeVector<AchievementItem*>& list = mItems[static_cast<std::size_t>(tab)];
  // The count before the list is rebuilt below.
  slider->SetValue(list.size() > 3 ? mTabScroll[static_cast<std::size_t>(tab)] : 0.0f);
  // List 0 is the source of the other two and owns the rows, so it must not be cleared.
  if (tab == 0) return;
  list.clear();
  for (AchievementItem* item : mItems[0]) {
    const Achievement* record = item->GetDataSource();
    // Tab 1 takes the completed rows and tab 2 the others, both in the order of list 0.
    if (record && record->IsCompleted() == (tab == 1)) list.push_back(item);
  }
}

float AchievementSystemGui::Span(std::size_t rows) {
  // Four rows give 4 x 128 - 414 = 98 units to scroll. Three rows take 384 and fit, yet the
  // absolute value would still give 30, which is why callers scroll only above three rows.
  return std::fabs(kRowHeight * static_cast<float>(rows) - kViewHeight);
}

std::size_t AchievementSystemGui::FirstRow(std::size_t rows, float slider) {
  if (rows <= 3) return 0;
  const float scrolled = slider * Span(rows);
  // Rounds down, so a row that is partly scrolled off still counts as the first. Ten rows have a
  // span of 866; a slider at 0.5 scrolls 433, and 433 / 128 gives row 3.
  return static_cast<std::size_t>(std::fabs(scrolled) / kRowHeight);
}

uint32_t AchievementSystemGui::PrizeSum() const {
  uint32_t sum = 0;
  // Walks the full list, so the total is the same on every tab.
  for (const AchievementItem* item : mItems[0]) {
    const Achievement* record = item->GetDataSource();
    if (record && record->IsCompleted()) sum += static_cast<uint32_t>(record->Prize);
  }
  return sum;
}

bool AchievementSystemGui::Update(Real eltime) {
  if (!mWindow) return true;
  mWindow->UpdateWindow(eltime);
  // Reached in a later call than the one that handled the OK button: that one only hides the
  // window, and the dialog is dismissed here once the window reports itself closed.
  if (mWindow->IsClosed()) {
    mWindow->SetDisabled(true);
    mShown = 0;
    ShowDialog(GMT_NONE);
    return true;
  }
  mShown = 1;
  if (mWindow->mState == GuiWindow::kShowing && ClickedName() == kOkButton) {
    PlayClick();
    mWindow->Hide();
    // The ending, once, when the last level has been won.
    const GameInfo* info = GameInfo::Instance();
    Profile* profile = Profile::Instance();
    // The size is checked before the level is read: index 66 needs at least 67 entries. A pass
    // value of 0 or more counts as won.
    const bool lastWon = info && info->mLevelPass.size() > kLastLevelIndex && info->GetLevelPass(kLastLevelIndex) >= 0;
    if (lastWon && profile && profile->mPendingClip < kEndingSeen) {
      PlayEnding();
      // The one path that returns false, taken after PlayEnding has already dismissed the dialog
      // and switched the screen.
      return false;
    }
  }
  Orvik::GuiSlider* slider = Slider();
  if (!slider) return true;
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  const Orvik::Vector2 mouse = Orvik::GuiMousePosition();
  // The wheel scrolls only with the mouse over the list. A positive turn lowers the slider value,
  // towards the top of the list; a wheel value of 100 moves it by 0.1.
  if (input && input->mWheel != 0.0f && Inside(mViewClipArea, mouse))
    slider->SetValue(slider->mValue - input->mWheel / 1000.0f);
  if (mWindow->TakesClicks() && Orvik::GuiLeftButtonDown()) {
    for (int tab = 0; tab < 3; ++tab) {
      if (!Inside(mTabAreas[static_cast<std::size_t>(tab)], mouse)) continue;
      SetBookMark(tab);
      break;
    }
  }
  return true;
}

void AchievementSystemGui::Draw() {
  if (!mShown || !mWindow) return;
  if (Orvik::GuiText* value = mValueText) {
    const uint32_t sum = PrizeSum();
    // The text is rebuilt when the total changes, and also when it is empty, even if the total is
    // the same.
    if (sum != mShownSum || value->mText.mText.empty()) {
      mShownSum = sum;
      value->mText.mText = Orvik::AnsiToUtf16(std::to_string(sum));
    }
  }
  mWindow->Draw();
  const Orvik::Vector2 p = mWindow->GetPos();
  const float alpha = mWindow->mAlpha;
  // With no bookmarks loaded an empty one stands in, and its null mark skips the drawing below.
  const BookMark& current = mBookMarks.size() > 2 ? mBookMarks[static_cast<std::size_t>(mCurrentTab)] : BookMark{};
  if (current.mMark) {
    Orvik::Colour colour = current.mMark->mColour;
    colour.a = alpha;
    current.mMark->SetColour(colour);
    current.mMark->Draw(static_cast<int>(p.x + 30.0f), static_cast<int>(p.y + 74.0f));
  }
  for (std::size_t tab = 0; tab < mBookMarks.size(); ++tab) {
    Orvik::Text* label = mBookMarks[tab].mLabel;
    if (!label) continue;
    const Orvik::Rect area = label->mTextArea;
    const Orvik::Colour colour = label->mColour;
    const bool selected = static_cast<int32_t>(tab) == mCurrentTab;
    // The selected label sits 2 units higher and follows the window's alpha, while the others stay
    // at half alpha or less. Area and colour are restored after the draw so that the window's
    // offset does not pile up.
    const float raise = selected ? 2.0f : 0.0f;
    label->mTextArea = Orvik::Rect(area.left + p.x, area.top + p.y - raise, area.right + p.x, area.bottom + p.y - raise);
    label->mColour.a = selected ? alpha : std::min(alpha, 0.5f);
    label->Draw();
    label->mTextArea = area;
    label->mColour = colour;
  }
  const Orvik::SafeVector<AchievementItem*>& list = mItems[static_cast<std::size_t>(mCurrentTab)];
  const std::size_t rows = list.size();
  const Orvik::GuiSlider* slider = Slider();
  const float value = slider ? slider->mValue : 0.0f;
  const float top = p.y + 125.0f;
  // At a slider value of 1 four rows move up by 98, so the last one ends at 512 - 98 = 414,
  // exactly the view height.
  const float scrollTop = rows > 3 ? top - value * Span(rows) : top;
  const std::size_t first = FirstRow(rows, value);
  // A view of 414 units that begins almost a whole row into its first row reaches about 542 units
  // down the list, which touches five rows. The second test ends the loop at the end of a short
  // list.
  for (std::size_t i = first; i < first + kRowsDrawn && i < rows; ++i) {
    AchievementItem* item = list[i];
    // Set anew for each draw, because the same row object stands at different places in the full
    // and the filtered lists.
    item->mPosition = Orvik::Vector2(p.x + 65.0f, scrollTop + kRowHeight * static_cast<float>(i));
    item->Draw(alpha, mDescriptionFont, mProgressFont, mViewClipArea, mPrizeFont, mHeaderFont);
  }
}
