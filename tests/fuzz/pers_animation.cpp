// Any text as a character animation set's list file and as a table of hand
// corrections: the set is loaded, a player plays each animation it names,
// and the corrections are read and looked up. What follows a line
// "--record" is read as a player's record: one it takes must save again to
// a record it takes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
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
  const auto [text, record] = Fuzz::SplitInput(data, size, "\n--record\n");
  world.Write("fuzz_set.lua", text);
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
      Orvik::BinaryReader reader(record.data(), record.size());
      player.Load(reader);
      if (reader.Ok()) {
        Orvik::BinaryWriter writer;
        player.Save(writer);
        Orvik::BinaryReader again(writer.Bytes().data(), writer.Bytes().size());
        player.Load(again);
        if (!again.Ok() || !again.AtEnd()) std::abort();
      }
      // A second player of the same set takes a new skeleton.
      PersAnimatedManager second(1, "fuzz_set.lua", &owner);
      second.DrawBones();
    }
    CorrectionDataTable corrections;
    corrections.Load("fuzz_set.lua", "ObjList");
    for (const auto& [name, frames] : corrections.GetTable())
      for (const auto& [frame, record] : frames) corrections.Get(name, frame);
  }
  return 0;
}
