// The store cells: putting goods in, taking, stealing and counting them, the
// arriving and leaving animation, the saved record (against bytes laid by
// hand) and how a damaged record is refused, and what reaches the renderer.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"
#include "engine/render/AnimatedSprite.h"
#include "engine/render/RenderData.h"
#include "engine/util/Random.h"
#include "game/entity/StoreCellManager.h"
#include "tests/engine/drawables/DrawableWorld.h"

namespace {

// These ids are the raw bytes that a cell stores and the record holds, so the records and expected
// counts below depend on them. Zero is left out because a cell uses it to mean empty.
constexpr uint8_t kCarrot = 84;
constexpr uint8_t kTomato = 85;
constexpr uint8_t kMilk = 98;

class StoreCells : public testing::Test {
 protected:
  // The window is opened first because Logged() searches the text it collects. Each cell gets its
  // own position, so a place handed back by the manager identifies one cell: cell 5 is column 1,
  // row 1 and stands at (150, 240).
  StoreCells() {
    mLog.OpenDebugWindow();
    mCells.SetGrid(4, 3);  // the shop's shelf
    for (int k = 0; k < 12; ++k) {
      mCells.mCells[k].mCellPos = Orvik::Vector2(100.0f + 50 * (k % 4), 200.0f + 40 * (k / 4));
    }
  }

  StoreCell& Cell(int k) { return mCells.mCells[static_cast<std::size_t>(k)]; }
  // The added newline pins the end of the logged line, so a text ending in ", 1" does not match
  // one ending in ", 12". The start is not pinned, so anything logged in front of the text on the
  // same line is accepted.
  bool Logged(const std::string& line) const { return mLog.mDebugWindow->mText.find(line + "\n") != std::string::npos; }

