#include "game/util/HintManager.h"

#include <algorithm>
#include <vector>

#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/util/Hint.h"

HintManager::HintManager() = default;
HintManager::~HintManager() = default;

void HintManager::LoadAll() {
  for (const char* file : {"GameHint.lua", "CharacterHint.lua", "MapHint.lua"}) LoadFile(file);
}

void HintManager::LoadFile(const std::string& file) {
  Orvik::LuaScript script;
  script.DoFile(file);
  Orvik::LuaStackGuard guard(script);
  std::vector<std::string> names;
  script.GetGlobal("HintList").GetStringList(names);
  for (const std::string& name : names)
    if (!mHints.count(name)) mHints.emplace(name, std::make_unique<Hint>(name));
}

void HintManager::Update(float eltime) {
  if (!mShownThisFrame) {
    mCurrent = nullptr;
    mState = 0;
  } else if (mCurrent) {
    mCurrent->mFade = std::min(kFullFade, mCurrent->mFade + eltime);
  }
  mShownThisFrame = 0;
}

Hint* HintManager::GetByName(const std::string& name) const {
  const auto found = mHints.find(name);
  return found == mHints.end() ? nullptr : found->second.get();
}

void HintManager::Show(const std::string& name, int32_t priority, const Orvik::Vector2& position) {
  Hint* hint = GetByName(name);
  if (!hint) return;
  if (mCurrent && priority < static_cast<int32_t>(mPriority)) return;
  if (!mCurrent || mCurrent->mHint != hint) {
    mRecord = Record{hint, 0.0f};
    mCurrent = &mRecord;
  }
  hint->SetPosition(position.x, position.y);
  hint->mShown = 1;
  mPriority = static_cast<uint32_t>(std::max(priority, 0));
  mShownThisFrame = 1;
}

void HintManager::Reset() {
  mCurrent = nullptr;
  mShownThisFrame = 0;
  mPriority = 1;
}
