/*
 * Looks production kinds up in one constant table and derives product codes and upgrade effect
 * offsets from it. Find returns pointers into the table, so they stay valid for the whole run.
 */
#include "game/entity/BuildingKind.h"

#include <iterator>

#include "game/records/TypeEntity.h"

namespace {

constexpr BuildingKind kKinds[] = {
    {TE_MILL, "Mill", "Mill", 98, 88, {88, 88}, 16, 1, 1, 14, 4, 25, 1, {-168, -131}},
    {TE_JUICER, "Juicer", "Juicer", 89, 84, {84, 84}, 25, 2, 4, 5, 0, 24, 1, {-149, -149}},
    {TE_TOMATOB, "TomatoB", "TomatoB", 92, 85, {85, 85}, 31, 3, 7, 8, 1, 23, 1, {-164, -134}},
    {TE_ROASTER, "Roaster", "Roaster", 115, 114, {114, 95}, 37, 4, 10, 29, 40, 30, 2, {-164, -134}},
    {TE_CONFECTIONERY, "Confectionery", "Confectionery", 122, 110, {110, 118}, 28, 5, 13, 35, 42, 31, 2, {-154, -144}},
    {TE_BAKERY, "Bakery", "Bakery", 104, 110, {110, 110}, 34, 6, 16, 20, 26, 26, 1, {-154, -134}},
    // OilB's offsets are those of level 1; level 2 stands apart.
    {TE_OILB, "OilB", "OilB", 95, 87, {87, 87}, 19, 7, 19, 11, 2, 22, 1, {-154, -134}},
    {TE_SANDWICHB, "SandwichB", "SandwichB", 119, 115, {115, 104}, 40, 8, 22, 32, 38, 28, 2, {-154, -139}},
    {TE_DOUGHB, "DoughB", "DoughB", 110, 98, {98, 113}, 46, 9, 25, 26, 41, 32, 2, {-164, -144}},
    {TE_PACKING, "Packing", "Packing", 101, 86, {86, 86}, 22, 10, 28, 17, 3, 27, 1, {-164, -139}},
    {TE_FRIEDPOTATOES, "FriedPotatoesB", "FriedPotatoes", 107, 101, {101, 95}, 43, 11, 31, 23, 39, 29, 2, {-169, -139}},
};

constexpr float kOilBLevel2EffectX[2] = {-164.0f, -129.0f};

}  // namespace

const BuildingKind* BuildingKind::Find(uint8_t type) {
  for (const BuildingKind& kind : kKinds)
    if (kind.type == type) return &kind;
  return nullptr;
}

// Works only on an entry of kKinds, because the code is the distance from the table's start: the
// second row, TE_JUICER, gives 2. Moving a row changes the codes.
uint16_t BuildingKind::ProductCode() const { return static_cast<uint16_t>(this - std::begin(kKinds) + 1); }

std::optional<float> BuildingKind::UpgradeEffectX(uint8_t doorSide, uint16_t upgrade) const {
  // The press stands in the middle of its plot.
  if (type == TE_JUICER) return upgradeEffectX[0];
  // The juicer has answered before this test, so it gets its -149 even for a door side above 1.
  if (doorSide > 1) return std::nullopt;
  // With door side 0 the offset is -154 at level 1 and -164 at level 2.
  if (type == TE_OILB && upgrade == 2) return kOilBLevel2EffectX[doorSide];
  if (type == TE_OILB && upgrade != 1) return std::nullopt;
  return upgradeEffectX[doorSide];
}