  Orvik::LogManager mLog;
  TestSupport::AssertionRecorder mReports;
  StoreCellManager mCells;
};

// mProgress counts seconds and mRate is its direction: 1 while arriving, 0 at rest, -1 while
// leaving. Two steps of 0.3 would make 0.6, so the second must stop at exactly 0.5 and drop the
// rate to 0.
TEST_F(StoreCells, ArrivingUnitRisesForHalfASecondThenRests) {
  ASSERT_TRUE(mCells.AddItem(kCarrot));
  EXPECT_EQ(Cell(0).mGood, kCarrot);
  EXPECT_EQ(Cell(0).mRate, 1.0f);
  EXPECT_TRUE(mCells.HasItem(kCarrot)) << "ready while arriving";
  mCells.Update(0.3f);
  EXPECT_FLOAT_EQ(Cell(0).mProgress, 0.3f);
  EXPECT_EQ(Cell(0).mRate, 1.0f);
  mCells.Update(0.3f);
  EXPECT_EQ(Cell(0).mProgress, 0.5f);
  EXPECT_EQ(Cell(0).mRate, 0.0f);
}

// Picking only turns the direction round; the progress already made is kept. From 0.2 a step of
// 0.2 brings the unit to 0, where it still holds its cell, and only the next small step takes it
// below 0 and empties the cell.
TEST_F(StoreCells, UnitPickedWhileArrivingLeavesFromWhereItIs) {
  mCells.AddItem(kCarrot);
  mCells.Update(0.2f);
  ASSERT_TRUE(mCells.PickItemAnimatedById(kCarrot));
  EXPECT_TRUE(Logged("PickItemAnimatedById() объект будет забран после окончания анимации, 0"));
  EXPECT_FLOAT_EQ(Cell(0).mProgress, 0.2f);
  EXPECT_EQ(Cell(0).mRate, -1.0f);
  EXPECT_FALSE(mCells.HasItem(kCarrot)) << "a leaving unit is no longer there for anyone";
  EXPECT_FALSE(mCells.PickItemAnimatedById(kCarrot));
  mCells.Update(0.2f);
  EXPECT_EQ(Cell(0).mGood, kCarrot) << "still in its cell until it is below the edge";
  mCells.Update(1.0f / 60.0f);
  EXPECT_EQ(Cell(0).mGood, 0);
  EXPECT_EQ(Cell(0).mRate, 0.0f);
  EXPECT_TRUE(mCells.AddItem(kTomato));
  EXPECT_EQ(Cell(0).mGood, kTomato) << "the cell is free again";
}

// PutItem() skips the arrival and sets the unit down at progress 0.5 with rate 0. Leaving then
// takes the full way: 0.4 seconds leave 0.1, and the next 0.2 pass below 0 and clear the cell.
TEST_F(StoreCells, RestingUnitLeavesFromTheTop) {
  mCells.PutItem(kCarrot);
  EXPECT_EQ(Cell(0).mProgress, 0.5f);
  EXPECT_EQ(Cell(0).mRate, 0.0f);
  ASSERT_TRUE(mCells.PickItemAnimatedById(kCarrot));
  EXPECT_EQ(Cell(0).mProgress, 0.5f);
  mCells.Update(0.4f);
  EXPECT_EQ(Cell(0).mGood, kCarrot);
  mCells.Update(0.2f);
  EXPECT_EQ(Cell(0).mGood, 0);
}

// mUsable governs filling only, while looking up and counting go by the good. Of twelve milks,
// cells 3 and 7 are cleared and cell 11 becomes a tomato, which leaves nine milks and one tomato,
// the tomato counted although its cell is closed.
TEST_F(StoreCells, ClosedCellsAreNeverFilledButTheirGoodsCount) {
  for (int k = 0; k < 12; ++k) mCells.PutItem(kMilk);
  for (int k : {3, 7}) {
    Cell(k).Clear();
    Cell(k).mUsable = 0;
  }
  Cell(11).mUsable = 0;  // closed, yet holding milk (as loaded from a save)
  EXPECT_TRUE(mCells.IsFull()) << "the only empty cells are closed";
  EXPECT_FALSE(mCells.AddItem(kCarrot));
  EXPECT_FALSE(mCells.PutItem(kCarrot));
  EXPECT_EQ(Cell(3).mGood, 0);
  Cell(11).mGood = kTomato;
  EXPECT_TRUE(mCells.HasItem(kTomato)) << "usability is not looked at";
  EXPECT_EQ(mCells.GetItemCounts(), (std::map<uint8_t, int32_t>{{kMilk, 9}, {kTomato, 1}}));
  EXPECT_FALSE(mCells.IsEmpty());
}

// With no cells there is neither an empty place nor a good, so both questions are answered yes.
// Callers must not take full and empty for opposites.
TEST_F(StoreCells, EmptyAndFullOfAGridWithoutCells) {
  StoreCellManager none;
  EXPECT_TRUE(none.IsFull());
  EXPECT_TRUE(none.IsEmpty());
  EXPECT_FALSE(none.AddItem(kCarrot));
  Orvik::Vector2 where(7, 7);
  EXPECT_FALSE(none.StealItem(where));
  EXPECT_FALSE(none.PickItemAnimatedByNum(0));
}

// Zero marks an empty cell, so a search for good 0 would otherwise match each empty cell and a
// store of 0 would seem to succeed without placing anything.
TEST_F(StoreCells, GoodZeroIsRefusedEverywhere) {
  EXPECT_FALSE(mCells.AddItem(0));
  EXPECT_FALSE(mCells.PutItem(0));
  EXPECT_FALSE(mCells.RemoveItem(0));
  EXPECT_FALSE(mCells.PickItemAnimatedById(0));
  EXPECT_TRUE(Logged("PickItemAnimatedById() нельзя забрать пустоту"));
  EXPECT_TRUE(mCells.IsEmpty());
}

// Cell 0 holds a resting tomato, cell 1 a carrot told to leave and cell 2 a carrot still arriving.
// The search goes in cell order and logs each cell's rate and good, hence the steps 0, -1 and 1,
// then empties cell 2 on the spot without any animation.
TEST_F(StoreCells, RemoveTakesTheFirstReadyUnitAtOnceLoggingEachCellVisited) {
  mCells.PutItem(kTomato);
  mCells.PutItem(kCarrot);
  mCells.AddItem(kCarrot);
  mCells.PickItemAnimatedById(kCarrot);  // cell 1 leaves
  ASSERT_TRUE(mCells.RemoveItem(kCarrot));
  EXPECT_TRUE(Logged("step=0 id=85"));
  EXPECT_TRUE(Logged("step=-1 id=84"));
  EXPECT_TRUE(Logged("step=1 id=84"));
  EXPECT_EQ(Cell(1).mGood, kCarrot) << "the leaving one is left to leave";
  EXPECT_EQ(Cell(2).mGood, 0);
  EXPECT_EQ(Cell(2).mRate, 0.0f);
  EXPECT_FALSE(mCells.RemoveItem(kMilk));
}

// Number 12 is one past the last cell, and cell 5 is inside the grid but empty, so the two
// refusals log different lines. The line for the empty cell carries the name of
// PickItemAnimatedById(), and the check must match that text as it is written.
TEST_F(StoreCells, PickByNumber) {
  mCells.PutItem(kCarrot);
  mCells.AddItem(kTomato);
  EXPECT_FALSE(mCells.PickItemAnimatedByNum(12));
  EXPECT_TRUE(Logged("PickItemAnimatedByNum() Выход за предела массива 12>=12 "));
  EXPECT_FALSE(mCells.PickItemAnimatedByNum(5));
  EXPECT_TRUE(Logged("PickItemAnimatedById() нельзя забрать пустоту"));
  ASSERT_TRUE(mCells.PickItemAnimatedByNum(1));
  EXPECT_TRUE(Logged("PickItemAnimatedByNum() объект будет забран после окончания анимации, 1"));
  EXPECT_EQ(Cell(1).mRate, -1.0f);
  // No Update() has run since the tomato was added, so its progress is still 0 when it turns
  // round.
  EXPECT_EQ(Cell(1).mProgress, 0.0f) << "an arriving unit leaves from where it is";
  EXPECT_FALSE(mCells.PickItemAnimatedByNum(1)) << "already leaving";
  ASSERT_TRUE(mCells.PickItemAnimatedByNum(0));
  EXPECT_EQ(Cell(0).mProgress, 0.5f);

  // Fewer cells held than the grid promises: the index is checked against both.
  mCells.mCells.resize(6);
  // Index 8 fits the grid of 4 by 3 but not the six cells now held, and the logged limit is the
  // smaller number. The refusal must go through the log alone and raise no assertion report.
  EXPECT_FALSE(mCells.PickItemAnimatedByNum(8));
  EXPECT_TRUE(Logged("PickItemAnimatedByNum() Выход за предела массива 8>=6 "));
  EXPECT_EQ(mReports.Count(), 0u);
}

// A refused theft must leave the caller's position alone. The start value (-1, -1) matches no
// cell, so a place written by mistake would show.
TEST_F(StoreCells, NothingToStealWhileTheOnlyGoodsAreLeaving) {
  mCells.PutItem(kCarrot);
  mCells.PutItem(kTomato);
  mCells.PickItemAnimatedByNum(0);
  mCells.PickItemAnimatedByNum(1);
  Orvik::Vector2 where(-1, -1);
  EXPECT_FALSE(mCells.StealItem(where));
  EXPECT_EQ(where, Orvik::Vector2(-1, -1));
  EXPECT_EQ(Cell(0).mGood, kCarrot);
}

// The thief gathers the ready units in cell order and takes one generator number modulo their
// count. Closed cell 5 is among the candidates and leaving cell 4 is not, so there are three to
// choose from.
TEST_F(StoreCells, ThiefTakesTheUnitTheSeededGeneratorPoints) {
  // Ready units in cells 2, 5 (closed) and 9; cell 4 is leaving.
  for (int k : {2, 4, 5, 9}) {
    // Each good is different (86, 88, 89 and 93), so a count of zero for one of them proves that
    // this very unit is gone.
    Cell(k).mGood = static_cast<uint8_t>(kCarrot + k);
    Cell(k).mProgress = 0.5f;
  }
  Cell(4).mRate = -1.0f;
  Cell(5).mUsable = 0;
  const int candidates[] = {2, 5, 9};
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    // The same seed is set twice: once to work out the expected cell, and once more so that
    // StealItem() draws that same number. A theft that used up another number before choosing
    // would break the match.
    Orvik::SeedRand(seed);
    const int expected = candidates[Orvik::Rand() % 3];
    const uint8_t good = Cell(expected).mGood;
    Orvik::SeedRand(seed);
    StoreCellManager copy;
    copy.SetGrid(4, 3);
    // Stealing empties a cell, so each seed works on a fresh copy of the cells and the next one
    // again finds all three candidates.
    copy.mCells = mCells.mCells;
    Orvik::Vector2 where;
    ASSERT_TRUE(copy.StealItem(where));
    EXPECT_EQ(where, Cell(expected).mCellPos) << "seed " << seed;
    EXPECT_EQ(copy.mCells[expected].mGood, 0) << "seed " << seed;
    EXPECT_EQ(copy.GetItemCounts().count(good), 0u) << "seed " << seed;
    EXPECT_EQ(copy.mCells[4].mGood, kCarrot + 4) << "a leaving unit is never taken";
  }
}

