/*
 * Builds a hint window from a Lua table and draws it beside an anchor point, with a pointer at the
 * corner nearest to it. Load reads style, pictures and texts, cuts the skin into frame pieces and
 * ends in SetPosition, which picks the corner and works out where the window stands. Draw then
 * places everything relative to mWindowPos and puts back each position it changed, so the loaded
 * offsets hold for the next frame. mCorner ties these steps together: it decides the window's
 * side, the pointer's mirroring and the area IsClicked tests.
 */
#include "game/util/Hint.h"

#include "engine/app/InputManager.h"
#include "engine/gui/Text.h"
#include "engine/log/LogManager.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/util/NumberFit.h"

namespace {

constexpr float kScreenMiddleX = 512.0f;
constexpr float kScreenMiddleY = 384.0f;

// Names the items that have none: counts every picture and text read by any
// hint in this run, so that such names never repeat.
uint32_t gItemCounter = 0;

int ToPixel(float value) { return Orvik::ClampToInteger<int>(value); }

// The window's top-left for an anchor and the corner it hangs from.
Orvik::Vector2 WindowOrigin(int32_t corner, float x, float y, float width, float height) {
  // The corner named is the window's own corner that lies by the anchor. A 200 by 100 window hung
  // by its bottom right corner from 600, 500 starts at 387, 387.
  switch (corner) {
    case Hint::kCornerBottomRight: return Orvik::Vector2(x - width - 13.0f, y - height - 13.0f);
    case Hint::kCornerBottomLeft: return Orvik::Vector2(x + 7.0f, y - height - 7.0f);
    case Hint::kCornerTopRight: return Orvik::Vector2(x - width - 13.0f, y + 13.0f);
    case Hint::kCornerTopLeft: return Orvik::Vector2(x + 6.0f, y + 13.0f);
    default: return Orvik::Vector2(x, y);
  }
}

}  // namespace

Hint::Hint() = default;

// The sprites stay with the sprite manager, which owns them.
Hint::~Hint() = default;

bool Hint::Load(const std::string& file, const std::string& name) {
  Orvik::LuaScript script;
  script.DoFile(file, true);
  return Load(script, file, name);
}

bool Hint::Load(Orvik::LuaScript& script, const std::string& file, const std::string& name) {
  mCorner = kCornerTopLeft;
  // Until a cornerType is read, the corner follows the anchor and is chosen again by each
  // SetPosition.
  mFixedCorner = 0;
  Orvik::LuaStackGuard guard(script);
  Orvik::SpriteManager* sprites = Orvik::_GetSpriteManager();
  if (!sprites) return false;
  mCornerSprite = sprites->CreateAnimatedSpriteFromTable(script.GetGlobal("hintCorners"));

  bool hasStyle = false;
  const Orvik::LuaObject table = script.GetGlobal(name);
  if (table.IsTable()) {
    hasStyle = LoadStyle(table.GetField("windowStyle"));
    table.ReadVector2("pos", mAnchor);
    float number = 0.0f;
    if (table.ReadNumber("cornerType", number)) {
      mFixedCorner = 1;
      mCorner = Orvik::ClampToInteger<int32_t>(number);
    }
    if (table.ReadNumber("isClickable", number)) mClickable = Orvik::ClampToInteger<int32_t>(number);
    // Only an explicit 0 turns the pointer off; a missing value changes nothing.
    if (table.ReadNumber("isCornered", number) && number == 0.0f) mCornered = 0;
    LoadData(table.GetField("data"), hasStyle);
    // A style inside the data counts as well, but LoadData looks for it only when the table itself
    // has none.
    hasStyle = hasStyle || mWindowSprite;
  }
  if (!hasStyle) {
    Orvik::LogManager::LogAlways("File error: %s gives the hint %s no windowStyle; it is left out", file.c_str(),
                                 name.c_str());
    return false;
  }

  // The size has to be known before SetPosition, which subtracts it for the right and bottom
  // corners.
  mWidth = Orvik::ClampToInteger<uint32_t>(mFrame.WinSize.x);
  mHeight = Orvik::ClampToInteger<uint32_t>(mFrame.WinSize.y);
  mSkinRect = mWindowSprite->mSrcRect;
  mFrame.Cut(mSkinRect, mFrame.AngleScrSize);
  SetPosition(mAnchor.x, mAnchor.y);
  return true;
}

