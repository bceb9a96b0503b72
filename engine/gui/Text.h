#pragma once
// A text box: a font, a string-table key or an own UTF-16 text, the area the
// text is wrapped and aligned in, a colour, alignment flags, ratios and an
// optional clip rectangle. Read from a Lua table:
//
//   Title = { Font = "font01.fnt", Caption = "game_name", TextArea = {0, 0, 600, 40},
//             Colour = {1, 1, 1, 1}, HAlign = "center", VAlign = "center",
//             SRatio = 1, HRatio = 1, SizeW = 1, SizeH = 1, ClipRect = {0, 0, 0, 0} }
//
// Owners set mCaption, mText, mTextArea and mColour directly; nothing is
// cached, so a change shows at the next draw.
#include <cstdint>
#include <string>

#include "engine/util/Colour.h"
#include "engine/util/Rect.h"

namespace Orvik {

class Font;
class LuaObject;

class Text {
 public:
  // No font, so it draws nothing until loaded; white, zero scales.
  Text();
  // The global table `tableName` of a Lua file; a missing table is reported.
  Text(const std::string& fileName, const std::string& tableName);
  // Game code deletes texts through this type.
  virtual ~Text();

  virtual void SetColour(float r, float g, float b, float a);
  virtual void SetColour(const Colour& colour);

  // Every key with its default when absent; "Colour" absent keeps the
  // colour, and mText is left alone.
  void Load(const LuaObject& table);
  // The own text when there is one, else the caption's translation; clipped
  // texts draw at glyph size whatever the scales say.
  void Draw();

  Font* mFont = nullptr;
  std::string mCaption;
  std::u16string mText;
  Rect mTextArea;
  Colour mColour{1.0f, 1.0f, 1.0f, 1.0f};
  uint32_t mAlign = 0;
  float mSRatio = 1.0f;
  float mHRatio = 1.0f;
  float mSizeW = 0.0f;
  float mSizeH = 0.0f;
  // All zero: no clipping.
  Rect mClipRect;
};

}  // namespace Orvik
