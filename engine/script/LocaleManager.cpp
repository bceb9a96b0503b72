/*
 * Reads key and text pairs from an XML document into a map of UTF-8 strings, then looks keys up
 * and converts the text to UTF-16 at each request. Load and the look-ups share mMissingReported,
 * through which a failed file read silences later reports of unknown keys. The mutex covers only
 * that flag and the set of logged keys, not the table, so Load must be done before other threads
 * look texts up.
 */
#include "engine/script/LocaleManager.h"

#include <pugixml.hpp>
#include <utf8.h>

#include "engine/file/FileData.h"
#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/script/TextConversion.h"

namespace Orvik {

bool LocaleManager::Load(const std::string& fileName) {
  FileData file;
  FileSysManager* files = _GetFileSysManager();
  if (!files || !files->FindFileData(fileName, file, "rb")) {
    {
      // The inner scope frees the mutex before Verify runs, so look-ups are not held up by the
      // report.
      std::lock_guard lock(mMissingMutex);
      mMissingReported = true;
    }
    Verify(false, "Orvik.dll", "Source\\Script\\locale_manager", "File not load: " + fileName, 32);
    return false;
  }

  // An empty file was reported as it was read: the look-ups would only
  // repeat the news.
  if (file.Size() == 0) {
    std::lock_guard lock(mMissingMutex);
    mMissingReported = true;
  }
  pugi::xml_document document;
  const pugi::xml_parse_result parsed =
      document.load_buffer(file.Text(), static_cast<std::size_t>(file.Size()));
  if (!parsed) {
    LogManager::LogAlways("LocaleManager: %s is not a well-formed document (%s at byte %td); no texts read",
                          fileName.c_str(), parsed.description(), parsed.offset);
    return false;
  }
  const pugi::xml_node root = document.child("root");
  if (!root) {
    LogManager::LogAlways("LocaleManager: %s has no \"root\" element; no texts read", fileName.c_str());
    return false;
  }

  for (const pugi::xml_node entry : root.children()) {
    if (entry.type() != pugi::node_element) continue;
    // A missing child gives an empty string rather than a failure, so an entry without "text"
    // lands under the empty key, which the look-ups answer with an empty text before they search.
    std::string key = entry.child("text").child_value();
    std::string text = entry.child("translate").child_value();
    if (CutUtf8(text, kMaxTextBytes)) {
      LogManager::LogAlways("LocaleManager: %s: the text of \"%s\" is longer than %zu bytes; cut there", fileName.c_str(),
                            key.c_str(), kMaxTextBytes);
    }
    // Kept as it is: the look-up reports it each time it is asked for.
    if (!utf8::is_valid(text.begin(), text.end())) {
      LogManager::LogAlways("LocaleManager: %s: the text of \"%s\" is not valid UTF-8", fileName.c_str(),
                            key.c_str());
    }
    // Last step, because the log lines above still need the key.
    mStrings[std::move(key)] = std::move(text);
  }
  return true;
}

std::u16string LocaleManager::getStringByNameAsUtf16(const std::string& key) const {
  std::u16string result;
  getStringByNameAsUtf16(key, result);
  return result;
}

void LocaleManager::getStringByNameAsUtf16(const std::string& key, std::u16string& out) const {
  out.clear();
  if (key.empty()) return;
  const auto found = mStrings.find(key);
  if (found == mStrings.end()) {
    NoteMissing(key);
    return;
  }
  const std::string& text = found->second;
  // utf8to16 throws on malformed input, so the check has to come first.
  if (!utf8::is_valid(text.begin(), text.end())) {
    Verify(false, "Orvik.dll", "Source\\Script\\locale_manager", "No utf8", 76);
    return;
  }
  utf8::utf8to16(text.begin(), text.end(), std::back_inserter(out));
}

void LocaleManager::NoteMissing(const std::string& key) const {
  // Keys come from the program and its data; a bound keeps a hostile data
  // file from growing the set without end.
  constexpr std::size_t kMaxLoggedKeys = 1024;
  bool report = false;
  {
    std::lock_guard lock(mMissingMutex);
    // At 1024 keys the size test returns before the insert: the 1025th distinct key is neither
    // logged nor reported.
    if (mMissingLogged.size() >= kMaxLoggedKeys || !mMissingLogged.insert(key).second) return;
    // Read and set under one lock, so two threads missing different keys at once cannot both
    // report.
    report = !mMissingReported;
    mMissingReported = true;
  }
  const std::string message = "Don't find getStringByNameAsUtf16: " + key;
  if (report) {
    // The report logs its own line.
    Verify(false, "Orvik.dll", "Source\\Script\\locale_manager", message, 73);
  } else {
    LogManager::LogAlways("%s", message.c_str());
  }
}

std::u16string getStringByNameAsUtf16(const std::string& key) {
  std::u16string result;
  getStringByNameAsUtf16(key, result);
  return result;
}

void getStringByNameAsUtf16(const std::string& key, std::u16string& out) {
  // Cleared here too, since without a manager the member that clears it is not called.
  out.clear();
  if (LocaleManager* locale = _GetLocaleManager()) locale->getStringByNameAsUtf16(key, out);
}

}  // namespace Orvik
