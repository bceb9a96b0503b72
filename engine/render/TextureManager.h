#pragma once
// Turns image file names into device textures and shares them: each file is
// loaded once, handed to every user with a count of extra owners, and freed
// when its last owner lets it go. Also makes the render textures the game
// draws its picture into.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "engine/util/Singleton.h"

namespace Orvik {

class TextureManager : public Singleton<TextureManager> {
 public:
  explicit TextureManager(Platform::GraphicsDevice* device);
  ~TextureManager();

  // The shared texture of a file, or null when it cannot be loaded. A name
  // that failed is tried again on the next request.
  Texture* Load(const std::string& file);
  // Gives up one ownership; the last one frees the texture, unless released
  // textures are kept.
  void Unload(Texture* texture);
  // While on, a file's texture whose last owner lets it go stays, unowned,
  // and the next Load of that file takes it back instead of reading and
  // uploading the picture again; turned off, those still unowned are freed.
  // A level's start keeps the old level's pictures for the new one.
  void KeepReleased(bool keep);
  // Gives back the device textures of the pictures read from files whose
  // last draw was on another screen than this one; drawn or loaded again,
  // each reads its file anew. Returns the bytes given back.
  std::size_t EvictOtherScreens(uint16_t screen);
  // Reads again the evicted pictures last drawn on that screen: the screen
  // coming back gets them at once rather than one by one at its first draws.
  std::size_t RestoreScreen(uint16_t screen);
  // Pictures read from files and made into textures since the start.
  uint64_t GetFilesLoaded() const { return mFilesLoaded; }
  // A new 1024 x 768 render texture registered under the name, or null.
  Texture* CreateRenderTexture(const std::string& name);
  // Releases and recreates the device textures of all render textures; the
  // objects and their sizes stay.
  void ReleaseRenderTextures();
  void RestoreAllTextures();

  Platform::GraphicsDevice* mDevice = nullptr;  // not owned
  std::map<std::string, std::unique_ptr<Texture>> mTextures;  // by lower-cased name
  std::vector<Texture*> mRenderTextures;  // not owning, creation order

 private:
  bool mKeepReleased = false;
  std::map<std::string, std::unique_ptr<Texture>> mReleased;  // kept, unowned, by lower-cased name
  uint64_t mFilesLoaded = 0;

  Texture* Register(std::string key, std::unique_ptr<Texture> texture);
};

inline TextureManager* _GetTextureManager() {
  return Singleton<TextureManager>::Get("Orvik.dll", "Source\\Render\\TextureManager", 21, "TextureManager");
}

}  // namespace Orvik
