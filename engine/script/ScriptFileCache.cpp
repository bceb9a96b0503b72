#include "engine/script/ScriptFileCache.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>

#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace Orvik {

namespace {
struct Kept {
  std::unique_ptr<LuaScript> script;
  std::size_t bytes = 0;  // what it held when kept
};

struct ThreadCache {
  int depth = 0;
  // By the lower-cased name.
  std::unordered_map<std::string, Kept> scripts;
  std::size_t keptBytes = 0;
  std::size_t maxKeptBytes = ScriptFileCache::kMaxKeptBytes;
  // By the lower-cased name, then the maker's key.
  std::unordered_map<std::string, std::unordered_map<std::string, std::shared_ptr<const void>>> made;
};
thread_local ThreadCache tCache;
std::mutex gRunsMutex;
std::map<std::string, uint64_t, std::less<>> gRuns;

// Files are looked up as DoFile looks them up.
std::string Key(std::string name) {
  std::transform(name.begin(), name.end(), name.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return name;
}

void CountRun(const std::string& file) {
  std::lock_guard lock(gRunsMutex);
  ++gRuns[file];
}
}  // namespace

ScriptFileCache::Phase::Phase() { ++tCache.depth; }

ScriptFileCache::Phase::~Phase() {
  if (--tCache.depth == 0) {
    tCache.made.clear();
    tCache.scripts.clear();
    tCache.keptBytes = 0;
  }
}

void ScriptFileCache::Read(const std::string& name, bool reportIfMissing,
                           const std::function<void(LuaScript&)>& read) {
  ReadKept(name, reportIfMissing, read);
}

bool ScriptFileCache::ReadKept(const std::string& name, bool reportIfMissing,
                               const std::function<void(LuaScript&)>& read) {
  const std::string file = Key(name);
  if (tCache.depth > 0) {
    if (auto it = tCache.scripts.find(file); it != tCache.scripts.end()) {
      LuaScript& script = *it->second.script;
      LuaStackGuard guard(script);
      read(script);
      return true;
    }
  }
  auto script = std::make_unique<LuaScript>();
  CountRun(file);
  const bool failed = script->DoFile(file, reportIfMissing);
  {
    LuaStackGuard guard(*script);
    read(*script);
  }
  // A missing file is looked for, and reported, at every read. One that ran
  // into an error is kept as it stopped: running it again gives the same,
  // and a runaway one would cost every read its whole budget.
  if (tCache.depth == 0 || (failed && script->GetLastError() == "File not load: " + file)) return false;
  const std::size_t bytes = script->GetMemoryUsed();
  if (tCache.keptBytes + bytes > tCache.maxKeptBytes) return false;
  if (tCache.scripts.emplace(file, Kept{std::move(script), bytes}).second) tCache.keptBytes += bytes;
  return true;
}

std::shared_ptr<const void> ScriptFileCache::MadeAny(const std::string& name, const std::string& key,
                                                     bool reportIfMissing, const Maker& make) {
  const std::string file = Key(name);
  if (tCache.depth > 0) {
    if (auto it = tCache.made.find(file); it != tCache.made.end())
      if (auto value = it->second.find(key); value != it->second.end()) return value->second;
  }
  std::shared_ptr<const void> value;
  const bool kept = ReadKept(file, reportIfMissing, [&](LuaScript& script) { value = make(script); });
  // Only what a kept state made: a missing file is made afresh each time.
  if (kept) tCache.made[file][key] = value;
  return value;
}

void ScriptFileCache::Forget(const std::string& name) {
  const std::string file = Key(name);
  tCache.made.erase(file);
  if (auto it = tCache.scripts.find(file); it != tCache.scripts.end()) {
    tCache.keptBytes -= it->second.bytes;
    tCache.scripts.erase(it);
  }
}

void ScriptFileCache::ForgetMade() { tCache.made.clear(); }

void ScriptFileCache::SetMaxKeptBytes(std::size_t bytes) { tCache.maxKeptBytes = bytes; }

uint64_t ScriptFileCache::GetRuns(const std::string& file) {
  const std::string key = Key(file);
  std::lock_guard lock(gRunsMutex);
  const auto it = gRuns.find(key);
  return it == gRuns.end() ? 0 : it->second;
}

}  // namespace Orvik
