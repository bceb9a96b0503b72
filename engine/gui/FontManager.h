#pragma once
// Loads each font file once and shares it. Fonts are kept by lower-cased
// file name, failed loads included, so a broken font is reported once and
// not read again. Callers keep plain pointers; the fonts live until Clear.
#include <map>
#include <memory>
#include <string>

#include "engine/util/Singleton.h"

namespace Orvik {

class Font;

class FontManager : public Singleton<FontManager> {
 public:
  FontManager();
  ~FontManager();

  // The font of that file, loaded on the first request. Never null.
  Font* GetFont(const std::string& fileName);
  // Deletes every font; their images stay with the sprite manager.
  void Clear();

  std::size_t GetCount() const { return mFonts.size(); }

 private:
  std::map<std::string, std::unique_ptr<Font>> mFonts;
};

inline FontManager* _GetFontManager() {
  return Singleton<FontManager>::Get("Orvik.dll", "Source\\Gui\\FontManager", 22, "FontManager");
}

}  // namespace Orvik
