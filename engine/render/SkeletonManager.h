#pragma once
// Makes and owns every skeleton, in creation order. A skeleton lives until
// it is destroyed here or the manager ends, which must come before the
// sprite manager's end (the bones give their sprites back).
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Skeleton.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class SkeletonManager : public Singleton<SkeletonManager> {
 public:
  SkeletonManager();
  virtual ~SkeletonManager();

  Skeleton* CreateSkeleton(const std::string& file, const std::string& tableName);
  // Deletes a skeleton of this manager; false, changing nothing, otherwise.
  bool DestroySkeleton(Skeleton* skeleton);
  std::size_t GetCount() const { return mSkeletons.size(); }

 private:
  std::vector<std::unique_ptr<Skeleton>> mSkeletons;
};

inline SkeletonManager* _GetSkeletonManager() {
  return Singleton<SkeletonManager>::Get("Orvik.dll", "Source\\Util\\SkeletonManager", 0, "SkeletonManager");
}

}  // namespace Orvik
