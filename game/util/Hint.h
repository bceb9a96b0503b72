#pragma once
// One named hint window: a framed speech bubble whose pointer sits at the
// window's corner nearest the point it is anchored at, so that the window
// always opens toward the middle of the 1024 x 768 screen. Its skin, size,
// pictures and texts come from one table of a Lua hint file:
//
//   hintCorners = { Image = "hint_window.png", Animation = { ... } }  -- frame 0 points down-left
//   StorehouseHint = {
//     windowStyle = { Image = "hint_window.png", SrcRect = {0, 0, 72, 72},
//                     WinSize = {300, 104}, AngleScrSize = {24, 24} },
//     pos = {100, 100},            -- the default anchor
//     cornerType = 1,              -- optional: the corner, whatever the anchor
//     isCornered = 0,              -- optional: a closed frame without pointer
//     data = { delay = 2,
//       { dataType = "text", name = "caption", Font = "font01.fnt", Caption = "StorehouseHint",
//         TextArea = {16, 12, 284, 92}, Colour = {0.2, 0.12, 0.04, 1} },
//       { dataType = "image", name = "icon", Image = "panel_icons.png", SrcRect = {...}, Pos = {12, 12} } } }
//
// Item positions are relative to the window. The sprites belong to the
// sprite manager; the texts belong to the hint.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/gui/Text.h"
#include "engine/gui/WindowFrame.h"
#include "engine/util/Colour.h"
#include "engine/util/Rect.h"
#include "engine/util/Vector2.h"

namespace Orvik {
class AnimatedSprite;
class LuaObject;
class LuaScript;
class Sprite;
}  // namespace Orvik

class Hint {
 public:
  // Where the anchor lies relative to the window.
  static constexpr int32_t kCornerBottomRight = 0;  // opens left and up
  static constexpr int32_t kCornerBottomLeft = 1;   // opens right and up
  static constexpr int32_t kCornerTopRight = 2;     // opens left and down
  static constexpr int32_t kCornerTopLeft = 3;      // opens right and down
  static constexpr float kDefaultDelay = 2.0f;

  Hint();
  virtual ~Hint();
  Hint(const Hint&) = delete;
  Hint& operator=(const Hint&) = delete;

  // Reads the hint's table from the file and places it at its "pos". False,
  // after one log line, when the table gives no skin to cut the frame from:
  // such a hint cannot be drawn and is not kept.
  bool Load(const std::string& file, const std::string& name);
  // The same from the file already run in `script`.
  bool Load(Orvik::LuaScript& script, const std::string& file, const std::string& name);

  // The quadrant of the anchor around the screen's middle (512, 384): 3
  // upper left, 2 upper right, 1 lower left, 0 lower right; the middle row
  // counts as upper.
  int32_t GetCornerByPosition() const;
  static int32_t CornerAt(const Orvik::Vector2& anchor);
  // Where the window would be drawn anchored at the point (off the map).
  Orvik::Rect WindowAt(const Orvik::Vector2& anchor) const;
  // Anchors the hint; the corner follows the anchor unless it is fixed.
  void SetPosition(float x, float y);
  // On the map screen the window sits a few pixels off, by corner.
  void SetMapOffsets();
  void Draw(const Orvik::Colour& colour);
  // The left button went down this frame inside the window's rectangle.
  bool IsClicked() const;
  // The text item's own text in place of its caption; an unknown item is
  // left alone.
  void SetText(const std::string& item, const std::u16string& text);
  void SetImageRect(const std::string& item, const Orvik::Rect& rect);
  Orvik::Vector2& GetImageOffset(const std::string& item);

  // Answers whether the map is the current screen; set by the hint manager.
  const std::function<bool()>* mOnMapScreen = nullptr;

  std::map<std::string, Orvik::Sprite*> mImages;
  std::map<std::string, Orvik::Vector2> mImageOffsets;
  std::map<std::string, std::unique_ptr<Orvik::Text>> mTexts;
  Orvik::AnimatedSprite* mCornerSprite = nullptr;
  Orvik::Sprite* mWindowSprite = nullptr;
  Orvik::Vector2 mAnchor;
  Orvik::Vector2 mCornerPos;  // the pointer's top-left; not used to draw
  Orvik::Vector2 mWindowPos;  // the items are placed relative to it
  Orvik::Vector2 mMapOffset;
  Orvik::Rect mSkinRect;
  uint32_t mWidth = 0;
  uint32_t mHeight = 0;
  float mDelay = kDefaultDelay;
  int32_t mCorner = kCornerTopLeft;
  Orvik::WindowFrame mFrame;
  uint8_t mFixedCorner = 0;
  uint8_t mCornered = 1;
  int32_t mClickable = 0;

 private:
  // Reads a "windowStyle" table; false when the value is no table.
  bool LoadStyle(const Orvik::LuaObject& style);
  void LoadData(const Orvik::LuaObject& data, bool hasStyle);
  void LoadItem(const Orvik::LuaObject& item);
  void DrawFrame(const Orvik::Vector2& origin);
  void DrawPointer(const Orvik::Vector2& origin);
};
