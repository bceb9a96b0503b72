// Any text as a character animation set's list file and as a table of hand
// corrections: the set is loaded, a player plays each animation it names,
// and the corrections are read and looked up.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/SkeletonManager.h"
#include "engine/util/Vector2.h"
#include "game/pers/CorrectionDataTable.h"
#include "game/pers/PersAnimatedManager.h"
#include "game/pers/PersAnimation.h"
#include "game/pers/PersAnimationManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld& world = Fuzz::FuzzWorld::Get();
  world.FreshSprites();
  world.Write("fuzz_set.lua", data, size);
  Orvik::SkeletonManager skeletons;
  {
    PersAnimationManager sets;
    Orvik::Vector2 owner(300.0f, 400.0f);
    {
      PersAnimatedManager player(1, "fuzz_set.lua", &owner);
      std::vector<std::string> names;
      for (const auto& [id, set] : sets.mSets)
        for (const auto& [name, animation] : set->mAnimations) names.push_back(name);
      for (const std::string& name : names) {
        player.SetAnimation(name);
        for (int step = 0; step < 4; ++step) player.Update(0.3f, static_cast<uint8_t>(step));
      }
      // A second player of the same set takes a new skeleton.
      PersAnimatedManager second(1, "fuzz_set.lua", &owner);
      second.DrawBones();
    }
    CorrectionDataTable corrections;
    corrections.Load("fuzz_set.lua", "ObjList");
    for (const auto& [name, frames] : corrections.mTable)
      for (const auto& [frame, record] : frames) corrections.Get(name, frame);
  }
  return 0;
}
