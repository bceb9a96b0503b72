/*
 * Finds and loads files from a local disk for data whose paths may use backslashes and a different
 * letter case. LoadFile passes a path through Resolve, which tries the exact spelling and then
 * matches part by part against folder listings kept under a mutex. Separately, DirGetFiles records
 * which folder holds each file name, and GetFullPath turns a bare name back into a path that
 * LoadFile can take.
 */
#include "engine/file/FileSysLocal.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"

namespace fs = std::filesystem;

namespace Orvik {

namespace {

// Only A to Z change, as the data's names are ASCII.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

std::string ForwardSlashes(std::string path) {
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  return path;
}

bool Exists(const fs::path& path) {
  std::error_code ec;
  // The link itself is examined, not its target, so a dangling link counts as existing. A status
  // that cannot be read counts as absent.
  return fs::exists(fs::symlink_status(path, ec));
}

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Data files are only ever read; a writing mode would truncate them.
bool IsReadMode(const char* mode) {
  // "r" and "rb" pass; "w", "r+b" and null are refused.
  return mode && mode[0] == 'r' && !std::strchr(mode, '+');
}

}  // namespace

FileSysLocal::FileSysLocal() {
  std::error_code ec;
  // The folder is fixed here, so a later change of working directory does not move relative paths.
  mBaseFolder = fs::current_path(ec);
}

FileSysLocal::FileSysLocal(fs::path baseFolder) : mBaseFolder(std::move(baseFolder)) {}

void FileSysLocal::ClearIndex() {
  mFiles.clear();
  std::lock_guard lock(mListingsMutex);
  mListings.clear();
}

void FileSysLocal::NoteWritten(const std::string& path) {
  fs::path written(ForwardSlashes(path));
  if (!written.is_absolute()) written = mBaseFolder / written;
  std::lock_guard lock(mListingsMutex);
  // Dropping the listing forces a fresh one even if the folder's time stamp is too coarse to show
  // the write. The key has to be built as in FindIgnoringCase: with base /game, writing
  // Data\save.bin drops /game/Data.
  mListings.erase(written.parent_path().lexically_normal().string());
}

// The entry of folder whose name equals component without regard to ASCII
// case; the smallest such name when several differ only in case, so the
// choice does not depend on the order the folder lists them. Listings are
// kept: a missing file (a JPEG without its alpha companion) would otherwise
// list its folder on every load.
std::optional<fs::path> FileSysLocal::FindIgnoringCase(const fs::path& folder, const std::string& component) const {
  std::error_code ec;
  // Taken before the folder is listed: if an entry is added during the listing, the stored time is
  // the older one and the next lookup lists again.
  const fs::file_time_type time = fs::last_write_time(folder, ec);
  if (ec) return std::nullopt;
  const std::string key = folder.lexically_normal().string();
  // Held to the end, because the iterator into mListings and the names it leads to must not be
  // changed by another thread meanwhile.
  std::lock_guard lock(mListingsMutex);
  auto kept = mListings.find(key);
  if (kept == mListings.end() || kept->second.mTime != time) {
    Listing listing{time, {}};
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    for (const fs::directory_iterator end; it != end; it.increment(ec)) {
      if (ec) break;
      std::string name = it->path().filename().string();
      // The lower-case name is the key and the real spelling the value. If Data.txt is kept and
      // DATA.txt follows, the latter replaces it, since A sorts before a.
      auto [place, added] = listing.mNames.try_emplace(LowerAscii(name), name);
      if (!added && name < place->second) place->second = std::move(name);
    }
    kept = mListings.insert_or_assign(key, std::move(listing)).first;
  }
  auto found = kept->second.mNames.find(LowerAscii(component));
  if (found == kept->second.mNames.end()) return std::nullopt;
  return folder / found->second;
}

const std::string& FileSysLocal::GetTypeName() const {
  static const std::string name = "FileSysLocal";
  return name;
}

std::optional<fs::path> FileSysLocal::Resolve(const std::string& path) const {
  const std::string normal = ForwardSlashes(path);
  const fs::path given(normal);
  const fs::path exact = given.is_absolute() ? given : mBaseFolder / given;
  // A correctly spelled path ends here without any folder being listed.
  if (Exists(exact)) return exact;

  // Rebuilds the path one part at a time from the root or base folder. For Images\Hero.PNG where
  // the disk has images/hero.png, the first part becomes images, which is then searched for the
  // second.
  fs::path current = given.is_absolute() ? given.root_path() : mBaseFolder;
  for (const fs::path& part : given.relative_path()) {
    const std::string component = part.string();
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      // Appended as it stands, since a folder listing does not contain the parent entry.
      current /= component;
      continue;
    }
    // An exact match wins over one that differs in case, even when an earlier part needed the
    // search.
    if (Exists(current / part)) {
      current /= part;
      continue;
    }
    std::optional<fs::path> match = FindIgnoringCase(current, component);
    if (!match) return std::nullopt;
    current = std::move(*match);
  }
  return current;
}

