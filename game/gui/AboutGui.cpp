/*
 * Builds a page of items from a script table and shows it scrolled inside the dialog's window.
 * Load fills mItems in the order the table is walked, which is also the order they are drawn in.
 * Update moves the items on, and Draw shifts each one by PageOffset for a single draw, so an
 * item's own position stays relative to the page.
 */
#include "game/gui/AboutGui.h"

#include "engine/gui/GuiSlider.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/ScriptFileCache.h"
#include "engine/util/NumberFit.h"
#include "game/gui/AnimatedSpriteItem.h"
#include "game/gui/GuiWindow.h"
#include "game/gui/SpriteItem.h"
#include "game/gui/TextItem.h"

namespace {
void ReadArea(const Orvik::LuaObject& table, Orvik::Rect& out) {
  float v[4];
  // A missing or unreadable area leaves the default in place.
  if (table.IsTable() && table.GetFloats(v, 4)) out = Orvik::Rect(v[0], v[1], v[2], v[3]);
}
}  // namespace

void AboutGui::Load() {
  GameDialog::Load();
  Orvik::ScriptFileCache::Read(mFile, true, [&](Orvik::LuaScript& script) {
    const Orvik::LuaObject page = script.GetGlobal("AboutViewData");
    if (page.IsTable()) {
      page.ForEachTable([&](const Orvik::LuaObject&, const Orvik::LuaObject& entry) {
        const std::string type = entry.GetString("Type");
        std::unique_ptr<ViewItem> item;
        if (type == "Sprite") item = std::make_unique<SpriteItem>();
        if (type == "AnimatedSprite") item = std::make_unique<AnimatedSpriteItem>();
        if (type == "Text") {
          // A text without its table would have nothing to draw.
          if (!entry.GetField("Data").IsTable()) return;
          item = std::make_unique<TextItem>();
        }
        // An entry of an unknown type is skipped and the rest of the page still loads.
        if (!item) return;
        item->Load(entry);
        mItems.push_back(std::move(item));
      });
    }
    ReadArea(script.GetGlobal("ViewClipArea"), mViewClipArea);
    ReadArea(script.GetGlobal("ObjectsArea"), mObjectsArea);
  });
}

bool AboutGui::Update(Real eltime) {
  // The items advance in time only while the window is in its kShowing state.
  if (mWindow && mWindow->mState == GuiWindow::kShowing)
    for (auto& item : mItems) item->Update(static_cast<float>(eltime));
  GameDialog::Update(eltime);
  return true;
}

void AboutGui::OnClick(const std::string& name) {
  if (name != "ABOUT_OK_BUTTON") return;
  PlayClick();
  Close(0);
}

Orvik::Vector2 AboutGui::PageOffset() const {
  const auto* slider = mWindow ? dynamic_cast<Orvik::GuiSlider*>(mWindow->GetByName("ABOUT_SLIDER")) : nullptr;
  const float v = slider ? slider->mValue : 0.0f;
  const Orvik::Vector2 p = mWindow ? mWindow->GetPos() : Orvik::Vector2();
  // A slider at 0.5 over a span of 600 lifts the page by 300. The lower limit of 0 keeps the
  // initial -1 from shifting it before the first draw.
  return Orvik::Vector2(p.x, p.y - v * static_cast<float>(std::max(mSpan, 0)));
}

void AboutGui::Draw() {
  if (!mWindow || !mWindow->mVisible) return;
  mWindow->Draw();
  if (mSpan < 0) mSpan = Orvik::ClampToInteger<int>(mObjectsArea.bottom - mObjectsArea.top);
  const Orvik::Vector2 offset = PageOffset();
  for (auto& item : mItems) {
    // The place is kept and put back after the draw; otherwise the offset would add up frame by
    // frame.
    const Orvik::Vector2 at = item->mPos;
    item->mPos = Orvik::Vector2(at.x + offset.x, at.y + offset.y);
    Orvik::Colour colour = item->GetColour();
    colour.a = mWindow->mAlpha;
    item->SetColour(colour);
    item->Draw(mViewClipArea);
    item->mPos = at;
  }
}