bool Hint::LoadStyle(const Orvik::LuaObject& style) {
  if (!style.IsTable()) return false;
  // Each size only when both of its numbers are there.
  Orvik::Vector2 size;
  if (style.ReadVector2("WinSize", size)) mFrame.WinSize = size;
  if (style.ReadVector2("AngleScrSize", size)) mFrame.AngleScrSize = size;
  mWindowSprite = Orvik::_GetSpriteManager()->CreateSpriteFromTable(style);
  return true;
}

void Hint::LoadData(const Orvik::LuaObject& data, bool hasStyle) {
  if (!data.IsTable()) return;
  if (!hasStyle) LoadStyle(data.GetField("windowStyle"));
  data.ReadNumber("delay", mDelay);
  data.ForEachTable([this](const Orvik::LuaObject&, const Orvik::LuaObject& item) { LoadItem(item); });
}

void Hint::LoadItem(const Orvik::LuaObject& item) {
  const Orvik::LuaObject type = item.GetField("dataType");
  if (!type.IsString()) return;
  const std::string kind = type.ToString();
  const bool image = kind == "image";
  if (!image && kind != "text") return;
  // The number stands as the name unless the item brings its own. The counter moves on in both
  // cases.
  std::string name = std::to_string(gItemCounter++);
  item.ReadString("name", name);
  // The first item of a name stays.
  if (image) {
    if (!mImages.count(name)) mImages[name] = Orvik::_GetSpriteManager()->CreateSpriteFromTable(item);
    return;
  }
  if (mTexts.count(name)) return;
  auto text = std::make_unique<Orvik::Text>();
  text->Load(item);
  mTexts[name] = std::move(text);
}

int32_t Hint::GetCornerByPosition() const { return CornerAt(mAnchor); }

int32_t Hint::CornerAt(const Orvik::Vector2& anchor) {
  // The window opens toward the larger free side: an anchor at 100, 100 gives the top left corner,
  // so the window extends right and down. On the middle lines, x 512 counts as right and y 384 as
  // upper.
  const bool left = anchor.x < kScreenMiddleX;
  const bool upper = anchor.y <= kScreenMiddleY;
  if (upper) return left ? kCornerTopLeft : kCornerTopRight;
  return left ? kCornerBottomLeft : kCornerBottomRight;
}

Orvik::Rect Hint::WindowAt(const Orvik::Vector2& anchor) const {
  const auto width = static_cast<float>(mWidth);
  const auto height = static_cast<float>(mHeight);
  // Tells where the window would stand for an anchor without moving the hint. The shift for the
  // map screen is not included.
  const Orvik::Vector2 at = WindowOrigin(mFixedCorner ? mCorner : CornerAt(anchor), anchor.x, anchor.y, width, height);
  return Orvik::Rect(at.x, at.y, at.x + width, at.y + height);
}

void Hint::SetPosition(float x, float y) {
  mAnchor = Orvik::Vector2(x, y);
  // The corner is settled first because the pointer frame, the map offset and the window position
  // all depend on it.
  if (!mFixedCorner) mCorner = GetCornerByPosition();
  Orvik::Rect pointer;
  // A corner read from the file can be any number, so it is checked before it serves as a frame
  // index.
  if (mCornerSprite && mCorner >= 0 && mCorner <= kCornerTopLeft)
    pointer = mCornerSprite->GetFrameRect(static_cast<uint16_t>(mCorner));
  const auto pw = static_cast<float>(ToPixel(pointer.Width()));
  const auto ph = static_cast<float>(ToPixel(pointer.Height()));
  SetMapOffsets();
  const auto W = static_cast<float>(mWidth);
  const auto H = static_cast<float>(mHeight);
  const Orvik::Vector2 m = mMapOffset;
  // For an unknown corner only the anchor has changed by now; the window and the pointer position
  // stay where they were.
  if (mCorner < kCornerBottomRight || mCorner > kCornerTopLeft) return;
  mWindowPos = WindowOrigin(mCorner, x, y, W, H) + m;
  switch (mCorner) {
    case kCornerBottomRight: mCornerPos = Orvik::Vector2(x - pw, y - ph); break;
    case kCornerBottomLeft: mCornerPos = Orvik::Vector2(x, y - ph); break;
    case kCornerTopRight: mCornerPos = Orvik::Vector2(x - pw, y); break;
    default: mCornerPos = Orvik::Vector2(x, y); break;
  }
}

