#pragma once
// What every fuzz target runs in, made once per process: the log (quiet),
// a file system over a scratch data folder searched before the demo data set,
// a render system on a device that draws nothing, and the sprite manager
// (a target that draws texts brings its string table). Assertion reports
// are answered OK, each text and place once; "Assert.txt" lands in the
// current folder, which scripts/fuzz makes a scratch folder of its own.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/file/FileSysManager.h"
#include "engine/log/LogManager.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteManager.h"
#include "engine/script/LocaleManager.h"
#include "engine/script/ScriptFileCache.h"

namespace Fuzz {

class FuzzWorld {
 public:
  static FuzzWorld& Get();
  // The scratch folder goes when the process ends normally.
  ~FuzzWorld();

  // Writes the bytes as a data file of the scratch folder.
  void Write(const std::string& name, const uint8_t* data, std::size_t size);
  void Write(const std::string& name, const std::string& text) {
    Write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }

  // From now on what no input changes stays loaded from one input to the
  // next, as while a screen loads: each data file runs once (one this world
  // writes, again after each write) and a picture let go of stays decoded.
  // For the targets that load whole screens for every input.
  void KeepLoaded();

  // What an input of a target that keeps loaded leaves: the states of the
  // files written, what the phase made, the sprites (FreshSprites).
  void GiveBack();

  // A fresh sprite manager, so that one input's sprites never outlive it;
  // what a loading phase made of its files goes first.
  Orvik::SpriteManager& FreshSprites();
  Orvik::RenderSystem& Render() { return *mRender; }
  const std::string& Scratch() const { return mScratch; }

 private:
  FuzzWorld();

  std::string mScratch;
  std::unique_ptr<Orvik::LogManager> mLog;
  std::unique_ptr<Orvik::FileSysManager> mFiles;
  std::unique_ptr<Orvik::RenderSystem> mRender;
  std::unique_ptr<Orvik::SpriteManager> mSprites;
  bool mKeepLoaded = false;
  // Never closed: the phase is the thread's, whose storage goes before the
  // statics at exit. Held here, where the leak check sees it in use (a
  // pointer no code reads may be optimised away).
  const Orvik::ScriptFileCache::Phase* mKeptPhase = nullptr;
  // What each data file was last written with.
  std::map<std::string, std::string> mWritten;
};

// The input split at the first occurrence of the separator: what comes
// before it and what comes after (empty when there is none).
std::pair<std::string, std::string> SplitInput(const uint8_t* data, std::size_t size, const std::string& separator);

}  // namespace Fuzz
