/*
 * Appends fields to the byte buffer lowest byte first, and lets PatchU32 go back to fill in a
 * value in the same order.
 */
#include "engine/file/BinaryWriter.h"

#include <bit>

namespace Orvik {

void BinaryWriter::WriteLittle(uint64_t value, std::size_t width) {
  for (std::size_t i = 0; i < width; ++i) mBytes.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

void BinaryWriter::WriteF32(float value) { WriteU32(std::bit_cast<uint32_t>(value)); }

void BinaryWriter::WriteBytes(const void* data, std::size_t count) {
  if (!count) return;
  const auto* bytes = static_cast<const unsigned char*>(data);
  mBytes.insert(mBytes.end(), bytes, bytes + count);
}

void BinaryWriter::WriteUtf16(const std::u16string& text, std::size_t maxUnits) {
  if (text.size() > maxUnits) {
    mFailed = true;
    return;
  }
  for (char16_t unit : text) WriteU16(static_cast<uint16_t>(unit));
}

bool BinaryWriter::PatchU32(std::size_t offset, uint32_t value) {
  // The offset is tested first so that the unsigned subtraction cannot wrap. With 10 bytes
  // written, 6 is the last offset that fits.
  if (offset > mBytes.size() || mBytes.size() - offset < 4) {
    mFailed = true;
    return false;
  }
  for (std::size_t i = 0; i < 4; ++i) mBytes[offset + i] = static_cast<unsigned char>(value >> (8 * i));
  return true;
}

}  // namespace Orvik