void Hint::SetMapOffsets() {
  // Tests in turn that a callback was given, that it holds a function, and that it reports the map
  // screen. Otherwise mMapOffset keeps its value.
  if (!mOnMapScreen || !*mOnMapScreen || !(*mOnMapScreen)()) return;
  switch (mCorner) {
    case kCornerBottomRight: mMapOffset = Orvik::Vector2(2.0f, 0.0f); break;
    case kCornerBottomLeft: mMapOffset = Orvik::Vector2(5.0f, -5.0f); break;
    case kCornerTopRight: mMapOffset = Orvik::Vector2(1.0f, -2.0f); break;
    case kCornerTopLeft: mMapOffset = Orvik::Vector2(7.0f, -2.0f); break;
    default: break;
  }
}

void Hint::Draw(const Orvik::Colour& colour) {
  if (!mWindowSprite) return;
  mWindowSprite->SetColour(colour);
  if (mCornerSprite) {
    mCornerSprite->SetColour(colour);
    // DrawPointer only switches mirroring on, so the flags of the last draw are cleared here.
    // Otherwise a hint moved from a right corner to the bottom left would keep a flipped pointer.
    if (mCornerSprite->mMirrorH || mCornerSprite->mMirrorV) {
      mCornerSprite->mMirrorH = 0;
      mCornerSprite->mMirrorV = 0;
      mCornerSprite->SetSrcRect(mCornerSprite->mSrcRect);
    }
  }
  // The skin's own offset is saved and restored around the frame, because the pieces are drawn
  // with the same sprite and the offset is added again on the next draw.
  const Orvik::Vector2 own = mWindowSprite->mPos;
  DrawFrame(mWindowPos + own);
  mWindowSprite->mPos = own;

  for (auto& [name, sprite] : mImages) {
    if (!sprite) continue;
    sprite->SetColour(colour);
    const Orvik::Vector2 kept = sprite->mPos;
    Orvik::Vector2 at = kept + mWindowPos;
    // Looked up with find, so that drawing adds no empty entries for pictures that were never
    // shifted.
    if (const auto offset = mImageOffsets.find(name); offset != mImageOffsets.end()) at = at + offset->second;
    sprite->Draw(ToPixel(at.x), ToPixel(at.y));
    sprite->mPos = kept;
  }
  for (auto& [name, text] : mTexts) {
    const Orvik::Rect area = text->mTextArea;
    text->mTextArea = Orvik::Rect(area.left + mWindowPos.x, area.top + mWindowPos.y, area.right + mWindowPos.x,
                                  area.bottom + mWindowPos.y);
    // Texts keep their own colour and take only the alpha, so they fade together with the window.
    text->SetColour(Orvik::Colour(text->mColour.r, text->mColour.g, text->mColour.b, colour.a));
    text->Draw();
    text->mTextArea = area;
  }
}

void Hint::DrawFrame(const Orvik::Vector2& origin) {
  Orvik::Sprite& skin = *mWindowSprite;
  const Orvik::WindowFrame& f = mFrame;
  const float x0 = origin.x, y0 = origin.y;
  const float Ww = f.WinSize.x, Wh = f.WinSize.y;
  const float aw = f.AngleScrSize.x, ah = f.AngleScrSize.y;
  const bool pointer = mCornered && mCornerSprite;
  const auto corner = [&](int32_t side, const Orvik::Rect& piece, float x, float y) {
    // The pointer takes the place of this corner piece, so drawing both would overlap them.
    if (pointer && side == mCorner) return;
    skin.SetSrcRect(piece);
    skin.Draw(ToPixel(x), ToPixel(y));
  };
  corner(kCornerTopLeft, f.TopLeft, x0, y0);
  corner(kCornerTopRight, f.TopRight, x0 + Ww - aw, y0);
  corner(kCornerBottomLeft, f.BottomLeft, x0, y0 + Wh - ah);
  corner(kCornerBottomRight, f.BottomRight, x0 + Ww - aw, y0 + Wh - ah);
  if (pointer) DrawPointer(origin);

  const float tw = f.Top.Width();
  const float th = f.Left.Height();
  const int nx = Orvik::WindowFrame::TileCount(Ww, tw);
  const int ny = Orvik::WindowFrame::TileCount(Wh, th);
  // Tiles start after the left corner and are clipped before the right one. With width 200, corner
  // 20 and tile 50, a tile starting at 170 is cut at 180 and leaves the corner piece uncovered.
  const Orvik::Rect across(x0, y0, x0 + Ww - aw, y0 + Wh);
  for (int i = 0; i <= nx; ++i) {
    const float x = x0 + aw + static_cast<float>(i) * tw;
    skin.DrawClipped(f.Top, across, x, y0);
    skin.DrawClipped(f.Bottom, across, x, y0 + Wh - ah);
  }
  // The same limit for the sides: they end where the bottom corners begin.
  const Orvik::Rect down(x0, y0, x0 + Ww, y0 + Wh - ah);
  for (int j = 0; j <= ny; ++j) {
    const float y = y0 + ah + static_cast<float>(j) * th;
    skin.DrawClipped(f.Left, down, x0, y);
    skin.DrawClipped(f.Right, down, x0 + Ww - aw, y);
  }
  // The centre stops short of both the right and the bottom edge, and steps by the same tile sizes
  // as the edges, so the two grids line up.
  const Orvik::Rect inside(x0, y0, x0 + Ww - aw, y0 + Wh - ah);
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j)
      skin.DrawClipped(f.Centre, inside, x0 + aw + static_cast<float>(i) * tw, y0 + ah + static_cast<float>(j) * th);
}

