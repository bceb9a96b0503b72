/*
 * Shares textures by lower-cased name and decides how long their pixels stay loaded. Load looks
 * among the textures in use, then among the released ones kept for reuse, and only then reads the
 * file. Unload first takes away extra owners, then keeps or deletes the texture. Evicting by
 * screen frees pixels but keeps the objects, so pointers held by callers remain valid. Render
 * textures sit in mTextures like the others and are also listed in mRenderTextures, by which they
 * are released and remade.
 */
#include "engine/render/TextureManager.h"

#include <algorithm>
#include <cctype>

#include "engine/log/LogManager.h"

namespace Orvik {

namespace {
constexpr unsigned kRenderTextureWidth = 1024;
constexpr unsigned kRenderTextureHeight = 768;

std::string LowerCase(std::string text) {
  // The character goes in as unsigned because tolower is undefined for negative values other than
  // EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}
}  // namespace

TextureManager::TextureManager(Platform::GraphicsDevice* device) : mDevice(device) {}

TextureManager::~TextureManager() {
  for (const auto& [name, texture] : mTextures) LogManager::LogAlways("Unload Texture: %s", name.c_str());
  // These are plain pointers into mTextures, so they are dropped before their owners.
  mRenderTextures.clear();
  mTextures.clear();
  mReleased.clear();
}

Texture* TextureManager::Register(std::string key, std::unique_ptr<Texture> texture) {
  // Zero extra owners means one owner. The key must not be in mTextures yet, since emplace would
  // insert nothing and the returned pointer would not be listed; both callers look first.
  texture->mOwners = 0;
  texture->mKey = key;
  Texture* shared = texture.get();
  mTextures.emplace(std::move(key), std::move(texture));
  return shared;
}

Texture* TextureManager::Load(const std::string& file) {
  const std::string key = LowerCase(file);
  if (auto it = mTextures.find(key); it != mTextures.end()) {
    // Three loads of one name leave mOwners at 2, so the third Unload is the one that lets the
    // texture go.
    it->second->mOwners += 1;
    it->second->Restore();
    return it->second.get();
  }
  if (auto it = mReleased.find(key); it != mReleased.end()) {
    // Moved out before the erase, which would otherwise delete the texture.
    std::unique_ptr<Texture> kept = std::move(it->second);
    mReleased.erase(it);
    kept->Restore();
    return Register(key, std::move(kept));
  }
  auto texture = std::make_unique<Texture>(mDevice);
  // Counts attempts to read a file, failed ones included, but not names found in either map.
  ++mFilesLoaded;
  if (!texture->Load(key)) {
    LogManager::LogAlways("NULL %s", key.c_str());
    return nullptr;
  }
  return Register(key, std::move(texture));
}

namespace {
std::size_t Bytes(const Texture& texture) {
  // Four bytes a pixel: 1024 x 768 gives 3,145,728. The size outlives eviction, so this also works
  // just after Evict.
  return static_cast<std::size_t>(texture.mWidth) * static_cast<std::size_t>(texture.mHeight) * 4;
}
}  // namespace

std::size_t TextureManager::EvictOtherScreens(uint16_t screen) {
  std::size_t bytes = 0;
  int count = 0;
  auto evict = [&](Texture& texture) {
    // A texture that was never drawn has no known screen and is left loaded.
    if (texture.mLastFrame == 0 || texture.mLastScreen == screen) return;
    if (texture.Evict()) {
      bytes += Bytes(texture);
      ++count;
    }
  };
  for (const auto& [name, texture] : mTextures) evict(*texture);
  for (const auto& [name, texture] : mReleased) evict(*texture);
  if (count) LogManager::LogAlways("Textures of other screens given back: %i, %zu bytes", count, bytes);
  return bytes;
}

std::size_t TextureManager::RestoreScreen(uint16_t screen) {
  std::size_t bytes = 0;
  for (const auto& [name, texture] : mTextures) {
    // Released textures are not looked at here; Load restores one when its name is asked for
    // again.
    if (!texture->IsEvicted() || texture->mLastScreen != screen) continue;
    if (texture->Restore()) bytes += Bytes(*texture);
  }
  return bytes;
}

void TextureManager::KeepReleased(bool keep) {
  mKeepReleased = keep;
  // Turning the keeping off deletes the kept textures at once; those in use are not touched.
  if (keep) return;
  for (const auto& [name, texture] : mReleased) LogManager::LogAlways("Unload Texture: %s", name.c_str());
  mReleased.clear();
}

void TextureManager::Unload(Texture* texture) {
  if (!texture) return;
  // The key is read through the pointer, so the texture must still exist. Finding the key is not
  // enough: the entry must hold this very object.
  auto it = mTextures.find(texture->mKey);
  if (it == mTextures.end() || it->second.get() != texture) {
    LogManager::LogAlways("Texture not find");
    return;
  }
  if (texture->mOwners > 0) {
    texture->mOwners -= 1;
    return;
  }
  // Render textures are deleted even while released ones are kept, as they have no file to be read
  // from again.
  const bool renderTexture = std::find(mRenderTextures.begin(), mRenderTextures.end(), texture) != mRenderTextures.end();
  if (mKeepReleased && !renderTexture) {
    mReleased[it->first] = std::move(it->second);
    mTextures.erase(it);
    return;
  }
  LogManager::LogAlways("Unload Texture: %s", it->first.c_str());
  // Taken off this list before its owner is erased, so no dangling pointer stays for
  // ReleaseRenderTextures or RestoreAllTextures.
  std::erase(mRenderTextures, texture);
  mTextures.erase(it);
}

Texture* TextureManager::CreateRenderTexture(const std::string& name) {
  auto texture = std::make_unique<Texture>(mDevice);
  if (!texture->CreateRenderTarget(kRenderTextureWidth, kRenderTextureHeight)) {
    LogManager::LogAlways("Create RenderTexture Failed: %s ", name.c_str());
    return nullptr;
  }
  std::string key = LowerCase(name);
  if (auto it = mTextures.find(key); it != mTextures.end()) {
    // A second render texture of the same name replaces nothing: the new
    // one lives under a numbered name, so neither is leaked or lost.
    std::string unique;
    // With "shadow" taken, the next ones become "shadow#2" and "shadow#3".
    int n = 2;
    do {
      unique = key + "#" + std::to_string(n++);
    } while (mTextures.count(unique));
    key = unique;
  }
  Texture* shared = Register(key, std::move(texture));
  mRenderTextures.push_back(shared);
  return shared;
}

void TextureManager::ReleaseRenderTextures() {
  // The objects and their sizes stay, which RestoreAllTextures relies on.
  for (Texture* texture : mRenderTextures) texture->Release();
}

void TextureManager::RestoreAllTextures() {
  LogManager::LogAlways("RestoreAllTextures - begin");
  for (Texture* texture : mRenderTextures) {
    // Remakes the target inside the same object, again without alpha, so callers' pointers stay
    // good. Textures read from files are not handled here.
    if (!texture->CreateRenderTarget(static_cast<unsigned>(texture->mWidth), static_cast<unsigned>(texture->mHeight))) {
      LogManager::LogAlways("Restore RenderTexture Failed");
    }
  }
  LogManager::LogAlways("RestoreAllTextures - end");
}

}  // namespace Orvik
