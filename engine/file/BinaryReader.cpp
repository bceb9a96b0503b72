/*
 * Decodes a bounded byte buffer field by field. Integers and floats go through ReadLittle, raw
 * bytes and big-endian words through ReadBytes, and both test the sticky flag and the bytes left
 * before moving the position. After a failure the position stays put and later reads give zeros.
 */
#include "engine/file/BinaryReader.h"

#include <bit>
#include <cstring>

namespace Orvik {

// A null pointer gets size 0, so a read of even one byte fails instead of reaching it.
BinaryReader::BinaryReader(const void* data, std::size_t size)
    : mData(static_cast<const unsigned char*>(data)), mSize(data ? size : 0) {}

bool BinaryReader::Check(bool condition) {
  if (!condition) mFailed = true;
  return condition;
}

uint64_t BinaryReader::ReadLittle(std::size_t width) {
  if (mFailed || width > Remaining()) {
    mFailed = true;
    return 0;
  }
  uint64_t value = 0;
  // The first byte is the lowest: hex bytes 34 12 give 0x1234. Widening before the shift matters,
  // as an 8-byte field shifts by up to 56.
  for (std::size_t i = 0; i < width; ++i) value |= static_cast<uint64_t>(mData[mPosition + i]) << (8 * i);
  mPosition += width;
  return value;
}

uint8_t BinaryReader::ReadU8() { return static_cast<uint8_t>(ReadLittle(1)); }
int8_t BinaryReader::ReadI8() { return static_cast<int8_t>(ReadU8()); }
uint16_t BinaryReader::ReadU16() { return static_cast<uint16_t>(ReadLittle(2)); }
int16_t BinaryReader::ReadI16() { return static_cast<int16_t>(ReadU16()); }
uint32_t BinaryReader::ReadU32() { return static_cast<uint32_t>(ReadLittle(4)); }
int32_t BinaryReader::ReadI32() { return static_cast<int32_t>(ReadU32()); }
uint64_t BinaryReader::ReadU64() { return ReadLittle(8); }
int64_t BinaryReader::ReadI64() { return static_cast<int64_t>(ReadU64()); }
float BinaryReader::ReadF32() { return std::bit_cast<float>(ReadU32()); }

uint32_t BinaryReader::ReadBigU32() {
  uint8_t bytes[4];
  ReadBytes(bytes, sizeof bytes);
  // After a failed ReadBytes the array is all zeros, so the result is 0.
  return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
         static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
}

bool BinaryReader::ReadBytes(void* out, std::size_t count) {
  if (mFailed || count > Remaining()) {
    mFailed = true;
    if (out && count) std::memset(out, 0, count);
    return false;
  }
  if (count) std::memcpy(out, mData + mPosition, count);
  mPosition += count;
  return true;
}

bool BinaryReader::Skip(std::size_t count) {
  if (mFailed || count > Remaining()) {
    mFailed = true;
    return false;
  }
  mPosition += count;
  return true;
}

std::u16string BinaryReader::ReadUtf16(std::size_t count, std::size_t maxUnits) {
  // Checked before anything is allocated: a length from a file is a claim.
  if (mFailed || count > maxUnits || count > Remaining() / 2) {
    mFailed = true;
    return {};
  }
  std::u16string text(count, u'\0');
  for (std::size_t i = 0; i < count; ++i) text[i] = static_cast<char16_t>(ReadLittle(2));
  return text;
}

void BinaryReader::IoBool(bool& value) {
  const uint8_t byte = ReadU8();
  // A byte of 2 fails the reader and stores false; a failed read gives 0, which passes here but
  // leaves the flag set.
  Check(byte <= 1);
  value = byte == 1;
}

}  // namespace Orvik
