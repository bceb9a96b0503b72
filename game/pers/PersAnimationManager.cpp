/*
 * Keeps the animation sets by id and lends skeletons to their players. The first Load of an id
 * runs the set's Lua file and builds its animations; later ones reuse the set and need just a
 * skeleton, pooled or new. Get then finds animations by name, and ReleaseSkeleton puts a skeleton
 * back for the next player of the same id. Animations stay owned by their set, so the pointers Get
 * gives out last no longer than the set.
 */
#include "game/pers/PersAnimationManager.h"

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/Skeleton.h"
#include "engine/render/SkeletonManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"
#include "game/pers/PersAnimation.h"

namespace {
constexpr const char* kSource = "Source\\Pers\\PersAnimationManager";
}

PersAnimationManager* _GetPersAnimationManager() {
  return Orvik::Singleton<PersAnimationManager>::Get("Game.exe", kSource, 0, "PersAnimationManager");
}

// Destroys the skeletons lying in the pool. One still lent to a player is not in mPool and is not
// touched here.
PersAnimationManager::~PersAnimationManager() {
  for (auto& [id, set] : mSets) {
    Orvik::LogManager::LogAlways("DEL ID %i", id);
    for (auto& [name, animation] : set->mAnimations) Orvik::LogManager::LogAlways("del anim %s", name.c_str());
  }
  mSets.clear();
  Orvik::SkeletonManager* skeletons = Orvik::SkeletonManager::Instance();
  for (auto& [id, list] : mPool)
    for (Orvik::Skeleton* skeleton : list)
      if (skeletons) skeletons->DestroySkeleton(skeleton);
  mPool.clear();
}

Orvik::Skeleton* PersAnimationManager::NewSkeleton(const PersAnimationSet& set) {
  Orvik::SkeletonManager* skeletons = Orvik::SkeletonManager::Instance();
  return skeletons ? skeletons->CreateSkeleton(set.mSkeletonFile, set.mSkeletonTable) : nullptr;
}

Orvik::Skeleton* PersAnimationManager::Load(int32_t id, const std::string& file) {
  const auto found = mSets.find(id);
  // The file matters on the first call for an id; after that it is merely logged, and the set
  // already loaded is used whatever file is named.
  if (found == mSets.end()) {
    Orvik::LogManager::LogAlways("LOAD id %i,%s", id, file.c_str());
    Orvik::Skeleton* skeleton = nullptr;
    // Loading the set needs a skeleton anyway, and that same one goes to the first player.
    LoadSet(file, id, skeleton);
    return skeleton;
  }
  Orvik::LogManager::LogAlways("SKEL id %i,%s", id, file.c_str());
  if (Orvik::Skeleton* pooled = TakeSkeleton(id)) return pooled;
  return NewSkeleton(*found->second);
}

PersAnimationManager::PersAnimationSet* PersAnimationManager::LoadSet(const std::string& file, int32_t id,
                                                                      Orvik::Skeleton*& skeleton) {
  Orvik::LuaScript script;
  script.DoFile(file);
  Orvik::LuaStackGuard guard(script);
  auto set = std::make_unique<PersAnimationSet>();
  const Orvik::LuaObject skeletonFile = script.GetGlobal("SkeletonFile");
  // A missing name is reported and loading goes on with an empty string in the set.
  if (Orvik::Verify(skeletonFile.IsString(), "Orvik.dll", kSource,
                    "Not found SkeletonFile in " + file + " (PersAnimatedManager::PersAnimatedManager)", 0))
    set->mSkeletonFile = skeletonFile.ToString();
  const Orvik::LuaObject skeletonTable = script.GetGlobal("SkeletonTable");
  if (Orvik::Verify(skeletonTable.IsString(), "Orvik.dll", kSource,
                    "Not found SkeletonTable in " + file + " (PersAnimatedManager::PersAnimatedManager)", 0))
    set->mSkeletonTable = skeletonTable.ToString();
  const Orvik::LuaObject list = script.GetGlobal("List");
  Orvik::Verify(list.IsTable(), "Orvik.dll", kSource, file + " not found: List (PersAnimatedManager::PersAnimatedManager)",
                0);
  // The skeleton has to exist before the list is read, because each animation is loaded against
  // it.
  skeleton = TakeSkeleton(id);
  if (!skeleton) skeleton = NewSkeleton(*set);
  // Without a list or a skeleton the set stays empty but is still stored below, so the next Load
  // does not run the file again.
  if (list.IsTable() && skeleton) {
    list.ForEachItem([&](int, const Orvik::LuaObject& entry) {
      // An entry is a pair of name and path, such as {"walk", "walk.lua"}; one of another shape is
      // passed over and the rest still load.
      if (!entry.IsTable()) return;
      const Orvik::LuaObject name = entry.GetItem(1);
      const Orvik::LuaObject path = entry.GetItem(2);
      if (!name.IsString() || !path.IsString()) return;
      const std::string animationName = name.ToString();
      if (animationName.size() > kMaxNameLength) {
        Orvik::LogManager::LogAlways("%s: animation name of %zu characters left out", file.c_str(), animationName.size());
        return;
      }
      if (set->mAnimations.count(animationName)) return;  // the first of a name stays
      auto animation = std::make_unique<PersAnimation>();
      animation->Load(path.ToString(), *skeleton);
      animation->mName = animationName;
      Orvik::LogManager::LogAlways("loa anim %s", animationName.c_str());
      set->mAnimations.emplace(animationName, std::move(animation));
    });
  }
  // Taken before the move, which leaves set empty.
  PersAnimationSet* result = set.get();
  mSets[id] = std::move(set);
  return result;
}

// Sets out to null when the set or the name is unknown, so a caller cannot go on with an old
// pointer. A missing name is reported once for each set id, and later requests just return false.
bool PersAnimationManager::Get(int32_t id, std::string_view name, PersAnimation*& out) {
  out = nullptr;
  const auto set = mSets.find(id);
  if (set != mSets.end()) {
    const auto found = set->second->mAnimations.find(name);
    if (found != set->second->mAnimations.end()) out = found->second.get();
  }
  if (out) return true;
  // A character asks for its animation every frame: one report is enough.
  if (mReported.emplace(id, std::string(name)).second)
    Orvik::Verify(false, "Game.exe", kSource, "Don't find animation " + std::string(name) + " (PersAnimationManager::Get())",
                  0);
  return false;
}

// Unlike Get, reports nothing when the id is unknown, which suits checking a saved record.
const PersAnimationManager::PersAnimationSet* PersAnimationManager::FindSet(int32_t id) const {
  const auto found = mSets.find(id);
  return found == mSets.end() ? nullptr : found->second.get();
}

Orvik::Skeleton* PersAnimationManager::TakeSkeleton(int32_t id) {
  const auto found = mPool.find(id);
  if (found == mPool.end() || found->second.empty()) return nullptr;
  Orvik::Skeleton* skeleton = found->second.front();
  // Removing it from the pool keeps two players from posing the same skeleton. It comes out as it
  // was released, oldest first, with its last pose still on it.
  found->second.erase(found->second.begin());
  return skeleton;
}

// Null is ignored, so a player that got no skeleton can release without a check. The caller has to
// drop its pointer afterwards, since the next Load of this id may lend the skeleton out again.
void PersAnimationManager::ReleaseSkeleton(int32_t id, Orvik::Skeleton* skeleton) {
  if (skeleton) mPool[id].push_back(skeleton);
}
