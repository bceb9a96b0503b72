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
// the same key replaces the earlier one.
#include <map>
#include <string>

#include "engine/util/Singleton.h"

namespace Orvik {

class LocaleManager : public Singleton<LocaleManager> {
 public:
  LocaleManager() = default;
  ~LocaleManager() = default;

  // Adds the entries of the file (name as given) to the table. A missing
  // file is reported; a document that does not parse, or has no "root",
  // adds nothing and is logged. Returns whether entries were read.
  bool Load(const std::string& fileName);

  // The text of key as UTF-16. An empty key gives an empty text; an
  // unknown key or a text that is not valid UTF-8 is reported and gives an
  // empty text.
  std::u16string getStringByNameAsUtf16(const std::string& key) const;
  // The same into out, whose capacity is reused: per-frame draws allocate
  // nothing once it has grown.
  void getStringByNameAsUtf16(const std::string& key, std::u16string& out) const;

  bool HasString(const std::string& key) const { return mStrings.count(key) != 0; }
  const std::map<std::string, std::string>& GetStrings() const { return mStrings; }

 private:
  std::map<std::string, std::string> mStrings;
};

inline LocaleManager* _GetLocaleManager() {
  return Singleton<LocaleManager>::Get("Orvik.dll", "Source\\Script\\locale_manager", 14, "LocaleManager");
}

// The text of key from the string table, through _GetLocaleManager.
std::u16string getStringByNameAsUtf16(const std::string& key);
void getStringByNameAsUtf16(const std::string& key, std::u16string& out);

}  // namespace Orvik
