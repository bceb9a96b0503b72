#pragma once
// The built-in frame tables the plants, the water well and the thieves'
// bags play, and small lookups from good and kind codes.
#include <cstdint>

void InitFrameSequences();
void FreeFrameSequences();

// The frame of a good in the goods image list; -1 for none.
int GetGoodImageIndex(uint8_t good);
// 0 gardener, 1 worker boy, 2 fairy, 3 thief, 4 buyer.
uint8_t GetPersTypeByKind(uint8_t kind);
// A building's first product; 0 for a kind that is no building.
uint8_t GetBuildingFirstGood(uint8_t kind);
