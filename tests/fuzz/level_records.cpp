// Any bytes as the records of a level save: the goals and money, then a
// tutorial of two groups. A stream the objects cannot hold is refused
// without a crash; one they take is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "game/game/LevelTaskInfo.h"
#include "game/gui/Education.h"
#include "game/profile/SaveLoadManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  SaveLoadManager registry;
  LevelTaskInfo task;
  task.AddGoal(1000, 125);
  Education tutorial("Education1.lua");
  tutorial.mGroups[0].events.resize(2);
  tutorial.mGroups[1].events.resize(1);

  Orvik::BinaryReader reader(data, size);
  if (!registry.LoadAll(reader)) return 0;
  if (task.mMoney < 0 || !(task.mTime >= 0.0f)) std::abort();
  Orvik::BinaryWriter writer;
  registry.SaveAll(writer);
  if (writer.Size() != reader.Position() || std::memcmp(writer.Bytes().data(), data, writer.Size()) != 0) std::abort();
  return 0;
}
