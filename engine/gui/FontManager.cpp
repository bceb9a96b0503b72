#include "engine/gui/FontManager.h"

#include <algorithm>

#include "engine/gui/Font.h"

namespace Orvik {

FontManager::FontManager() = default;

FontManager::~FontManager() { Clear(); }

Font* FontManager::GetFont(const std::string& fileName) {
  std::string key = fileName;
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>((c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c); });
  auto found = mFonts.find(key);
  if (found != mFonts.end()) return found->second.get();
  // Kept even when it failed, so a broken font is not read and reported
  // again on every request.
  auto font = std::make_unique<Font>();
  font->Load(key);
  Font* kept = font.get();
  mFonts.emplace(std::move(key), std::move(font));
  return kept;
}

void FontManager::Clear() { mFonts.clear(); }

}  // namespace Orvik
