/*
 * Reads a text box's settings from a Lua table and hands them to the font at each draw. Loading
 * resolves the font name to a font and the alignment words to bit flags. Draw then picks one of
 * four font calls, by whether there is an own text and whether there is a clip rectangle.
 */
#include "engine/gui/Text.h"

#include "engine/gui/Font.h"
#include "engine/gui/FontManager.h"
#include "engine/gui/TextAlign.h"
#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "engine/script/ScriptFileCache.h"

namespace Orvik {

namespace {

// Words match exactly, in lower case; any other word gives 0, which sets no flag.
uint32_t HorizontalFlag(const std::string& word) {
  if (word == "center") return TA_HCENTER;
  if (word == "left") return TA_LEFT;
  if (word == "right") return TA_RIGHT;
  return 0;
}

uint32_t VerticalFlag(const std::string& word) {
  if (word == "center") return TA_VCENTER;
  if (word == "top") return TA_TOP;
  if (word == "bottom") return TA_BOTTOM;
  return 0;
}

}  // namespace

Text::Text() = default;

Text::Text(const std::string& fileName, const std::string& tableName) {
  ScriptFileCache::Read(fileName, true, [&](LuaScript& script) {
    const LuaObject table = script.GetGlobal(tableName);
    if (!table.IsTable()) {
      Verify(false, "Orvik.dll", "Source\\Gui\\Text",
             tableName + " not found: " + fileName + " (GuiManager::CreateContainer)", 31);
      // The fields keep their initial values, so without a font this text draws nothing.
      return;
    }
    Load(table);
  });
}

Text::~Text() = default;

// Forwards to the virtual colour setter, so an override of that one sees both forms.
void Text::SetColour(float r, float g, float b, float a) { SetColour(Colour(r, g, b, a)); }

void Text::SetColour(const Colour& colour) { mColour = colour; }

void Text::Load(const LuaObject& table) {
  std::string fontName;
  // Reset first, so that reloading from a table without a font does not keep the earlier one.
  mFont = nullptr;
  // Without a font manager the report has been made; the text draws nothing.
  if (table.ReadString("Font", fontName))
    if (FontManager* fonts = _GetFontManager()) mFont = fonts->GetFont(fontName);
  mCaption = table.GetString("Caption");
  mTextArea = Rect();
  table.ReadRect("TextArea", mTextArea);
  Colour colour = mColour;
  // A virtual call: a derived text loaded after construction gets its own setter, while the Text
  // constructor reaches the one here.
  if (table.ReadColour("Colour", colour)) SetColour(colour);
  // The two words use separate bits, so "center" for both gives 0x08 | 0x04 = 12.
  mAlign = HorizontalFlag(table.GetString("HAlign")) | VerticalFlag(table.GetString("VAlign"));
  mSRatio = table.GetNumber("SRatio", 1.0f);
  mHRatio = table.GetNumber("HRatio", 1.0f);
  // An absent key gives 1 here, not the 0 that an unloaded text starts with.
  mSizeW = table.GetNumber("SizeW", 1.0f);
  mSizeH = table.GetNumber("SizeH", 1.0f);
  mClipRect = Rect();
  table.ReadRect("ClipRect", mClipRect);
}

void Text::Draw() {
  if (!mFont) return;
  const bool clipped = !mClipRect.IsEmpty();
  // The own text is drawn as it stands, while mCaption goes to the ByKey calls as a key; emptying
  // mText brings the caption back.
  if (!mText.empty()) {
    if (clipped) {
      mFont->DrawTextAreaClipped(mTextArea, mText, mClipRect, mAlign, mColour, mSRatio, mHRatio);
    } else {
      mFont->DrawTextArea(mTextArea, mText, mSizeW, mSizeH, mAlign, mColour, mSRatio, mHRatio);
    }
    return;
  }
  if (clipped) {
    mFont->DrawTextAreaClippedByKey(mTextArea, mCaption, mClipRect, mAlign, mColour, mSRatio, mHRatio);
  } else {
    mFont->DrawTextAreaByKey(mTextArea, mCaption, mSizeW, mSizeH, mAlign, mColour, mSRatio, mHRatio);
  }
}

}  // namespace Orvik
