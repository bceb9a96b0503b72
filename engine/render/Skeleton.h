#pragma once
// A tree of bones read from a Lua table, kept as two flat lists: the bones
// in creation order (root first, then depth first in table order), by which
// animation rows are matched, and the draw list, sorted so that a larger
// depth is drawn earlier. A table that names no root gives an empty
// skeleton that updates and draws nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"

namespace Orvik {

class Bone;
class LuaObject;

class Skeleton {
 public:
  Skeleton(const std::string& file, const std::string& tableName);
  virtual ~Skeleton();
  Skeleton(const Skeleton&) = delete;
  Skeleton& operator=(const Skeleton&) = delete;

  Bone* GetBone(uint16_t index);
  Bone* GetDrawBone(uint16_t index);
  std::size_t GetBoneCount() const { return mBones.size(); }

  // The draw order: a before b exactly when a is deeper (larger mZ).
  static bool DrawsBefore(const Bone* a, const Bone* b);
  // A stable sort of the draw list by that rule; it allocates nothing.
  void SortDrawList();
  // The world positions down from the root, and the bones in draw order.
  void Update();
  void Draw();

  Bone* mRoot = nullptr;
  SafeVector<Bone*> mDrawList;
  SafeVector<Bone*> mBones;
  std::string mFile;
  std::string mTable;

 private:
  void ReadChildren(const LuaObject& table, Bone* parent);
  Bone* MakeBone(const LuaObject& table, Bone* parent);

  std::vector<std::unique_ptr<Bone>> mOwned;
};

}  // namespace Orvik
