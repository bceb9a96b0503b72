#include "tests/fuzz/FuzzWorld.h"

#include <cstdlib>
#include <random>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/log/ReportAssertion.h"
#include "engine/render/TextureManager.h"
#include "engine/script/ScriptFileCache.h"
#include "game/main/GameShell.h"
#include "tests/fuzz/FuzzDevice.h"

// A smaller quarantine of freed memory, as in the tests: with the default
// 256 MiB each input's blocks land on fresh pages the kernel must fault in
// and clear, which took a level target a third of its time; 32 MiB still
// holds what the last inputs freed, where use after free is found. Freed
// pages stay with the process: handing them back to the system every few
// seconds flushed every processor's page tables (a tenth of a screen
// target's time), and the next inputs fault them in again.
extern "C" const char* __asan_default_options() {
  return "quarantine_size_mb=32:allocator_release_to_os_interval_ms=-1";
}

namespace Fuzz {

namespace {
std::string MakeScratch() {
  const char* base = std::getenv("FUZZ_SCRATCH");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path();
  std::filesystem::path folder = root / ("verdalia-fuzz-" + std::to_string(std::random_device()()));
  std::filesystem::create_directories(folder);
  return folder.string();
}
}  // namespace

FuzzWorld& FuzzWorld::Get() {
  static FuzzWorld world;
  return world;
}

FuzzWorld::FuzzWorld() : mScratch(MakeScratch()) {
  setenv("VERDALIA_HEADLESS", "1", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  Orvik::SetAssertionHandler([](const std::string&) { return Orvik::kAssertOk; });
  mLog = std::make_unique<Orvik::LogManager>();
  mFiles = std::make_unique<Orvik::FileSysManager>(mScratch);
  // Search folders come before the start folder: the scratch folder goes
  // first, or a demo file of the same name would hide what a target wrote.
  mFiles->AddSearchPath(mScratch);
  mFiles->AddSearchPath(MEDIA_DIR);
  mRender = std::make_unique<Orvik::RenderSystem>(std::make_unique<FuzzDevice>(), nullptr, 1024u, 768u, true);
  mSprites = std::make_unique<Orvik::SpriteManager>();
  GameShell::Install();
}

FuzzWorld::~FuzzWorld() {
  std::error_code ignored;
  std::filesystem::remove_all(mScratch, ignored);
}

void FuzzWorld::Write(const std::string& name, const uint8_t* data, std::size_t size) {
  // The same bytes as last time are in the file already: most inputs
  // change one of a target's texts, not all of them.
  const auto last = mWritten.find(name);
  if (last != mWritten.end() && last->second.size() == size && std::equal(data, data + size, last->second.begin()))
    return;
  mWritten[name].assign(reinterpret_cast<const char*>(data), size);
  const std::filesystem::path path = std::filesystem::path(mScratch) / name;
  // A new file, not the old one cut: on ext4 a file cut to nothing and
  // written again is written out to the disk as it closes, and the targets
  // write dozens of files an input.
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  // A loading phase open now runs it again at its next read.
  Orvik::ScriptFileCache::Forget(name);
  // Bytes a picture could be read from: a kept picture of this name would
  // be an earlier input's.
  const bool picture = size >= 2 && ((data[0] == 0x89 && data[1] == 'P') || (data[0] == 0xFF && data[1] == 0xD8));
  Orvik::TextureManager* textures = Orvik::TextureManager::Instance();
  if (picture && mKeepLoaded && textures) {
    textures->KeepReleased(false);
    textures->KeepReleased(true);
  }
}

void FuzzWorld::KeepLoaded() {
  if (mKeepLoaded) return;
  mKeepLoaded = true;
  mKeptPhase = new Orvik::ScriptFileCache::Phase;
  if (Orvik::TextureManager* textures = Orvik::TextureManager::Instance()) textures->KeepReleased(true);
}

void FuzzWorld::GiveBack() {
  // What the input's files ran to and what was made of them (effects
  // holding sprites) go with the sprites: an input that leaves memory
  // behind is run again by the fuzzer, and the heap searched for a leak.
  Orvik::ScriptFileCache::ForgetMade();
  for (const auto& [name, bytes] : mWritten) Orvik::ScriptFileCache::Forget(name);
  FreshSprites();
}

Orvik::SpriteManager& FuzzWorld::FreshSprites() {
  // What the open phase made of its files (effects) holds the old sprites.
  Orvik::ScriptFileCache::ForgetMade();
  mSprites.reset();
  mSprites = std::make_unique<Orvik::SpriteManager>();
  return *mSprites;
}

std::pair<std::string, std::string> SplitInput(const uint8_t* data, std::size_t size, const std::string& separator) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  const std::size_t at = input.find(separator);
  if (at == std::string::npos) return {input, {}};
  return {input.substr(0, at), input.substr(at + separator.size())};
}

}  // namespace Fuzz
