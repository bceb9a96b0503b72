/*
 * Moves numbers, flags and strings between typed values and a packed byte buffer, and checks that
 * both directions agree on the layout. A reader walks over bytes it is handed, a writer grows its
 * own, and a record names its fields once in a template that runs on either, so the order of its
 * calls is the format. Errors are kept as a state in the stream and not thrown. That lets a caller
 * run a whole series of calls and ask once at the end, and many of the tests are about when that
 * state must be set.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/file/BinaryReader.h"
#include "engine/file/BinaryWriter.h"

namespace {

using Orvik::BinaryReader;
using Orvik::BinaryWriter;
using Bytes = std::vector<unsigned char>;

// The bytes differ within most fields, so a swapped order would change the value: 0x6D, 0x03 is
// 0x036D = 877. The last field holds the same number as the u32 above with its bytes reversed.
TEST(BinaryReader, FieldsAreLittleEndianAndFixedWidth) {
  const Bytes bytes = {0x81,                                            // u8
                       0x34, 0x12,                                      // u16
                       0xFE, 0xFF,                                      // i16 -2
                       0x78, 0x56, 0x34, 0x12,                          // u32
                       0x6D, 0x03, 0x00, 0x00,                          // i32 877
                       0x00, 0x00, 0x80, 0x3F,                          // f32 1.0
                       0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01,  // u64
                       0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,  // i64 -1
                       0x12, 0x34, 0x56, 0x78};                         // big-endian u32
  BinaryReader reader(bytes.data(), bytes.size());
  EXPECT_EQ(reader.ReadU8(), 0x81);
  EXPECT_EQ(reader.ReadU16(), 0x1234);
  EXPECT_EQ(reader.ReadI16(), -2);
  EXPECT_EQ(reader.ReadU32(), 0x12345678u);
  EXPECT_EQ(reader.ReadI32(), 877);
  EXPECT_EQ(reader.ReadF32(), 1.0f);
  EXPECT_EQ(reader.ReadU64(), 0x0102030405060708ull);
  EXPECT_EQ(reader.ReadI64(), -1);
  EXPECT_EQ(reader.ReadBigU32(), 0x12345678u);
  EXPECT_TRUE(reader.Ok());
  // The fields add up to 37 bytes, so standing at the end shows that no read took too many or too
  // few.
  EXPECT_TRUE(reader.AtEnd());
}

// available is the size of the buffer. The read function checks its own result, as the types
// differ, and the test checks the state of the reader.
struct OverrunCase {
  const char* name;
  std::size_t available;
  std::function<void(BinaryReader&)> read;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const OverrunCase& c, std::ostream* os) { *os << c.name; }

class BinaryReaderOverrun : public testing::TestWithParam<OverrunCase> {};

// Every read that wants more than is left fails, yields nothing, leaves the
// position, and keeps the reader failed even for reads that would fit.
TEST_P(BinaryReaderOverrun, FailsAndStaysFailed) {
  // Filled with a byte that is not zero, so a result of 0 cannot have come from the buffer.
  const Bytes bytes(GetParam().available, 0xAB);
  BinaryReader reader(bytes.data(), bytes.size());
  GetParam().read(reader);
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.Position(), 0u);
  EXPECT_EQ(reader.ReadU8(), 0) << "the failure must be sticky";
  EXPECT_EQ(reader.Position(), 0u);
}

// SkipPastEnd misses by one byte. HugeSkip would wrap around if the amount were added to the
// position, so it has to be compared with what is left. Three UTF-16 units need 6 bytes and find
// 5. Five units would fit in 20 bytes but exceed the limit of 4. The last length comes to nearly
// SIZE_MAX bytes when doubled, so it must be refused before memory is reserved for it.
const OverrunCase kOverruns[] = {
    {"U8OfNothing", 0, [](BinaryReader& r) { EXPECT_EQ(r.ReadU8(), 0); }},
    {"U16OfOne", 1, [](BinaryReader& r) { EXPECT_EQ(r.ReadU16(), 0); }},
    {"U32OfThree", 3, [](BinaryReader& r) { EXPECT_EQ(r.ReadU32(), 0u); }},
    {"BigU32OfThree", 3, [](BinaryReader& r) { EXPECT_EQ(r.ReadBigU32(), 0u); }},
    {"F32OfThree", 3, [](BinaryReader& r) { EXPECT_EQ(r.ReadF32(), 0.0f); }},
    {"U64OfSeven", 7, [](BinaryReader& r) { EXPECT_EQ(r.ReadU64(), 0u); }},
    {"BytesOfFewer", 4,
     [](BinaryReader& r) {
       // Starts as ones, so the zeros afterwards show that a failed ReadBytes clears the caller's
       // buffer.
       unsigned char out[5] = {1, 1, 1, 1, 1};
       EXPECT_FALSE(r.ReadBytes(out, sizeof out));
       for (unsigned char c : out) EXPECT_EQ(c, 0);
     }},
    {"SkipPastEnd", 4, [](BinaryReader& r) { EXPECT_FALSE(r.Skip(5)); }},
    {"HugeSkip", 4, [](BinaryReader& r) { EXPECT_FALSE(r.Skip(SIZE_MAX)); }},
    {"Utf16OddByteShort", 5, [](BinaryReader& r) { EXPECT_TRUE(r.ReadUtf16(3, 100).empty()); }},
    {"Utf16AboveLimit", 20, [](BinaryReader& r) { EXPECT_TRUE(r.ReadUtf16(5, 4).empty()); }},
    {"Utf16HugeLength", 20, [](BinaryReader& r) { EXPECT_TRUE(r.ReadUtf16(SIZE_MAX / 2, SIZE_MAX).empty()); }},
};

INSTANTIATE_TEST_SUITE_P(Reads, BinaryReaderOverrun, testing::ValuesIn(kOverruns),
                         [](const testing::TestParamInfo<OverrunCase>& info) { return info.param.name; });

// A null buffer counts as size 0 whatever length is passed with it. Being at the end is not a
// failure in itself: the reader fails when something is read there.
TEST(BinaryReader, AnEmptyOrMissingBufferFailsAtTheFirstRead) {
  BinaryReader none(nullptr, 100);
  EXPECT_EQ(none.Size(), 0u);
  none.ReadU8();
  EXPECT_TRUE(none.Failed());
  BinaryReader empty;
  EXPECT_TRUE(empty.AtEnd());
  empty.ReadU32();
  EXPECT_TRUE(empty.Failed());
}

TEST(BinaryReader, CheckFailsTheReaderForAValueThatMakesNoSense) {
  const Bytes bytes = {7, 1};
  BinaryReader reader(bytes.data(), bytes.size());
  // Check returns the condition it is given and fails the reader when that is false. 7 is above 5,
  // so the byte 1 behind it can no longer be read and comes back as 0.
  EXPECT_FALSE(reader.Check(reader.ReadU8() <= 5));
  EXPECT_TRUE(reader.Failed());
  EXPECT_EQ(reader.ReadU8(), 0);

  const Bytes flags = {1, 0, 2};
  BinaryReader flagReader(flags.data(), flags.size());
  bool value = false;
  flagReader.IoBool(value);
  EXPECT_TRUE(value);
  flagReader.IoBool(value);
  EXPECT_FALSE(value);
  EXPECT_TRUE(flagReader.Ok());
  flagReader.IoBool(value);
  EXPECT_TRUE(flagReader.Failed()) << "a flag byte of 2 is not a flag";
}

// One format written once over both directions.
struct Record {
  uint8_t kind = 0;
  int32_t money = 0;
  float time = 0;
  bool flag = false;
  std::u16string name;
  uint64_t sum = 0;

  // The functions take the field itself: a writer reads from it, a reader stores into it. Moving a
  // line changes the format in both directions at once, so the round trip alone would not notice.
  template <class Stream>
  void ReadWrite(Stream& s) {
    s.Io(kind);
    s.Io(money);
    s.Io(time);
    s.IoBool(flag);
    // The type is the width of the stored length and 32 the most units allowed. The word template
    // is needed because the type of s is not known yet.
    s.template IoUtf16<uint16_t>(name, 32);
    s.Io(sum);
  }
};

TEST(BinaryStream, ARecordWrittenReadsBackTheSame) {
  Record out{5, -1234, 2.5f, true, u"Ōlga ✓", 0xFEDCBA9876543210ull};
  BinaryWriter writer;
  out.ReadWrite(writer);
  ASSERT_TRUE(writer.Ok());
  // The 2 is the length field, followed by two bytes for each UTF-16 unit.
  EXPECT_EQ(writer.Size(), 1u + 4 + 4 + 1 + 2 + 2 * out.name.size() + 8);

  Record in;
  BinaryReader reader(writer.Bytes().data(), writer.Size());
  in.ReadWrite(reader);
  ASSERT_TRUE(reader.Ok());
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_EQ(in.kind, out.kind);
  EXPECT_EQ(in.money, out.money);
  EXPECT_EQ(in.time, out.time);
  EXPECT_EQ(in.flag, out.flag);
  EXPECT_EQ(in.name, out.name);
  EXPECT_EQ(in.sum, out.sum);
}

TEST(BinaryStream, EveryCutOfARecordFailsToRead) {
  Record out{1, 2, 3.0f, false, u"abc", 4};
  BinaryWriter writer;
  out.ReadWrite(writer);
  // This record takes 26 bytes, so the cuts run from 0 to 25. The longest lacks just the last byte
  // of sum, and shorter ones end inside or between the other fields.
  for (std::size_t size = 0; size < writer.Size(); ++size) {
    Record in;
    BinaryReader reader(writer.Bytes().data(), size);
    in.ReadWrite(reader);
    EXPECT_TRUE(reader.Failed()) << "cut at " << size;
  }
}

TEST(BinaryWriter, AStringThatDoesNotFitItsFieldFailsTheWriter) {
  BinaryWriter tooLongForLimit;
  std::u16string name(33, u'x');
  tooLongForLimit.IoUtf16<uint16_t>(name, 32);
  EXPECT_TRUE(tooLongForLimit.Failed());

  BinaryWriter tooLongForU8;
  std::u16string longer(256, u'y');
  // The limit of 1000 would allow 256 units, but a one-byte length ends at 255 and would wrap to
  // 0.
  tooLongForU8.IoUtf16<uint8_t>(longer, 1000);
  EXPECT_TRUE(tooLongForU8.Failed());
  EXPECT_EQ(tooLongForU8.Size(), 0u) << "no length may be written for a string that is refused";
}

// Room for a length is written first as 0 and filled in once it is known, without moving the bytes
// behind it. At offset 2 the four bytes would reach one past the five written, so the patch is
// refused and the writer fails.
TEST(BinaryWriter, PatchFillsALengthWrittenEarlierAndRefusesOutside) {
  BinaryWriter writer;
  writer.WriteU32(0);
  writer.WriteU8(9);
  EXPECT_TRUE(writer.PatchU32(0, 0x0A0B0C0D));
  EXPECT_EQ(writer.Bytes(), (Bytes{0x0D, 0x0C, 0x0B, 0x0A, 9}));
  EXPECT_FALSE(writer.PatchU32(2, 1));
  EXPECT_TRUE(writer.Failed());
}

}  // namespace