bool FileSysLocal::LoadFile(const std::string& path, FileData& out, const char* mode) {
  if (!IsReadMode(mode)) {
    LogManager::LogAlways("FileSysLocal: refused to open %s with mode \"%s\"", path.c_str(), mode ? mode : "");
    return false;
  }
  const std::optional<fs::path> resolved = Resolve(path);
  if (!resolved) return false;

  std::error_code ec;
  // Resolve also accepts folders and dangling links, so the kind is checked before opening.
  if (!fs::is_regular_file(*resolved, ec)) {
    LogManager::LogAlways("FileSysLocal: %s is not a regular file", path.c_str());
    return false;
  }
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(resolved->c_str(), mode));
  if (!file) {
    LogManager::LogAlways("FileSysLocal: cannot open %s: %s", path.c_str(), std::strerror(errno));
    return false;
  }

  // Stays -1 if the seek fails, and ftell gives -1 on error too, so one test below covers both.
  long size = -1;
  if (std::fseek(file.get(), 0, SEEK_END) == 0) size = std::ftell(file.get());
  if (size < 0 || std::fseek(file.get(), 0, SEEK_SET) != 0) {
    LogManager::LogAlways("FileSysLocal: cannot find the size of %s", path.c_str());
    return false;
  }
  // One byte more is kept for the terminating 0.
  if (size >= INT32_MAX) {
    LogManager::LogAlways("FileSysLocal: %s is too large (%ld bytes)", path.c_str(), size);
    return false;
  }
  if (size == 0) {
    // An empty file is reported but, once Verify returns, still loads: Allocate leaves a buffer
    // holding just the 0, and zero bytes read equals the size.
    Verify(false, "Orvik.dll", "Source\\File\\FileSysLocal", "Problem getting file size: " + path, 32);
  }
  if (!out.Allocate(static_cast<int32_t>(size))) return false;

  const std::size_t read = size > 0 ? std::fread(out.Data(), 1, static_cast<std::size_t>(size), file.get()) : 0;
  if (read != static_cast<std::size_t>(size)) {
    LogManager::LogAlways("FileSysLocal: short read of %s (%zu of %ld bytes)", path.c_str(), read, size);
    // Releasing the buffer keeps a partly filled file from passing as loaded.
    out.Release();
    return false;
  }
  return true;
}

void FileSysLocal::DirGetFiles(const std::string& folder) {
  const std::optional<fs::path> resolved = Resolve(folder);
  std::error_code ec;
  fs::directory_iterator it;
  if (resolved) it = fs::directory_iterator(*resolved, ec);
  if (!resolved || ec) {
    Verify(false, "Orvik.dll", "Source\\File\\FileSysLocal",
           "Cannot open requested directory: " + folder + " (FileSysLocal::DirGetFiles)", 147);
    return;
  }
  for (const fs::directory_iterator end; it != end; it.increment(ec)) {
    if (ec) break;
    std::error_code typeError;
    if (!it->is_regular_file(typeError)) continue;
    // Subfolders are not entered. The folder is stored as the caller gave it, not as resolved, so
    // a path built from it goes through Resolve again.
    mFiles.emplace(LowerAscii(it->path().filename().string()), folder);
  }
}

std::string FileSysLocal::GetFullPath(const std::string& name) {
  auto found = mFiles.find(LowerAscii(ForwardSlashes(name)));
  if (found == mFiles.end()) {
    LogManager::LogAlways("File not found: %s", name.c_str());
    return {};
  }
  // The caller's spelling is kept, and Resolve settles the case later. After DirGetFiles("Data")
  // has met Hero.png, asking for HERO.PNG gives Data/HERO.PNG. Keys are bare file names, so a name
  // with a folder in it is not found.
  return found->second + "/" + name;
}

}  // namespace Orvik