// The picked carrot still occupies its cell, yet it is no longer counted: three put in and one
// leaving make two.
TEST_F(StoreCells, CountsOnlyReadyUnits) {
  mCells.PutItem(kCarrot);
  mCells.PutItem(kCarrot);
  mCells.PutItem(kCarrot);
  mCells.PickItemAnimatedById(kCarrot);
  EXPECT_EQ(mCells.GetItemCounts(), (std::map<uint8_t, int32_t>{{kCarrot, 2}}));
}

// ---- the record ----

// Little-endian bytes laid by hand.
struct Bytes {
  // Each call appends and returns the same object, so a record is written as one chain in the
  // order of its fields. The bytes are laid without BinaryWriter, so an error shared by the writer
  // and the reader cannot hide.
  std::vector<uint8_t> data;
  Bytes& U8(uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& U16(uint16_t v) { return U8(v & 0xFF).U8(v >> 8); }
  Bytes& I32(int32_t v) {
    // The shifts are done on the unsigned value, so a negative number such as -1 gives the four
    // bytes FF FF FF FF without relying on how signed values shift.
    const auto u = static_cast<uint32_t>(v);
    return U8(u & 0xFF).U8((u >> 8) & 0xFF).U8((u >> 16) & 0xFF).U8(u >> 24);
  }
  Bytes& F32(float v) {
    int32_t bits;
    // The float's bits are copied, not converted, so NaN and infinity reach the record just as
    // they are.
    std::memcpy(&bits, &v, 4);
    return I32(bits);
  }
  // One cell takes 1 + 2 + 4 + 1 + 4 + 4 + 4 = 20 bytes. The order of the fields is the record's
  // layout and must follow what LoadCells() reads.
  Bytes& Cell(uint8_t good, uint16_t reserved, float progress, uint8_t usable, float x, float y, float rate) {
    return U8(good).U16(reserved).F32(progress).U8(usable).F32(x).F32(y).F32(rate);
  }
};

// A storehouse grid: 3 x 4, carrots resting, arriving and leaving, one
// reserved tomato, the last row closed.
Bytes StorehouseRecord(int changed = -1, const std::function<void(Bytes&)>& change = {}) {
  Bytes b;
  b.I32(3).I32(4).I32(12);
  for (int k = 0; k < 12; ++k) {
    if (k == changed) {
      change(b);
      continue;
    }
    const float x = 10.0f + 40 * (k % 3), y = 300.0f + 30 * (k / 3);
    const uint8_t usable = k < 9 ? 1 : 0;
    switch (k) {
      case 0: b.Cell(kCarrot, 0, 0.5f, usable, x, y, 0); break;
      case 1: b.Cell(kCarrot, 0, 0.25f, usable, x, y, 1); break;
      case 2: b.Cell(kCarrot, 0, 0.125f, usable, x, y, -1); break;
      case 4: b.Cell(kTomato, 3, 0.5f, usable, x, y, 0); break;
      case 10: b.Cell(128, 0, 0.5f, usable, x, y, 0); break;
      default: b.Cell(0, 0, 0, usable, x, y, 0); break;
    }
  }
  return b;
}

class StoreRecord : public testing::Test {
 protected:
  // The grid has to be set before loading, because a record whose header names other sizes is
  // refused and does not resize the grid.
  StoreRecord() { mCells.SetGrid(3, 4); }

