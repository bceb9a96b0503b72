/*
 * Fills a fixed table of numbered animation lists and answers small lookups on good and kind
 * codes. InitFrameSequences builds the table in passes: frame numbers first, then last indices
 * measured from those frames, then drawing offsets. The getters check a number through
 * GetFrameSequenceKind and hand out pointers into the one global table, so callers own nothing and
 * find the lists empty before the fill and after FreeFrameSequences. The lookups at the end are
 * plain switches that never touch the table.
 */
#include "game/game/FrameSequences.h"

#include <span>

#include "engine/util/Array.h"
#include "engine/util/Vector2.h"
#include "game/game/LevelCodes.h"

namespace {

// One slot per number; only the member of the slot's own kind is ever filled.
// Unnamed arrays, so filling and clearing them leaves no trace in "Array.log".
struct FrameSequenceSlot {
  Orvik::Array<uint8_t> frames;
  Orvik::Array<float> lastIndices;
  Orvik::Array<Orvik::Vector2> offsets;
};

FrameSequenceSlot gFrameSequences[kFrameSequenceCount];

// Frame numbers, by sequence number. The sunflower's late sequences start
// with a run of empty frames, given as a count.
constexpr uint8_t kSeq0[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 5, 6};
// Carrot (84).
constexpr uint8_t kSeq1[] = {1, 2, 3, 4, 5, 6, 5, 7, 5, 6, 5, 7};
constexpr uint8_t kSeq2[] = {1, 2, 3, 4, 3, 5, 3, 6, 3};
constexpr uint8_t kSeq3[] = {1, 2, 3, 4, 5, 6, 5, 3, 5};
// Tomato (85).
constexpr uint8_t kSeq4[] = {1, 2, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 7, 8, 7, 6,
                               7, 8, 7, 6, 7, 8, 7, 6, 7, 8, 7, 9, 10, 11, 12, 15, 16, 17, 18, 19, 20, 21, 22,
                               23, 24, 25, 26, 27, 24, 25, 26, 27, 24, 25, 26, 27, 24};
// The first 42 steps, up to frame 12, are the same as in kSeq4. This one then inserts 13, 14, 13
// and branches off after frame 19. kSeq6 follows it for 53 steps, up to frame 30, so a change to
// the common opening has to be made in all three to keep them in step.
constexpr uint8_t kSeq5[] = {1, 2, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 7, 8, 7, 6,
                               7, 8, 7, 6, 7, 8, 7, 6, 7, 8, 7, 9, 10, 11, 12, 13, 14, 13, 15, 16, 17, 18, 19,
                               28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 36, 37, 38, 39, 36, 37, 38, 39,
                               36};
constexpr uint8_t kSeq6[] = {1, 2, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 4, 5, 4, 3, 2, 1, 10, 9, 8, 7, 6, 7, 8, 7, 6,
                               7, 8, 7, 6, 7, 8, 7, 6, 7, 8, 7, 9, 10, 11, 12, 13, 14, 13, 15, 16, 17, 18, 19,
                               28, 29, 30, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 49, 52, 49, 50, 49, 52,
                               49, 50, 49, 52, 49};
constexpr uint8_t kSeq7[] = {13, 13, 13, 13, 13, 13, 12, 11, 10, 1};
constexpr uint8_t kSeq8[] = {49, 36, 24, 13};
// Potatoes (86).
constexpr uint8_t kSeq9[] = {16, 14, 13, 14, 15, 14, 13, 14, 15, 14, 13, 14, 15, 14, 13, 14, 16, 3, 2, 1, 2,
                               3, 2, 1, 4, 1, 2, 3, 2, 1, 4, 1, 2, 3, 2, 1, 4, 1, 2, 3, 2, 1, 4, 5, 6, 7, 8,
                               9, 10, 9, 11, 12, 11, 9, 10, 9, 11, 12, 11, 9, 10, 9, 11, 12, 11, 9, 10, 9, 11,
                               12, 11, 9};
constexpr uint8_t kSeq10[] = {12, 13, 14, 13, 12, 13, 14, 13, 12, 13, 14, 13, 12, 13, 14, 13, 15, 16, 1, 2, 3,
                               2, 1, 16, 1, 2, 3, 2, 1, 16, 1, 2, 3, 2, 1, 16, 1, 2, 3, 4, 5, 6, 7, 8, 9, 8,
                               10, 11, 10, 8, 9, 8, 10, 11, 10, 8, 9, 8, 10, 11, 10, 8, 9, 8};
constexpr uint8_t kSeq11[] = {13, 14, 15, 14, 13, 14, 15, 14, 13, 14, 15, 14, 13, 14, 15, 14, 13, 16, 3, 2, 1,
                               4, 1, 2, 3, 2, 1, 4, 1, 2, 3, 2, 1, 4, 1, 2, 3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 9,
                               11, 12, 11, 9, 10, 9, 11, 12, 11, 9, 10, 9, 11, 12, 11, 9};
constexpr uint8_t kSeq12[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// Sunflower (87).
constexpr uint8_t kSeq13[] = {1, 2, 3, 4, 5, 4, 6, 3, 6, 4, 5, 4, 6, 3, 6, 4, 5, 4, 6, 3, 6, 4, 5, 4, 6, 3, 2,
                               3, 6, 7, 8, 9, 10, 11, 12, 11, 10, 9, 10, 11, 12, 11, 10, 9, 10, 11, 12, 11,
                               10, 9, 10, 11, 12, 11, 10, 9};
constexpr uint8_t kSeq14[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 9, 7, 8, 9, 8, 7, 8, 9, 8, 7, 8, 9};
constexpr uint8_t kSeq15[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
// The same nine frames as kSeq15. The two sequences differ only in their run of empty frames, 44
// here against 38.
constexpr uint8_t kSeq16[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
constexpr uint8_t kSeq17[] = {9, 11, 6, 3, 2, 1};
constexpr uint8_t kSeq18[] = {14, 15, 16, 9};
// Wheat (88).
constexpr uint8_t kSeq19[] = {1, 2, 3, 4, 5, 6, 25, 26, 27, 26, 25, 28, 25, 26, 27, 26, 25, 28, 25, 26, 27,
                               26, 25, 28, 25, 26, 27, 26, 25, 28, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                               18, 19, 20, 21, 22, 21, 20, 24, 20, 21, 22, 21, 20, 24, 20, 21, 22, 21, 20, 24,
                               20, 21, 22, 21, 20, 24, 20};
constexpr uint8_t kSeq20[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 10, 7, 8, 9, 8, 7, 10, 7, 8, 9, 8, 7, 10, 7, 8,
                               9, 8, 7, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26,
                               29, 30, 31, 32, 33, 32, 31, 30, 31, 32, 33, 32, 31, 30, 31, 32, 33, 32, 31, 30,
                               31, 32, 33, 32, 31};
constexpr uint8_t kSeq21[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 8, 7, 31, 10, 11, 12, 13, 14, 15, 16, 15, 17, 21, 20,
                               23, 24, 23, 25, 26, 27, 28, 29, 28, 27, 30, 27, 28, 29, 28, 27, 30, 27, 28, 29,
                               28, 27, 30, 27, 28, 29, 28, 27, 30, 27};
// A repeated number holds that picture for more steps: frame 7 stays for ten steps before the run
// down to 1.
constexpr uint8_t kSeq22[] = {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 6, 5, 4, 2, 1};
constexpr uint8_t kSeq23[] = {31, 7, 7, 7, 6, 5, 4, 2, 1};
constexpr uint8_t kSeq24[] = {27, 7, 7, 7, 6, 5, 4, 2, 1};
// Water well.
constexpr uint8_t kSeq33[] = {1, 2, 3, 4, 5, 1, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17};
constexpr uint8_t kSeq34[] = {1, 1, 2, 3, 4, 5, 6, 7, 8, 1, 9, 10, 11, 12, 13, 14, 15, 8};
constexpr uint8_t kSeq35[] = {1, 1, 1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
constexpr uint8_t kSeq36[] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr uint8_t kSeq37[] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
constexpr uint8_t kSeq38[] = {1, 1, 1, 1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14};
// Thieves' bags.
constexpr uint8_t kSeq40[] = {1, 2, 3, 4, 5, 6, 7, 8, 8, 9, 10, 5, 6};

struct FrameTable {
  // Used directly as an index into gFrameSequences with no range check, so it must stay within 0
  // to kFrameSequenceCount - 1.
  int number;
  // Zeros added ahead of the values. Sequence 14 has 34 of them and 22 values, so it is 56 steps
  // long and its first picture comes at index 34.
  int leadingZeros;
  std::span<const uint8_t> values;
};

// The numbers here must be those GetFrameSequenceKind reports as Frames. A table filed under, say,
// 30 would be filled but never handed out by GetFrameSequence.
constexpr FrameTable kFrameTables[] = {
    {0, 0, kSeq0},
    {1, 0, kSeq1},
    {2, 0, kSeq2},
    {3, 0, kSeq3},
    {4, 0, kSeq4},
    {5, 0, kSeq5},
    {6, 0, kSeq6},
    {7, 0, kSeq7},
    {8, 0, kSeq8},
    {9, 0, kSeq9},
    {10, 0, kSeq10},
    {11, 0, kSeq11},
    {12, 0, kSeq12},
    {13, 0, kSeq13},
    {14, 34, kSeq14},
    {15, 38, kSeq15},
    {16, 44, kSeq16},
    {17, 0, kSeq17},
    {18, 0, kSeq18},
    {19, 0, kSeq19},
    {20, 0, kSeq20},
    {21, 0, kSeq21},
    {22, 0, kSeq22},
    {23, 0, kSeq23},
    {24, 0, kSeq24},
    {33, 0, kSeq33},
    {34, 0, kSeq34},
    {35, 0, kSeq35},
    {36, 0, kSeq36},
    {37, 0, kSeq37},
    {38, 0, kSeq38},
    {40, 0, kSeq40},
};

// Each entry is the last index of one sequence, so the players know where
// each sequence ends.
struct LastIndexTable {
  int number;
  // How many of the sources are real. Unlisted sources are zero, which is itself a valid sequence
  // number, so reading all six for list 25 would add the last index of sequence 0 three times.
  int count;
  int sources[6];
};

// The order of the sources is the order of the finished list, so swapping two of them changes
// which entry belongs to which sequence. Sequences 0, 8, 18 and 40 appear in no list.
constexpr LastIndexTable kLastIndexTables[] = {
    {25, 3, {1, 3, 2}},                  // carrot
    {26, 4, {4, 5, 6, 7}},               // tomato
    {27, 4, {9, 10, 11, 12}},            // potatoes
    {28, 5, {13, 14, 15, 16, 17}},       // sunflower
    {29, 6, {19, 20, 21, 22, 23, 24}},   // wheat
    {39, 6, {33, 34, 35, 36, 37, 38}},   // water well
};

// Where the sunflower's head is drawn, per step of sequences 14, 15 and 16.
struct OffsetTable {
  int number;
  int leadingZeros;
  Orvik::Vector2 values[5];
  // Lists 31 and 32 fill four of the five places. The count keeps the unused fifth one out of the
  // finished list.
  int count;
};

// Each list comes out twelve entries long: 7 + 5 for number 30, 8 + 4 for 31 and 32. The first
// real offset is therefore at index 7 or 8.
const OffsetTable kOffsetTables[] = {
    {30, 7, {{-7, -26}, {-7, -26}, {-5, -21}, {-3, -11}, {-5, -12}}, 5},
    {31, 8, {{14, 1}, {14, 6}, {15, 9}, {14, 12}}, 4},
    {32, 8, {{-20, 8}, {-22, 11}, {-20, 12}, {-21, 16}}, 4},
};

bool IsNumber(int number) { return number >= 0 && number < kFrameSequenceCount; }

}  // namespace

void InitFrameSequences() {
  // From scratch, so a second game screen never finds the tables doubled.
  FreeFrameSequences();
  for (const FrameTable& table : kFrameTables) {
    Orvik::Array<uint8_t>& frames = gFrameSequences[table.number].frames;
    // The padding goes in before the values, because a step's index is its position in the array.
    for (int k = 0; k < table.leadingZeros; ++k) frames.Add(0);
    for (uint8_t value : table.values) frames.Add(value);
  }
  // Has to follow the frame pass, since it measures the finished arrays, padding included.
  // Sequences 1, 3 and 2 have 12, 9 and 9 steps, so list 25 becomes 11, 8, 8. Sequence 14 counts
  // its 34 zeros and gives 55.
  for (const LastIndexTable& table : kLastIndexTables) {
    Orvik::Array<float>& list = gFrameSequences[table.number].lastIndices;
    for (int k = 0; k < table.count; ++k) {
      list.Add(static_cast<float>(gFrameSequences[table.sources[k]].frames.GetUsed() - 1));
    }
  }
  for (const OffsetTable& table : kOffsetTables) {
    Orvik::Array<Orvik::Vector2>& list = gFrameSequences[table.number].offsets;
    for (int k = 0; k < table.leadingZeros; ++k) list.Add(Orvik::Vector2(0.0f, 0.0f));
    for (int k = 0; k < table.count; ++k) list.Add(table.values[k]);
  }
}

// Empties the lists but leaves the slots in place. A pointer from one of the getters still points
// at its slot afterwards and sees the new contents once InitFrameSequences has run again.
void FreeFrameSequences() {
  for (FrameSequenceSlot& slot : gFrameSequences) {
    slot.frames.Clear();
    slot.lastIndices.Clear();
    slot.offsets.Clear();
  }
}

// Asking for the wrong kind gives null instead of an empty array: 25 is a valid number but holds
// last indices, so it yields null here and a list from GetLastIndexList.
Orvik::Array<uint8_t>* GetFrameSequence(int number) {
  if (!IsNumber(number) || GetFrameSequenceKind(number) != FrameSequenceKind::Frames) return nullptr;
  return &gFrameSequences[number].frames;
}

Orvik::Array<float>* GetLastIndexList(int number) {
  if (!IsNumber(number) || GetFrameSequenceKind(number) != FrameSequenceKind::LastIndices) return nullptr;
  return &gFrameSequences[number].lastIndices;
}

Orvik::Array<Orvik::Vector2>* GetOffsetList(int number) {
  if (!IsNumber(number) || GetFrameSequenceKind(number) != FrameSequenceKind::Offsets) return nullptr;
  return &gFrameSequences[number].offsets;
}

// The special ranges are tested first because IsNumber accepts them too. Thus 39 gives
// LastIndices, 40 falls through to Frames, and 41 or a negative number gives None.
FrameSequenceKind GetFrameSequenceKind(int number) {
  if ((number >= 25 && number <= 29) || number == 39) return FrameSequenceKind::LastIndices;
  if (number >= 30 && number <= 32) return FrameSequenceKind::Offsets;
  if (IsNumber(number)) return FrameSequenceKind::Frames;
  return FrameSequenceKind::None;
}

// The codes have gaps, so the index cannot be computed from the code: 89 gives 5 but 92 gives 6.
// Test for -1 before using the result as a frame.
int GetGoodImageIndex(uint8_t good) {
  switch (good) {
    case 84: return 0;
    case 85: return 1;
    case 86: return 2;
    case 87: return 3;
    case 88: return 4;
    case 89: return 5;
    case 92: return 6;
    case 95: return 7;
    case 98: return 8;
    case 101: return 9;
    case 104: return 10;
    case 107: return 11;
    case 110: return 12;
    case 113: return 13;
    case 114: return 14;
    case 115: return 15;
    case 118: return 16;
    case 119: return 17;
    case 122: return 18;
    case 126: return 19;
    case 127: return 20;
    case 128: return 21;
    case GOOD_MONEY: return 27;
    default: return -1;   // order variants and unknown codes have no picture
  }
}

// The kinds listed for types 1 and 2 are together exactly the building kinds of
// GetBuildingFirstGood. A new building needs a case in both functions, or its character comes out
// as a buyer.
uint8_t GetPersTypeByKind(uint8_t kind) {
  switch (kind) {
    case 5: return 0;  // gardener
    case 26:
    case 30:
    case 34:
    case 46:
    case 50:
    case 62: return 1;  // worker boy
    case 38:
    case 42:
    case 54:
    case 58:
    case 66: return 2;  // fairy
    case 136: return 3;  // thief
    // There is no error value: an unknown kind is also answered with 4.
    default: return 4;   // buyer
  }
}

// Each good returned for a known kind has a picture in GetGoodImageIndex. Kind 26 gives good 98,
// for example, which is image 8.
uint8_t GetBuildingFirstGood(uint8_t kind) {
  switch (kind) {
    case 26: return 98;
    case 30: return 89;
    case 34: return 92;
    case 38: return 115;
    case 42: return 122;
    case 46: return 104;
    case 50: return 95;
    case 54: return 119;
    case 58: return 110;
    case 62: return 101;
    case 66: return 107;
    default: return 0;
  }
}
