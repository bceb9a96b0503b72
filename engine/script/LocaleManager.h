#pragma once
// The string table: every text the player sees, by key, loaded once from
// "strings.xml" before the window exists. Texts are kept as UTF-8 and handed
// out as UTF-16, the form the fonts draw.
//
//   <root>
//     <string><text>game_name</text><translate>Verdalia</translate></string>
//   </root>
//
// Every child of "root" is one entry whatever its name; a later entry with
// the same key replaces the earlier one. A text longer than kMaxTextBytes is
// logged and cut there, at a character's start: no text the game shows
// comes near it, and a damaged file's megabytes would reach the fonts and
// the window system.
#include <cstddef>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "engine/util/Singleton.h"

namespace Orvik {

class LocaleManager : public Singleton<LocaleManager> {
 public:
  static constexpr std::size_t kMaxTextBytes = 4096;

  LocaleManager() = default;
  ~LocaleManager() = default;

  // Adds the entries of the file (name as given) to the table. A missing
  // file is reported; a document that does not parse, or has no "root",
  // adds nothing and is logged; a text too long is logged and cut. Returns
  // whether entries were read.
  bool Load(const std::string& fileName);

  // The text of key as UTF-16. An empty key gives an empty text; an
  // unknown key or a text that is not valid UTF-8 gives an empty text and is
  // reported. Of the unknown keys only the first is reported, and none
  // after a missing file was: a damaged table asks for one answer, not one
  // per text on the screen; each unknown key is logged once. An empty file
  // counts as reported (the file system reports it).
  std::u16string getStringByNameAsUtf16(const std::string& key) const;
  // The same into out, whose capacity is reused: per-frame draws allocate
  // nothing once it has grown.
  void getStringByNameAsUtf16(const std::string& key, std::u16string& out) const;

  bool HasString(const std::string& key) const { return mStrings.count(key) != 0; }
  const std::map<std::string, std::string>& GetStrings() const { return mStrings; }

 private:
  void NoteMissing(const std::string& key) const;

  std::map<std::string, std::string> mStrings;
  // Look-ups come from the loader threads too.
  mutable std::mutex mMissingMutex;
  mutable bool mMissingReported = false;
  mutable std::set<std::string> mMissingLogged;
};

inline LocaleManager* _GetLocaleManager() {
  return Singleton<LocaleManager>::Get("Orvik.dll", "Source\\Script\\locale_manager", 14, "LocaleManager");
}

// The text of key from the string table, through _GetLocaleManager.
std::u16string getStringByNameAsUtf16(const std::string& key);
void getStringByNameAsUtf16(const std::string& key, std::u16string& out);

}  // namespace Orvik