  // Loads the bytes into the storehouse grid; true when the reader is still fine.
  bool Load(const std::vector<uint8_t>& bytes) {
    Orvik::BinaryReader in(bytes.data(), bytes.size());
    mCells.LoadCells(in);
    return in.Ok();
  }
  std::vector<uint8_t> Save() {
    Orvik::BinaryWriter out;
    mCells.SaveCells(out);
    return out.Bytes();
  }

  TestSupport::AssertionRecorder mReports;
  StoreCellManager mCells;
};

TEST_F(StoreRecord, ReadsTheHandLaidRecordAndWritesItBackByteForByte) {
  const std::vector<uint8_t> bytes = StorehouseRecord().data;
  // Twelve header bytes and twelve cells of 20 bytes make 252.
  ASSERT_EQ(bytes.size(), 252u);
  ASSERT_TRUE(Load(bytes));
  ASSERT_EQ(mCells.mCells.size(), 12u);
  EXPECT_EQ(mCells.mCells[1].mGood, kCarrot);
  EXPECT_EQ(mCells.mCells[1].mProgress, 0.25f);
  EXPECT_EQ(mCells.mCells[2].mRate, -1.0f);
  EXPECT_EQ(mCells.mCells[4].mReservedBy, 3);
  EXPECT_EQ(mCells.mCells[10].mUsable, 0);
  EXPECT_EQ(mCells.mCells[5].mCellPos, Orvik::Vector2(90, 330));
  // Cells 0 and 1 give the two carrots; the one in cell 2 is leaving and does not count. Good 128
  // counts although its cell 10 is closed.
  EXPECT_EQ(mCells.GetItemCounts(), (std::map<uint8_t, int32_t>{{kCarrot, 2}, {kTomato, 1}, {128, 1}}));
  EXPECT_EQ(Save(), bytes);

  // The state goes on where it was saved.
  mCells.Update(0.3f);
  // Cell 1 goes from 0.25 past 0.5 and comes to rest, while cell 2 goes from 0.125 below 0 and is
  // emptied.
  EXPECT_EQ(mCells.mCells[1].mRate, 0.0f);
  EXPECT_EQ(mCells.mCells[2].mGood, 0);
}

// The milk is saved in mid-arrival, so a progress of about 0.1 and a rate of 1 must survive the
// trip as well as the empty cells. AtEnd() shows that the loader consumes the whole record and
// leaves nothing for whatever is read next.
TEST_F(StoreRecord, FreshGridRoundTrips) {
  mCells.AddItem(kMilk);
  mCells.Update(0.1f);
  const std::vector<uint8_t> first = Save();
  EXPECT_EQ(first.size(), 252u);
  StoreCellManager other;
  other.SetGrid(3, 4);
  Orvik::BinaryReader in(first.data(), first.size());
  other.LoadCells(in);
  ASSERT_TRUE(in.Ok());
  EXPECT_TRUE(in.AtEnd());
  Orvik::BinaryWriter again;
  other.SaveCells(again);
  EXPECT_EQ(again.Bytes(), first);
}

struct DamagedRecord {
  const char* name;
  std::function<std::vector<uint8_t>()> bytes;
};

// The body stays at twelve cells whatever the header says. A count such as 0x7FFFFFFF must
// therefore be refused by comparing it with the grid, before any memory is sized by it.
std::vector<uint8_t> WithHeader(int32_t columns, int32_t rows, int32_t count) {
  Bytes b;
  b.I32(columns).I32(rows).I32(count);
  // Cells as many as the grid, so only the header is wrong.
  for (int k = 0; k < 12; ++k) b.Cell(0, 0, 0, 1, 0, 0, 0);
  return b.data;
}

// The whole of cell 5 is replaced, with its reserved field and y at 0, while the header and the
// eleven other cells stay valid. A refusal can then only come from the values passed in.
std::vector<uint8_t> WithCell5(uint8_t good, float progress, uint8_t usable, float x, float rate) {
  return StorehouseRecord(5, [=](Bytes& b) { b.Cell(good, 0, progress, usable, x, 0, rate); }).data;
}

// Byte 10 falls inside the header's third number, byte 20 after the first eight bytes of cell 0,
// and byte 249 leaves one byte of the last cell's rate.
std::vector<uint8_t> Cut(std::size_t size) {
  std::vector<uint8_t> bytes = StorehouseRecord().data;
  bytes.resize(size);
  return bytes;
}

// NaN fails every ordered comparison, so a check that only asks whether progress is below 0 or
// above 0.5 would let it through.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// The names become part of the test names, so they must be unique and made of letters and digits.
// Among the cell cases, progress is accepted from 0 to 0.5, the rate only as -1, 0 or 1, usable
// only as 0 or 1, and the position only when finite.
const DamagedRecord kDamaged[] = {
    {"FourColumns", [] { return WithHeader(4, 4, 16); }},
    {"ShelfSizes", [] { return WithHeader(4, 3, 12); }},
    {"ElevenCells", [] { return WithHeader(3, 4, 11); }},
    {"ThirteenCells", [] { return WithHeader(3, 4, 13); }},
    {"HugeCount", [] { return WithHeader(3, 4, 0x7FFFFFFF); }},
    {"NegativeCount", [] { return WithHeader(3, 4, -1); }},
    {"GoodWithoutPicture", [] { return WithCell5(90, 0.5f, 1, 0, 0); }},
    {"RateTwo", [] { return WithCell5(kCarrot, 0.5f, 1, 0, 2); }},
    {"RateHalf", [] { return WithCell5(kCarrot, 0.5f, 1, 0, 0.5f); }},
    {"NaNProgress", [] { return WithCell5(kCarrot, kNaN, 1, 0, 0); }},
    {"ProgressPastLength", [] { return WithCell5(kCarrot, 0.75f, 1, 0, 0); }},
    {"NegativeProgress", [] { return WithCell5(kCarrot, -0.1f, 1, 0, 1); }},
    {"UsableTwo", [] { return WithCell5(kCarrot, 0.5f, 2, 0, 0); }},
    {"InfinitePosition", [] { return WithCell5(kCarrot, 0.5f, 1, kInf, 0); }},
    {"CutInTheHeader", [] { return Cut(10); }},
    {"CutInTheFirstCell", [] { return Cut(20); }},
    {"CutInTheLastCell", [] { return Cut(249); }},
};

class DamagedStoreRecord : public StoreRecord, public testing::WithParamInterface<DamagedRecord> {};

// The milk gives the grid a state worth losing. In the record cut at byte 249 eleven whole cells
// can be read before the data ends, so the loader may not write into the live cells until
// everything has been checked.
TEST_P(DamagedStoreRecord, IsAMismatchThatChangesNothing) {
  mCells.PutItem(kMilk);
  const std::vector<uint8_t> before = Save();
  // A copy on the heap of exactly the record's size, so a read past it shows.
  const std::vector<uint8_t> bytes = GetParam().bytes();
  EXPECT_FALSE(Load(bytes));
  EXPECT_EQ(Save(), before);
  EXPECT_EQ(mReports.Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedStoreRecord, testing::ValuesIn(kDamaged),
                         [](const testing::TestParamInfo<DamagedRecord>& info) {
                           return std::string(info.param.name);
                         });

// ---- drawing ----

// Goods sheet: 28 frames of 8 x 8 in one row; back door 16 x 8.
class StoreDrawing : public testing::Test {
 protected:
  // The pictures and scripts must be written before Load() looks for them. The goods sheet is 28 *
  // 8 = 224 pixels wide, which its 28 columns cut into frames of 8 by 8.
  StoreDrawing() {
    const std::vector<uint8_t> white = {255, 255, 255, 255};
    mWorld.Write("goods.png", TestSupport::EncodePng(28 * 8, 8, TestSupport::SolidPixels(28 * 8, 8, white)));
    mWorld.Write("door.png", TestSupport::EncodePng(16, 8, TestSupport::SolidPixels(16, 8, white)));
    mWorld.Write("shop.lua", "ShopObj = { Image = \"goods.png\", Animation = { FramesCols = 28, FramesRows = 1 } }\n");
    mWorld.Write("storehouse.lua", "BackDoor = { Image = \"door.png\" }\n");
    mCells.SetGrid(3, 4);
    mCells.Load();
  }

  // Runs the body inside a scene of its own and gives back one box for each quad, in drawing
  // order. Only the top left and bottom right corners are read, so for a turned quad the result is
  // not its bounding box.
  std::vector<Orvik::Rect> Drawn(const std::function<void()>& body) {
    auto& device = mWorld.Device();
    device.mDraws.clear();
    mWorld.Render().BeginScene(nullptr);
    body();
    mWorld.Render().EndScene();
    std::vector<Orvik::Rect> boxes;
    for (const auto& call : device.mDraws) {
      for (std::size_t i = 0; i + 3 < call.mVertices.size(); i += 4) {
        const auto& tl = call.mVertices[i + Orvik::NullSprite::kTopLeft];
        const auto& br = call.mVertices[i + Orvik::NullSprite::kBottomRight];
        boxes.emplace_back(tl.x, tl.y, br.x, br.y);
      }
    }
    return boxes;
  }

  // The world is declared before the cells, so it exists while they load and is destroyed after
  // them.
  TestSupport::DrawableWorld mWorld;
  StoreCellManager mCells;
};

TEST_F(StoreDrawing, GoodsRiseIntoTheirCellsAndAGoodWithoutPictureIsSkipped) {
  ASSERT_NE(mCells.mGoodsSprite, nullptr);
  ASSERT_EQ(mCells.mGoodsSprite->mFrames.size(), 28u);
  ASSERT_NE(mCells.mBackDoor, nullptr);
  mCells.mCells[0].mCellPos = Orvik::Vector2(100, 100);
  mCells.mCells[1].mCellPos = Orvik::Vector2(200, 100);
  mCells.mCells[2].mCellPos = Orvik::Vector2(300, 100);
  mCells.PutItem(kCarrot);
  mCells.AddItem(kTomato);
  mCells.Update(0.25f);  // half way in
  mCells.mCells[2].mGood = 90;  // no picture
  const Orvik::Rect clip(-10, -40, 40, 10);
  const auto boxes = Drawn([&] { mCells.DrawGoods(clip); });
  ASSERT_EQ(boxes.size(), 2u);
  // For a cell at (100, 100) the goods point is (80, 125). Progress 0.5 lifts the picture by 20 to
  // a top of 105, and progress 0.25 lifts it by 10 to 115.
  EXPECT_EQ(boxes[0], Orvik::Rect(80, 105, 88, 113)) << "at rest: 20 above the goods point";
  EXPECT_EQ(boxes[1], Orvik::Rect(180, 115, 188, 123)) << "arriving: 10 above, half way";

  // The clip rectangle hangs from the goods point: what lies below its lower edge is cut away.
  const auto cut = Drawn([&] { mCells.DrawGoods(Orvik::Rect(-10, -40, 40, -15)); });
  ASSERT_EQ(cut.size(), 1u) << "the arriving unit is still wholly below";
  // The lower edge is now 125 - 15 = 110, so the resting unit loses its last three rows. The
  // arriving one starts at 115 and produces no quad at all.
  EXPECT_EQ(cut[0], Orvik::Rect(80, 105, 88, 110));
  EXPECT_EQ(mWorld.mReports.Count(), 0u);
}

TEST_F(StoreDrawing, BackDoorsOverOpenCellsFlapWhileAUnitMoves) {
  mCells.mCells[0].mCellPos = Orvik::Vector2(100, 100);
  mCells.mCells[1].mCellPos = Orvik::Vector2(200, 100);
  for (std::size_t k = 2; k < 12; ++k) mCells.mCells[k].mUsable = 0;
  mCells.PutItem(kCarrot);
  mCells.AddItem(kTomato);
  mCells.Update(0.125f);  // k = 0.125: the flap half open
  // Another blend mode is set beforehand, so the later check shows that drawing the doors sets
  // alpha blending itself and does not depend on what was left there.
  mCells.mBackDoor->mRenderData.mBlendMode = Orvik::RenderData::kBlendAdd;
  const auto boxes = Drawn([&] { mCells.DrawBackDoors(); });
  ASSERT_EQ(boxes.size(), 2u) << "closed cells have no door";
  EXPECT_EQ(boxes[0], Orvik::Rect(92, 116, 108, 124)) << "at rest: centred 20 below the cell's place";
  EXPECT_EQ(mCells.mBackDoor->mRenderData.mBlendMode, Orvik::RenderData::kBlendAlpha);
  // Moving: lifted by 20 k, squashed to 1 - k and turned by 0.2 k; the
  // turned quad's corners are no longer a plain box, so look at its height.
  EXPECT_NEAR(boxes[1].bottom - boxes[1].top, 8 * 0.875f, 0.5f);
  EXPECT_LT(boxes[1].top, 116 - 2.5f + 1.0f);
}

TEST(DemoGoods, DemoDataHasAFrameForEveryGoodAndABackDoor) {
  TestSupport::DrawableWorld world;
  world.mFiles.AddSearchPath(std::filesystem::path(MEDIA_DIR).string());
  StoreCellManager cells;
  cells.Load();
  ASSERT_NE(cells.mGoodsSprite, nullptr);
  ASSERT_EQ(cells.mGoodsSprite->mFrames.size(), 28u);
  // Frames are numbered along the rows: with seven columns, column 6 of row 3 is 3 * 7 + 6 = 27.
  EXPECT_EQ(cells.mGoodsSprite->mFrames[27], Orvik::Rect(6 * 44, 3 * 28, 7 * 44, 4 * 28)) << "money, the last frame";
  ASSERT_NE(cells.mBackDoor, nullptr);
  // Cut out of the sheet it shares with the storehouse's and the shop's parts.
  EXPECT_EQ(cells.mBackDoor->mSrcRect.Width(), 32.0f);
  EXPECT_EQ(cells.mBackDoor->mSrcRect.Height(), 20.0f);
  // The streamed text is evaluated only when the check fails, and then there is at least one
  // report, so the index 0 is valid.
  EXPECT_EQ(world.mReports.Count(), 0u) << world.mReports.Reports()[0];
}

}  // namespace
