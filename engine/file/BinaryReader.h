#pragma once
// Reads little-endian fixed-width fields (and the big-endian words of picture
// headers) from a byte buffer it does not own.
// It never reads past the end: a read that would fails, returns 0 (or an
// empty string) and sets a sticky flag, so a record can be read field by
// field and the flag checked once before any of it is applied. Values that
// are read fine but do not make sense can fail the reader too (Fail), so one
// check covers both.
#include <cstddef>
#include <cstdint>
#include <string>

namespace Orvik {

class BinaryReader {
 public:
  static constexpr bool kReading = true;

  BinaryReader() = default;
  BinaryReader(const void* data, std::size_t size);

  bool Ok() const { return !mFailed; }
  bool Failed() const { return mFailed; }
  void Fail() { mFailed = true; }
  // Fails the reader unless the condition holds; returns the condition.
  bool Check(bool condition);

  std::size_t Size() const { return mSize; }
  std::size_t Position() const { return mPosition; }
  std::size_t Remaining() const { return mSize - mPosition; }
  bool AtEnd() const { return mPosition == mSize; }
  const unsigned char* Data() const { return mData; }

  uint8_t ReadU8();
  int8_t ReadI8();
  uint16_t ReadU16();
  int16_t ReadI16();
  uint32_t ReadU32();
  int32_t ReadI32();
  uint64_t ReadU64();
  int64_t ReadI64();
  float ReadF32();
  uint32_t ReadBigU32();
  // Copies count bytes; on failure out is left zeroed.
  bool ReadBytes(void* out, std::size_t count);
  bool Skip(std::size_t count);
  // count UTF-16 code units. A count above maxUnits or beyond the bytes
  // left fails the reader and yields an empty string.
  std::u16string ReadUtf16(std::size_t count, std::size_t maxUnits);

  // The same fields under one name for both directions, so a format can be
  // written once as a template over the reader and the writer.
  void Io(uint8_t& value) { value = ReadU8(); }
  void Io(int8_t& value) { value = ReadI8(); }
  void Io(uint16_t& value) { value = ReadU16(); }
  void Io(int16_t& value) { value = ReadI16(); }
  void Io(uint32_t& value) { value = ReadU32(); }
  void Io(int32_t& value) { value = ReadI32(); }
  void Io(uint64_t& value) { value = ReadU64(); }
  void Io(int64_t& value) { value = ReadI64(); }
  void Io(float& value) { value = ReadF32(); }
  // A byte that must be 0 or 1.
  void IoBool(bool& value);
  // A UTF-16 string after its length, stored in LengthType.
  template <class LengthType>
  void IoUtf16(std::u16string& value, std::size_t maxUnits) {
    LengthType length{};
    Io(length);
    value = ReadUtf16(static_cast<std::size_t>(length), maxUnits);
  }

 private:
  // Reads an unsigned little-endian value of width bytes.
  uint64_t ReadLittle(std::size_t width);

  const unsigned char* mData = nullptr;
  std::size_t mSize = 0;
  std::size_t mPosition = 0;
  bool mFailed = false;
};

}  // namespace Orvik
