#pragma once
// The characters' animation sets, each loaded once from its list file, and
// the skeletons lent to the players of each set, given back when a player
// goes and lent again to the next. Lives as long as the Game screen.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/util/Singleton.h"
#include "game/pers/PersAnimation.h"

namespace Orvik {
class Skeleton;
}
class PersAnimation;

class PersAnimationManager : public Orvik::Singleton<PersAnimationManager> {
 public:
  // A name must end within the 50 bytes of a player's record.
  static constexpr std::size_t kMaxNameLength = 49;

  struct PersAnimationSet {
    // Looked up by views, so that a name built per frame costs nothing.
    std::map<std::string, std::unique_ptr<PersAnimation>, std::less<>> mAnimations;
    std::string mSkeletonTable;
    std::string mSkeletonFile;
  };

  PersAnimationManager() = default;
  ~PersAnimationManager();
  PersAnimationManager(const PersAnimationManager&) = delete;
  PersAnimationManager& operator=(const PersAnimationManager&) = delete;

  // A skeleton for a new player of the set; the set's list file is read the
  // first time its id is asked for.
  Orvik::Skeleton* Load(int32_t id, const std::string& file);
  // Reads "SkeletonFile", "SkeletonTable" and "List" of the list file;
  // skeleton receives the set's first skeleton. A name too long for the
  // player's record is logged and left out.
  PersAnimationSet* LoadSet(const std::string& file, int32_t id, Orvik::Skeleton*& skeleton);
  // False when the set or the animation is missing; the report comes once
  // per set and name, not on every frame that asks again.
  bool Get(int32_t id, std::string_view name, PersAnimation*& out);
  // The set of the id, or null.
  const PersAnimationSet* FindSet(int32_t id) const;
  Orvik::Skeleton* TakeSkeleton(int32_t id);
  void ReleaseSkeleton(int32_t id, Orvik::Skeleton* skeleton);

  std::map<int32_t, std::unique_ptr<PersAnimationSet>> mSets;
  std::map<int32_t, std::vector<Orvik::Skeleton*>> mPool;
  std::set<std::pair<int32_t, std::string>> mReported;

 private:
  Orvik::Skeleton* NewSkeleton(const PersAnimationSet& set);
};

PersAnimationManager* _GetPersAnimationManager();
