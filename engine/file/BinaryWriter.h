#pragma once
// Writes little-endian fixed-width fields into a growing byte buffer: the
// mirror of BinaryReader, so one template over both keeps a format's load
// and save from drifting apart. A value that does not fit its field (a
// string longer than its length field or its limit) fails the writer; the
// flag is sticky and the caller checks it before the bytes go anywhere.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace Orvik {

class BinaryWriter {
 public:
  static constexpr bool kReading = false;

  bool Ok() const { return !mFailed; }
  bool Failed() const { return mFailed; }
  void Fail() { mFailed = true; }
  // Writing never fails a check on values it was given.
  bool Check(bool) { return true; }

  const std::vector<unsigned char>& Bytes() const { return mBytes; }
  std::vector<unsigned char> TakeBytes() { return std::move(mBytes); }
  std::size_t Size() const { return mBytes.size(); }

  void WriteU8(uint8_t value) { WriteLittle(value, 1); }
  void WriteI8(int8_t value) { WriteU8(static_cast<uint8_t>(value)); }
  void WriteU16(uint16_t value) { WriteLittle(value, 2); }
  void WriteI16(int16_t value) { WriteU16(static_cast<uint16_t>(value)); }
  void WriteU32(uint32_t value) { WriteLittle(value, 4); }
  void WriteI32(int32_t value) { WriteU32(static_cast<uint32_t>(value)); }
  void WriteU64(uint64_t value) { WriteLittle(value, 8); }
  void WriteI64(int64_t value) { WriteU64(static_cast<uint64_t>(value)); }
  void WriteF32(float value);
  void WriteBytes(const void* data, std::size_t count);
  // The code units only, no length; fails when there are more than maxUnits.
  void WriteUtf16(const std::u16string& text, std::size_t maxUnits);
  // Overwrites four bytes already written (a length known only afterwards).
  bool PatchU32(std::size_t offset, uint32_t value);

  void Io(uint8_t& value) { WriteU8(value); }
  void Io(int8_t& value) { WriteI8(value); }
  void Io(uint16_t& value) { WriteU16(value); }
  void Io(int16_t& value) { WriteI16(value); }
  void Io(uint32_t& value) { WriteU32(value); }
  void Io(int32_t& value) { WriteI32(value); }
  void Io(uint64_t& value) { WriteU64(value); }
  void Io(int64_t& value) { WriteI64(value); }
  void Io(float& value) { WriteF32(value); }
  void IoBool(bool& value) { WriteU8(value ? 1 : 0); }
  template <class LengthType>
  void IoUtf16(std::u16string& value, std::size_t maxUnits) {
    if (value.size() > maxUnits || value.size() > std::numeric_limits<LengthType>::max()) {
      mFailed = true;
      return;
    }
    LengthType length = static_cast<LengthType>(value.size());
    Io(length);
    WriteUtf16(value, maxUnits);
  }

 private:
  void WriteLittle(uint64_t value, std::size_t width);

  std::vector<unsigned char> mBytes;
  bool mFailed = false;
};

}  // namespace Orvik
