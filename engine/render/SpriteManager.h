#pragma once
// Makes every sprite, keeps each in one list in creation order, and deletes
// it: nothing else deletes a sprite. Callers keep plain pointers and give
// them back through DeleteSprite, or leave them to the manager's end.
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/util/Singleton.h"

namespace Orvik {

class AnimatedMesh;
class AnimatedSprite;
class LuaObject;
class Mesh;
class NullSprite;
class Sprite;

class SpriteManager : public Singleton<SpriteManager> {
 public:
  SpriteManager();
  ~SpriteManager();

  // The whole image; "empty" makes a sprite without texture.
  Sprite* CreateSprite(const std::string& imageFile);
  Sprite* CreateSpriteFromScript(const std::string& scriptFile, const std::string& tableName);
  Sprite* CreateSpriteFromTable(const LuaObject& table);

  AnimatedSprite* CreateAnimatedSprite(const std::string& imageFile);
  AnimatedSprite* CreateAnimatedSpriteFromScript(const std::string& scriptFile, const std::string& tableName);
  AnimatedSprite* CreateAnimatedSpriteFromTable(const LuaObject& table);

  // One cell of width x height over the whole image.
  Mesh* CreateMesh(const std::string& imageFile, uint16_t width, uint16_t height);
  Mesh* CreateMeshFromScript(const std::string& scriptFile, const std::string& tableName);
  AnimatedMesh* CreateAnimatedMeshFromScript(const std::string& scriptFile, const std::string& tableName);
  // From a table of a file already run (a mesh list names many of one
  // file); anything but a table makes an empty mesh.
  AnimatedMesh* CreateAnimatedMeshFromTable(const LuaObject& table);

  // Deletes a listed sprite; anything else (null, already deleted) is ignored.
  void DeleteSprite(NullSprite* sprite);
  void DeleteAll();

  std::size_t GetCount() const { return mSprites.size(); }
  bool Owns(const NullSprite* sprite) const;

 private:
  template <class T>
  T* Keep(std::unique_ptr<T> sprite);

  using List = std::list<std::unique_ptr<NullSprite>>;
  List mSprites;
  // Where each sprite sits in the list, so deleting one is not a search
  // and tearing down a screen of sprites stays linear.
  std::unordered_map<const NullSprite*, List::iterator> mPlaces;
};

inline SpriteManager* _GetSpriteManager() {
  return Singleton<SpriteManager>::Get("Orvik.dll", "Source\\Render\\SpriteManager", 17, "SpriteManager");
}

}  // namespace Orvik
