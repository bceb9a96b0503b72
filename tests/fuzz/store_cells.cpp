// Any bytes as a store-cell record: the first byte picks the storehouse's
// grid (3 x 4) or the shop shelf's (4 x 3), the rest is the record. A
// record is taken whole or not at all; one that is taken must work as a
// grid and save back to the very bytes it came from.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/util/Random.h"
#include "game/entity/StoreCellManager.h"
#include "tests/fuzz/FuzzWorld.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  Fuzz::FuzzWorld::Get();
  if (size < 1) return 0;
  StoreCellManager cells;
  const bool shelf = data[0] & 1;
  cells.SetGrid(shelf ? 4 : 3, shelf ? 3 : 4);
  const std::size_t before = cells.mCells.size();

  Orvik::BinaryReader in(data + 1, size - 1);
  cells.LoadCells(in);
  if (!in.Ok()) {
    if (cells.mCells.size() != before) std::abort();  // a refused record changes nothing
    return 0;
  }
  Orvik::BinaryWriter out;
  cells.SaveCells(out);
  if (out.Size() != in.Position() || std::memcmp(out.Bytes().data(), data + 1, out.Size()) != 0) std::abort();

  Orvik::SeedRand(static_cast<uint32_t>(size));
  for (int step = 0; step < 8; ++step) {
    cells.Update(0.07f * static_cast<float>(step));
    cells.AddItem(84);
    cells.PickItemAnimatedById(84);
    cells.PickItemAnimatedByNum(static_cast<uint32_t>(step * 3));
    Orvik::Vector2 where;
    cells.StealItem(where);
    cells.GetItemCounts();
    cells.IsFull();
    cells.IsEmpty();
  }
  return 0;
}
