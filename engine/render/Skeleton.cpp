/*
 * Builds a tree of bones from a nested Lua table, then places and draws it. The constructor makes
 * the root, and ReadChildren and MakeBone call down through the nested tables for the rest. mOwned
 * holds the bones, while mBones and mDrawList hold plain pointers to the same objects. Sorting
 * touches mDrawList alone, so indices into mBones keep their meaning.
 */
#include "engine/render/Skeleton.h"

#include "engine/log/LogManager.h"
#include "engine/log/ReportAssertion.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/Bone.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LuaObject.h"
#include "engine/script/LuaScript.h"
#include "engine/script/LuaStackGuard.h"

namespace Orvik {

namespace {
constexpr const char* kModule = "Orvik.dll";
constexpr const char* kSource = "Source\\Util\\Skeleton";

// {script file, table name} or {image file}.
AnimatedSprite* ReadSprite(const LuaObject& sprite) {
  if (!sprite.IsTable()) return nullptr;
  LuaStackGuard guard(sprite.GetState());
  const LuaObject first = sprite.GetItem(1);
  const LuaObject second = sprite.GetItem(2);
  if (!first.IsString()) return nullptr;
  // Two strings select a table in a script file; with a single string it is taken as an image
  // file.
  if (second.IsString()) return _GetSpriteManager()->CreateAnimatedSpriteFromScript(first.ToString(), second.ToString());
  return _GetSpriteManager()->CreateAnimatedSprite(first.ToString());
}
}  // namespace

Skeleton::Skeleton(const std::string& file, const std::string& tableName)
    : mDrawList("Bone*"), mBones("Bone*"), mFile(file), mTable(tableName) {
  LuaScript script;
  script.DoFile(file, true);
  LuaStackGuard guard(script);
  const LuaObject table = script.GetGlobal(tableName);
  if (!table.IsTable()) {
    Verify(false, kModule, kSource, file + " not found: " + tableName + " (Skeleton::Skeleton)", 0);
  }
  std::string rootName;
  if (!table.ReadString("Name", rootName)) {
    // Nothing is built: an empty skeleton is safe to update and draw.
    Verify(false, kModule, kSource, "error create: " + tableName + " (Skeleton::Skeleton)", 0);
    return;
  }
  mOwned.push_back(std::make_unique<Bone>());
  mRoot = mOwned.back().get();
  mRoot->mName = rootName;
  mDrawList.push_back(mRoot);
  mBones.push_back(mRoot);
  ReadChildren(table, mRoot);
  // Places the whole tree once, so the bones have positions before the first call of Update.
  mRoot->Update(true);
  SortDrawList();
}

Skeleton::~Skeleton() {
  LogManager::LogAlways("Skeleton::~Skeleton()");
  // The lists point into mOwned, so they are emptied before the bones themselves go.
  mDrawList.clear();
  mBones.clear();
  mOwned.clear();
}

void Skeleton::ReadChildren(const LuaObject& table, Bone* parent) {
  table.ForEachTable([this, parent](const LuaObject&, const LuaObject& entry) {
    // ForEachTable also hands over tables such as Pos or Sprite; without a string Name they are no
    // bones, and nothing below them is read.
    if (!entry.GetField("Name").IsString()) return;
    Bone* bone = MakeBone(entry, parent);
    ReadChildren(entry, bone);
  });
}

Bone* Skeleton::MakeBone(const LuaObject& table, Bone* parent) {
  LuaStackGuard guard(table.GetState());
  mOwned.push_back(std::make_unique<Bone>());
  // The bone lives on the heap, so this pointer stays good when mOwned grows and moves its
  // elements.
  Bone* bone = mOwned.back().get();
  table.ReadString("Name", bone->mName);
  bone->mSprite = ReadSprite(table.GetField("Sprite"));
  table.ReadVector2("Pos", bone->mLocalPos);
  table.ReadVector2("Rot", bone->mRotCentre);
  table.ReadNumber("Z", bone->mZ);
  bone->mParent = parent;
  parent->mChildren[bone->mName] = bone;
  mDrawList.push_back(bone);
  mBones.push_back(bone);
  return bone;
}

Bone* Skeleton::GetBone(uint16_t index) {
  if (index >= mBones.size()) Verify(false, kModule, kSource, "Index out of bounds (Skeleton::GetBone)", 0);
  return mBones[index];
}

Bone* Skeleton::GetDrawBone(uint16_t index) {
  if (index >= mDrawList.size()) Verify(false, kModule, kSource, "Index out of bounds (Skeleton::GetDrawBone)", 0);
  return mDrawList[index];
}

// The strict comparison is false both ways for equal depths, which lets such bones keep their
// order in the sort.
bool Skeleton::DrawsBefore(const Bone* a, const Bone* b) { return a->mZ > b->mZ; }

void Skeleton::SortDrawList() {
  // Straight insertion: stable, in place and without the buffer a library
  // stable sort takes, since animations sort their few bones every key frame.
  for (std::size_t i = 1; i < mDrawList.size(); ++i) {
    // Held aside because the shifting overwrites its slot. Depths 1, 3, 2 become 3, 1, 2 and then
    // 3, 2, 1.
    Bone* bone = mDrawList.data()[i];
    std::size_t k = i;
    for (; k > 0 && DrawsBefore(bone, mDrawList.data()[k - 1]); --k) mDrawList.data()[k] = mDrawList.data()[k - 1];
    mDrawList.data()[k] = bone;
  }
}

void Skeleton::Update() {
  // mRoot stays null when the table gave no name.
  if (mRoot) mRoot->Update(true);
}

void Skeleton::Draw() {
  for (Bone* bone : mDrawList) bone->Draw();
}

}  // namespace Orvik