void Hint::DrawPointer(const Orvik::Vector2& origin) {
  // Frame 0 points down and left; it is mirrored toward the other corners
  // and drawn over where that corner's piece would be.
  const float x0 = origin.x, y0 = origin.y;
  // For a 200 by 100 window with 20 by 20 corners, right is x0 + 177 and bottom is y0 + 78, close
  // to the corner piece left out. The left and top values lie outside the window instead.
  const float right = x0 + mFrame.WinSize.x - mFrame.AngleScrSize.x - 3.0f;
  const float left = x0 - 21.0f;
  const float bottom = y0 + mFrame.WinSize.y - mFrame.AngleScrSize.y - 2.0f;
  const float top = y0 - 28.0f;
  Orvik::Vector2 at;
  switch (mCorner) {
    case kCornerBottomRight: mCornerSprite->mMirrorH = 1; at = Orvik::Vector2(right, bottom); break;
    case kCornerBottomLeft: at = Orvik::Vector2(left, bottom); break;
    case kCornerTopRight:
      mCornerSprite->mMirrorH = 1;
      mCornerSprite->mMirrorV = 1;
      at = Orvik::Vector2(right, top);
      break;
    case kCornerTopLeft: mCornerSprite->mMirrorV = 1; at = Orvik::Vector2(left, top); break;
    default: return;
  }
  mCornerSprite->DrawFrameAt(at, 0);
}

bool Hint::IsClicked() const {
  const Orvik::InputManager* input = Orvik::InputManager::Instance();
  if (!input) return false;
  Orvik::Vector2 point(input->mMouseX, input->mMouseY);
  // The anchor is in virtual coordinates, so the mouse has to be converted before the two can be
  // compared.
  if (Orvik::RenderSystem* render = Orvik::RenderSystem::Instance()) point = render->ScreenToVirtual(point);
  const float x = mAnchor.x, y = mAnchor.y;
  const auto W = static_cast<float>(mWidth);
  const auto H = static_cast<float>(mHeight);
  Orvik::Rect area;
  // The area has the window's size but starts at the anchor itself, without the gap and map shift
  // that SetPosition adds.
  switch (mCorner) {
    case kCornerBottomRight: area = Orvik::Rect(x - W, y - H, x, y); break;
    case kCornerBottomLeft: area = Orvik::Rect(x, y - H, x + W, y); break;
    case kCornerTopRight: area = Orvik::Rect(x - W, y, x, y + H); break;
    case kCornerTopLeft: area = Orvik::Rect(x, y, x + W, y + H); break;
    default: break;
  }
  // Only the frame in which the button goes down counts, so holding it does not click again.
  const bool freshPress = input->mLeftButton != 0 && input->mPrevLeftButton == 0;
  return freshPress && area.Contains(point.x, point.y);
}

void Hint::SetText(const std::string& item, const std::u16string& text) {
  // An unknown name is ignored, so callers may set texts that a given hint does not have.
  if (const auto found = mTexts.find(item); found != mTexts.end()) found->second->mText = text;
}

void Hint::SetImageRect(const std::string& item, const Orvik::Rect& rect) {
  if (const auto found = mImages.find(item); found != mImages.end() && found->second) found->second->SetSrcRect(rect);
}

// Creates the entry on first use. The caller writes through the reference, and the following Draw
// adds the value to the picture's place.
Orvik::Vector2& Hint::GetImageOffset(const std::string& item) { return mImageOffsets[item]; }
