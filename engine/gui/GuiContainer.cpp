/*
 * Builds a window from its Lua table and passes each frame's input, update and drawing on to the
 * widgets in it. Load reads the background, frame and alignment first, because the position
 * depends on their sizes, and then offers each sub-table to CreateChild, which hands what it makes
 * to AddGuiElement. One list owns the children; the name map, child list and draw list only point
 * at them. mPos holds the top-left corner, while layouts and GetPos speak of the anchor, and
 * AlignOffset converts between the two.
 */
#include "engine/gui/GuiContainer.h"

#include <cmath>

#include "engine/gui/GuiButton.h"
#include "engine/gui/GuiCheckBox.h"
#include "engine/gui/GuiEdit.h"
#include "engine/gui/GuiImage.h"
#include "engine/gui/GuiList.h"
#include "engine/gui/GuiSlider.h"
#include "engine/gui/GuiText.h"
#include "engine/gui/TextAlign.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

namespace {

constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Gui\\GuiContainer";

std::string LowerAscii(std::string text) {
  for (char& c : text) {
    // Only A to Z change, so the result does not depend on the locale and bytes outside ASCII pass
    // through as they are.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The layout words are compared exactly, as the layouts write them; any
// other word adds no flag.
uint32_t HAlignFlag(const std::string& word) {
  if (word == "center") return TA_HCENTER;
  if (word == "left") return TA_LEFT;
  if (word == "right") return TA_RIGHT;
  return 0;
}

// The word "center" must give a different flag for each axis, so the two axes have separate
// functions and Load can combine their results in one mAlign.
uint32_t VAlignFlag(const std::string& word) {
  if (word == "center") return TA_VCENTER;
  if (word == "top") return TA_TOP;
  if (word == "bottom") return TA_BOTTOM;
  return 0;
}

}  // namespace

std::string MissingTableReport(const std::string& table, const std::string& file) {
  return table + " not found: " + file + " (GuiManager::CreateContainer)";
}

GuiContainer::GuiContainer(const std::string& file, const std::string& table) {
  // Set here as well as in Load, so the container has its name even when the table is missing and
  // Load does not run.
  mName = table;
  ScriptFileCache::Read(file, true, [&](LuaScript& script) {
    const LuaObject root = script.GetGlobal(table);
    if (!root.IsTable()) {
      Verify(false, kModule, kSource, MissingTableReport(table, file), 60);
      // The container stays as its member defaults left it, with no background and no children.
      return;
    }
    Load(root, table);
  });
}

GuiContainer::~GuiContainer() {
  // The raw pointers go first, so no list still points at a child while mOwned deletes it.
  mChildrenByName.clear();
  mChildren.clear();
  mDrawList.clear();
  mOwned.clear();
}

void GuiContainer::Load(const LuaObject& table, const std::string& name) {
  mName = name;
  std::string image;
  if (table.ReadString("Image", image)) mBackground = _GetSpriteManager()->CreateSprite(image);
  Vector2 anchor;
  table.ReadVector2("Pos", anchor);
  Rect src;
  // The rectangle is read only when there is a background to cut it from. It also gives the size
  // that AlignOffset uses for a container without a frame.
  if (mBackground && table.ReadRect("SrcRect", src)) {
    mBackground->SetSrcRect(src);
    mSrcRect = src;
  }
  const LuaObject frame = table.GetField("WinEx");
  if (frame.IsTable()) {
    mHasFrame = 1;
    frame.ReadVector2("WinSize", mFrame.WinSize);
    frame.ReadVector2("AngleScrSize", mFrame.AngleScrSize);
    // The frame pieces are cut out of mSrcRect, so this must come after SrcRect has been read.
    mFrame.Cut(mSrcRect, mFrame.AngleScrSize);
  }
  std::string word;
  if (table.ReadString("HAlign", word)) mAlign |= HAlignFlag(word);
  if (table.ReadString("VAlign", word)) mAlign |= VAlignFlag(word);
  // Must follow the sizes and flags above, which the offset is computed from. A frame 200 wide
  // with HAlign "center" and a Pos x of 512 gets an mPos.x of 412.
  UpdatePosition(anchor);
  table.ForEachTable([this](const LuaObject&, const LuaObject& entry) { CreateChild(entry); });
}

void GuiContainer::CreateChild(const LuaObject& entry) {
  const LuaObject typeValue = entry.GetField("Type");
  // Only a real string names a type; a number would read as its text.
  if (!typeValue.IsString() || typeValue.IsNumber()) return;
  const std::string type = LowerAscii(typeValue.ToString());
  GuiElement* child = nullptr;
  if (type == "button") {
    child = new GuiButton(entry);
  } else if (type == "text") {
    child = new GuiText(entry);
  } else if (type == "slider") {
    child = new GuiSlider(entry);
  } else if (type == "checkbox") {
    child = new GuiCheckBox(entry);
  } else if (type == "list") {
    new GuiList(entry, this);  // adds itself and its arrows and slider
    // The list already has its owner and child is still null, so the shared call below must be
    // skipped.
    return;
  } else if (type == "edit") {
    child = new GuiEdit(entry);
  } else if (type == "image") {
    child = new GuiImage(entry);
  } else {
    // An unknown type word is passed over without a report.
    return;
  }
  AddGuiElement(child, type, this, child->mName);
}

void GuiContainer::AddGuiElement(GuiElement* element, const std::string& type, GuiContainer* parent,
                                 const std::string& name) {
  // When either pointer is null nothing is taken over, and the element still belongs to the
  // caller.
  if (!element || !parent) return;
  element->mType = type;
  const std::string key = LowerAscii(name);
  // emplace leaves an existing entry alone, so the first element with a name keeps it. Keys are
  // lower-cased, which makes "Ok" and "OK" the same name.
  if (!parent->mChildrenByName.emplace(key, element).second) {
    Verify(false, kModule, kSource,
           "Gui Element with the name " + key + " already exists. (GuiContainer::AddGuiElement)", 132);
  }
  parent->mOwned.emplace_back(element);
  parent->mChildren.push_back(element);
  parent->mDrawList.push_back(element);
}

GuiElement* GuiContainer::GetByName(const std::string& name) const {
  const auto found = mChildrenByName.find(LowerAscii(name));
  return found == mChildrenByName.end() ? nullptr : found->second;
}

GuiElement* GuiContainer::GetByIndex(uint16_t index) const {
  if (index >= mDrawList.size()) {
    Verify(false, kModule, kSource, "index>size (GuiContainer::GetByIndex)", 150);
    return nullptr;
  }
  return mDrawList[index];
}

void GuiContainer::SetDisabled(bool disabled) {
  mDisabled = disabled ? 1 : 0;
  // ProcessInput stops checking the mouse while the container is disabled, so a hover or press
  // would stay frozen in the children. Clearing on both changes means a press begun before one
  // cannot complete as a click after it.
  for (GuiElement* child : mChildren) child->ClearMouseState();
}

// UpdatePosition subtracts this offset from the anchor and GetPos adds it back. Left, top and a
// missing flag add nothing; for a height of 100, center gives 50 and bottom gives 100. If center
// and right are both set, center wins.
Vector2 GuiContainer::AlignOffset() const {
  const float width = mHasFrame ? mFrame.WinSize.x : mSrcRect.Width();
  const float height = mHasFrame ? mFrame.WinSize.y : mSrcRect.Height();
  Vector2 offset;
  if (mAlign & TA_HCENTER) {
    offset.x = width / 2.0f;
  } else if (mAlign & TA_RIGHT) {
    offset.x = width;
  }
  if (mAlign & TA_VCENTER) {
    offset.y = height / 2.0f;
  } else if (mAlign & TA_BOTTOM) {
    offset.y = height;
  }
  return offset;
}

void GuiContainer::UpdatePosition(const Vector2& anchor) { mPos = anchor - AlignOffset(); }

Vector2 GuiContainer::GetPos() const { return mPos + AlignOffset(); }

// Leaves mPos alone, so the corner stays where it is and the window grows to the right and down.
// GetPos, which uses the new size, then gives a different anchor for centred, right or bottom
// alignment. mHasFrame is not set here either.
void GuiContainer::SetWinSize(const Vector2& winSize, const Vector2& cornerSize) {
  mFrame.WinSize = winSize;
  mFrame.AngleScrSize = cornerSize;
  mFrame.Cut(mSrcRect, cornerSize);
}

// Children are asked in the order they were added, and the first one found pressed keeps the
// mouse: those after it are cleared in the same pass. The container checks itself only when no
// child is pressed. Once it is pressed itself, the children are skipped until its own check sees
// the release.
void GuiContainer::ProcessInput() {
  if (mDisabled) return;
  bool childPressed = false;
  if (!mPressed) {
    for (GuiElement* child : mChildren) {
      if (childPressed) {
        child->ClearMouseState();
        continue;
      }
      child->CheckMouse();
      if (child->mPressed) childPressed = true;
    }
    if (childPressed) return;
  }
  CheckMouse();
}

void GuiContainer::Update() {
  if (mDisabled) return;
  for (GuiElement* child : mChildren) {
    // The position is handed down before the child's own update, so children follow a moved
    // container in the same frame. While the container is disabled they keep their last position.
    child->UpdatePosition(mPos);
    child->Update();
  }
}

void GuiContainer::Draw() {
  if (mBackground) {
    if (mHasFrame) {
      DrawFrame();
    } else {
      mBackground->SetSrcRect(mSrcRect);
      mBackground->Draw(ToPixel(mPos.x), ToPixel(mPos.y));
    }
  }
  // Later entries are drawn over earlier ones. A disabled container is still drawn, since only
  // input and update stop.
  for (GuiElement* child : mDrawList) child->Draw();
}

// Places the four corners at the window's edges, then fills the sides and the middle with repeated
// tiles that start just inside the top-left corner.
void GuiContainer::DrawFrame() {
  Sprite& sprite = *mBackground;
  const float x0 = mPos.x, y0 = mPos.y;
  const float W = mFrame.WinSize.x, H = mFrame.WinSize.y;
  const float cw = mFrame.AngleScrSize.x, ch = mFrame.AngleScrSize.y;
  const float ew = mFrame.Top.Width();
  const float eh = mFrame.Left.Height();
  const int nW = WindowFrame::TileCount(W, ew);
  const int nH = WindowFrame::TileCount(H, eh);

  const auto corner = [&sprite](const Rect& source, float x, float y) {
    sprite.SetSrcRect(source);
    sprite.Draw(ToPixel(x), ToPixel(y));
  };
  corner(mFrame.TopLeft, x0, y0);
  corner(mFrame.TopRight, W + x0 - cw, y0);
  corner(mFrame.BottomLeft, x0, H + y0 - ch);
  corner(mFrame.BottomRight, W + x0 - cw, H + y0 - ch);

  // The clip ends where the right-hand corners begin. With x0 0, W 200, cw 16 and ew 32, the tile
  // for i = 5 would start at 176 and be cut at 184 instead of running to 208 over the corner.
  const Rect horizontalClip(x0, y0, W + x0 - cw, H + y0);
  for (int i = 0; i <= nW; ++i) {
    const float x = cw + x0 + static_cast<float>(i) * ew;
    sprite.DrawClipped(mFrame.Top, horizontalClip, x, y0);
    sprite.DrawClipped(mFrame.Bottom, horizontalClip, x, H + y0 - ch);
  }
  // Here the clip stops at the top of the lower corners, so the side tiles do not run over them.
  const Rect verticalClip(x0, y0, W + x0, H + y0 - ch);
  for (int j = 0; j <= nH; ++j) {
    const float y = ch + y0 + static_cast<float>(j) * eh;
    sprite.DrawClipped(mFrame.Left, verticalClip, x0, y);
    sprite.DrawClipped(mFrame.Right, verticalClip, W + x0 - cw, y);
  }
  // The middle steps by the same ew and eh as the edges, so its tiles line up with theirs, and it
  // is clipped on both axes.
  const Rect centreClip(x0, y0, W + x0 - cw, H + y0 - ch);
  for (int i = 0; i <= nW; ++i) {
    for (int j = 0; j <= nH; ++j) {
      sprite.DrawClipped(mFrame.Centre, centreClip, cw + x0 + static_cast<float>(i) * ew,
                         ch + y0 + static_cast<float>(j) * eh);
    }
  }
}

void GuiContainer::SetColour(const Colour& colour) {
  if (mBackground) mBackground->SetColour(colour);
  for (GuiElement* child : mChildren) child->SetColour(colour);
}

void GuiContainer::SetAlpha(float alpha) {
  if (mBackground) {
    // Red, green and blue are carried over, so a fade keeps the tint set by SetColour.
    const Colour own = mBackground->mColour;
    mBackground->SetColour(Colour(own.r, own.g, own.b, alpha));
  }
  for (GuiElement* child : mChildren) child->SetAlpha(alpha);
}

}  // namespace Orvik
