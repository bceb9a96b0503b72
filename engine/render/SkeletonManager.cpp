/*
 * Makes skeletons and holds them by unique_ptr, so the plain pointers handed out stay good while
 * the vector grows.
 */
#include "engine/render/SkeletonManager.h"

#include <algorithm>

namespace Orvik {

SkeletonManager::SkeletonManager() = default;

SkeletonManager::~SkeletonManager() = default;

Skeleton* SkeletonManager::CreateSkeleton(const std::string& file, const std::string& tableName) {
  mSkeletons.push_back(std::make_unique<Skeleton>(file, tableName));
  return mSkeletons.back().get();
}

bool SkeletonManager::DestroySkeleton(Skeleton* skeleton) {
  // Compares addresses without reading through the argument; null matches no entry.
  const auto found = std::find_if(mSkeletons.begin(), mSkeletons.end(),
                                  [skeleton](const auto& kept) { return kept.get() == skeleton; });
  if (found == mSkeletons.end()) return false;
  mSkeletons.erase(found);
  return true;
}

}  // namespace Orvik
