// Any bytes as the journal of copies that a killed run left in a save
// folder of three ids' files, two of them listed players'. Settling it must
// never remove a listed player's file and always end the journal; a
// journal that parses is written back byte for byte.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "game/profile/CopyJournal.h"
#include "game/profile/SharedIds.h"
#include "game/profile/SlotFiles.h"
#include "game/profile/UsersFile.h"
#include "tests/fuzz/FuzzWorld.h"

namespace {

void Put(const std::filesystem::path& path, const uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::filesystem::path folder = std::filesystem::path(Fuzz::FuzzWorld::Get().Scratch()) / "journal";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const uint8_t progress[] = {0x6d, 0x03, 0, 0};
  for (uint32_t id : {0u, 1u, 2u}) Put(SlotFiles::Path(folder.string(), 5, id), progress, sizeof progress);
  Put(CopyJournal::PathIn(folder.string()), data, size);

  Orvik::BinaryReader reader(data, size);
  CopyJournal journal;
  if (CopyJournal::Parse(reader, journal) && journal.Write() != std::vector<unsigned char>(data, data + size))
    std::abort();

  UsersFile list;
  list.mUsers = {{u"a", 0}, {u"b", 1}};
  SharedIds::SettleUnfinished(folder.string(), &list);
  for (uint32_t id : {0u, 1u})
    if (!std::filesystem::exists(SlotFiles::Path(folder.string(), 5, id))) std::abort();
  if (std::filesystem::exists(CopyJournal::PathIn(folder.string()))) std::abort();
  return 0;
}
