#pragma once
// Every hint window of the game by name, and which single one is on
// screen. Whoever wants a hint asks for it every frame with Show: hover
// hints at priority 1, tutorial tips at 2. A hint comes up once it has been
// asked for without a break for its delay, fades in over a tenth of a
// second, and goes in the first frame in which nobody asks for it, whatever
// else is asked for. While a request of priority 2 waits or shows, requests
// of priority 1 are ignored; once nobody asks for it, they count again.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/util/SafeVector.h"
#include "engine/util/Vector2.h"
#include "game/util/Hint.h"

namespace Orvik {
class LuaScript;
}

class HintManager {
 public:
  struct HintEntry {
    std::unique_ptr<Hint> hint;
    // Seconds asked for while waiting; the fade value once current.
    float wait = 0.0f;
    uint8_t requested = 0;
    // Asked for since the last update, at any priority.
    uint8_t asked = 0;
  };

  static constexpr int32_t kHoverPriority = 1;
  static constexpr int32_t kTipPriority = 2;
  // A tip starts its wait here, so it shows after its delay less this.
  static constexpr float kTipHeadStart = 1.1f;
  static constexpr float kFadeRate = 10.0f;
  static constexpr float kFullFade = 3.0f;

  HintManager();
  ~HintManager();
  HintManager(const HintManager&) = delete;
  HintManager& operator=(const HintManager&) = delete;

  // "GameHint.lua", then "CharacterHint.lua" (whose names are kept in list
  // order), then "MapHint.lua".
  void LoadAll();
  // Adds every hint the file's "HintList" names. A file that cannot be
  // read is reported once, as one damaged file, and the names it would have
  // given are not reported one by one; a hint it lists but cannot keep is
  // reported, for its file, once one of them is asked for.
  void Load(const std::string& file, bool keepNames);
  // The first file that lists a name defines its hint.
  void Add(const std::string& name, const std::string& file);
  // Null, reported once per name, for a name no hint file defines (logged
  // only while a hint file could not be read: its report stands for it).
  HintEntry* GetByName(const std::string& name);
  // Asks for the hint this frame at a point of the 1024 x 768 screen.
  void Show(const std::string& name, int32_t priority, const Orvik::Vector2& position);
  void Update(float eltime);
  // Takes the current hint off the screen at once.
  void HideCurrent();
  // No current hint, no request, priority 1; the waits are kept.
  void Reset();
  void Clear();

  // The opacity the current hint is drawn with: nothing up to a fade value
  // of 2, full at 3.
  static float Opacity(float fade) { return fade > 1.0f ? fade - 2.0f : 0.0f; }

  std::map<std::string, HintEntry> mEntries;
  HintEntry* mCurrent = nullptr;
  // Somebody asked for a hint since the last update.
  uint8_t mRequestFlag = 0;
  // The names "CharacterHint.lua" lists, for the buyers' portraits.
  Orvik::SafeVector<std::string> mCharacterHints;
  int32_t mPriority = kHoverPriority;
  // Whether the map is the current screen; the hints sit a little off there.
  std::function<bool()> mOnMapScreen;

 private:
  // False when the hint cannot be kept.
  bool Add(Orvik::LuaScript& script, const std::string& name, const std::string& file);
  // The report of a damaged hint file, once per file.
  void ReportFile(const std::string& file, const std::string& description, int line);
  void Drop(HintEntry& entry);
  // The requests of the frame are spent.
  void EndFrame();
  // Marks the entry asked for in this frame.
  void Ask(HintEntry& entry);

  // The entries asked for since the last update, and how many wait.
  std::vector<HintEntry*> mAsked;
  int mRequested = 0;
  std::set<std::string> mReportedNames;
  // Hint files that gave no list of names, and those reported.
  std::set<std::string> mUnreadableFiles;
  std::set<std::string> mReportedFiles;
  // Hints listed but left out (no skin to draw them with), by name: their
  // file.
  std::map<std::string, std::string> mLeftOut;
};
