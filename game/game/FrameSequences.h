#pragma once
// The built-in frame tables the plants, the water well and the thieves'
// bags play, and small lookups from good and kind codes.
#include <cstdint>

namespace Orvik {
template <class T>
class Array;
struct Vector2;
}  // namespace Orvik

void InitFrameSequences();
void FreeFrameSequences();

// Numbers 0..40: frame numbers (0..24, 33..38, 40), last-index lists (25..29,
// 39: each sequence's length - 1, in the order its player lists them) and the
// sunflower head's offset lists (30..32).
constexpr int kFrameSequenceCount = 41;
enum class FrameSequenceKind { None, Frames, LastIndices, Offsets };
FrameSequenceKind GetFrameSequenceKind(int number);
// Each gives null for a number that holds another kind of list or none.
Orvik::Array<uint8_t>* GetFrameSequence(int number);
Orvik::Array<float>* GetLastIndexList(int number);
Orvik::Array<Orvik::Vector2>* GetOffsetList(int number);

// The frame of a good in the goods image list; -1 for none.
int GetGoodImageIndex(uint8_t good);
// 0 gardener, 1 worker boy, 2 fairy, 3 thief, 4 buyer.
uint8_t GetPersTypeByKind(uint8_t kind);
// A building's first product; 0 for a kind that is no building.
uint8_t GetBuildingFirstGood(uint8_t kind);
