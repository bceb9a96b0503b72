#include "game/util/HintManager.h"

#include <algorithm>
#include <vector>

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace {
constexpr const char* kModule = "Game.exe";
constexpr const char* kSource = "Source\\Util\\HintManager";
}  // namespace

HintManager::HintManager() = default;

HintManager::~HintManager() { Clear(); }

void HintManager::LoadAll() {
  Load("GameHint.lua", false);
  Load("CharacterHint.lua", true);
  Load("MapHint.lua", false);
}

void HintManager::Load(const std::string& file, bool keepNames) {
  if (keepNames) mCharacterHints.clear();
  // One run of the file serves every hint it defines.
  Orvik::LuaScript script;
  const bool failed = script.DoFile(file, true);
  std::vector<std::string> names;
  bool listed = false;
  {
    Orvik::LuaStackGuard guard(script);
    const Orvik::LuaObject list = script.GetGlobal("HintList");
    listed = list.IsTable();
    list.ForEachPair([&names](const Orvik::LuaObject&, const Orvik::LuaObject& value) {
      if (value.IsString()) names.push_back(value.ToString());
    });
  }
  for (const std::string& name : names) {
    if (!Add(script, name, file)) mLeftOut.emplace(name, file);
    if (keepNames) mCharacterHints.push_back(name);
  }
  if (!failed && listed) return;
  // The hints of a file that could not be read are unknown: any name asked
  // for may have been one of them, and the file's report stands for all.
  mUnreadableFiles.insert(file);
  // A missing or empty file has had its report from the loader.
  if (script.FileReported()) return;
  const std::string why = failed ? script.GetLastError() : "no HintList";
  ReportFile(file, "Damaged hint file: " + file + ": " + why + " (HintManager::Load)", 40);
}

void HintManager::ReportFile(const std::string& file, const std::string& description, int line) {
  if (!mReportedFiles.insert(file).second) return;
  Orvik::ReportAssertion(kModule, kSource, description, line);
}

void HintManager::Add(const std::string& name, const std::string& file) {
  if (mEntries.count(name)) return;
  Orvik::LuaScript script;
  script.DoFile(file, true);
  Add(script, name, file);
}

bool HintManager::Add(Orvik::LuaScript& script, const std::string& name, const std::string& file) {
  if (mEntries.count(name)) return true;
  auto hint = std::make_unique<Hint>();
  hint->mOnMapScreen = &mOnMapScreen;
  if (!hint->Load(script, file, name)) return false;
  mEntries.emplace(name, HintEntry{std::move(hint), 0.0f, 0});
  return true;
}

HintManager::HintEntry* HintManager::GetByName(const std::string& name) {
  const auto found = mEntries.find(name);
  if (found != mEntries.end()) return &found->second;
  // Asked for every frame while the mouse rests on its object: one report
  // says it all.
  if (!mReportedNames.insert(name).second) return nullptr;
  // A hint its file defines unusably: one report for the file, whichever
  // of its hints is asked for first.
  if (const auto left = mLeftOut.find(name); left != mLeftOut.end()) {
    ReportFile(left->second,
               "Damaged hint file: " + left->second + ": the hint " + name + " cannot be drawn (HintManager::GetByName)",
               133);
    return nullptr;
  }
  const std::string description = "Double name: " + name + " (HintManager::GetByName)";
  if (mUnreadableFiles.empty()) {
    Orvik::ReportAssertion(kModule, kSource, description, 133);
  } else {
    Orvik::LogManager::LogAlways("%s", description.c_str());
  }
  return nullptr;
}

void HintManager::Show(const std::string& name, int32_t priority, const Orvik::Vector2& position) {
  HintEntry* entry = GetByName(name);
  if (entry) Ask(*entry);
  if (entry && entry != mCurrent && mPriority <= priority) {
    mPriority = priority;
    const bool starting = entry->requested == 0;
    if (mCurrent) {
      Drop(*mCurrent);
      if (priority != kTipPriority) entry->wait = 0.0f;
      mCurrent = nullptr;
    }
    // A tip's wait starts with a head start; asked for again in the next
    // frames it keeps counting from there.
    if (priority == kTipPriority && starting) entry->wait = kTipHeadStart;
    entry->hint->SetPosition(position.x, position.y);
    if (!entry->requested) ++mRequested;
    entry->requested = 1;
  }
  mRequestFlag = 1;
}

void HintManager::Update(float eltime) {
  // A hint goes in the first frame nobody asks for it, also while others
  // are asked for: the object the mouse left, or a tip its tutorial moved
  // past, must not stand in front of what is asked for now.
  if (mCurrent && !mCurrent->asked) {
    Drop(*mCurrent);
    mPriority = kHoverPriority;
    mCurrent = nullptr;
  }
  if (mCurrent) {
    mCurrent->wait = std::min(kFullFade, mCurrent->wait + kFadeRate * eltime);
    EndFrame();
    return;
  }
  // Most frames wait for no hint: the table is walked only when some do.
  bool pending = false;
  for (auto it = mEntries.begin(); mRequested > 0 && it != mEntries.end(); ++it) {
    HintEntry& entry = it->second;
    if (!entry.requested) continue;
    if (!entry.asked) {
      Drop(entry);
      continue;
    }
    pending = true;
  }
  // Nobody waits for the priority a tip raised: hover hints count again.
  if (!pending) mPriority = kHoverPriority;
  for (auto it = mEntries.begin(); mRequested > 0 && it != mEntries.end(); ++it) {
    HintEntry& entry = it->second;
    if (!entry.requested) continue;
    entry.wait += eltime;
    if (entry.wait > entry.hint->mDelay) {
      entry.wait = entry.hint->mDelay;
      mCurrent = &entry;
      EndFrame();
      // The new hint lives through the next frame even without a request.
      Ask(entry);
      return;
    }
  }
  EndFrame();
}

void HintManager::EndFrame() {
  mRequestFlag = 0;
  for (HintEntry* entry : mAsked) entry->asked = 0;
  mAsked.clear();
}

void HintManager::Ask(HintEntry& entry) {
  if (!entry.asked) mAsked.push_back(&entry);
  entry.asked = 1;
}

void HintManager::HideCurrent() {
  if (!mCurrent) return;
  Drop(*mCurrent);
  mPriority = kHoverPriority;
  mCurrent = nullptr;
}

void HintManager::Reset() {
  mCurrent = nullptr;
  mRequestFlag = 0;
  mPriority = kHoverPriority;
}

void HintManager::Clear() {
  mCurrent = nullptr;
  mAsked.clear();
  mRequested = 0;
  mEntries.clear();
}

void HintManager::Drop(HintEntry& entry) {
  if (entry.requested) --mRequested;
  entry.requested = 0;
  entry.wait = 0.0f;
}
