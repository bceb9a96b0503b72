/*
 * Edits Ogg files held in memory. Both editing functions work on their own copy: they split it
 * into pages, change bytes in one page, then recompute that page's checksum, without which a
 * decoder would drop the page before it met the change. If the wanted page or byte does not exist,
 * the file comes back as it was. A separate check runs vorbisfile over the engine's memory
 * callbacks to show what the damage does.
 */
#include "tests/engine/sound/DamagedOgg.h"

#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <cstring>

#include "engine/sound/SoundOGG.h"

namespace SoundTest {

namespace {
struct Page {
  std::size_t start = 0;
  std::size_t headerSize = 0;
  std::size_t bodySize = 0;
};

// A header is 27 bytes plus a table of segment lengths; byte 26 holds their number and the body is
// their sum. Segments of 255 and 10 give a header of 29 and a body of 265. Parsing stops at the
// first incomplete page, so returned pages lie wholly inside the data.
std::vector<Page> Pages(const std::vector<char>& ogg) {
  std::vector<Page> pages;
  std::size_t at = 0;
  while (at + 27 <= ogg.size() && std::memcmp(&ogg[at], "OggS", 4) == 0) {
    Page page;
    page.start = at;
    const auto segments = static_cast<unsigned char>(ogg[at + 26]);
    page.headerSize = 27 + segments;
    if (at + page.headerSize > ogg.size()) break;
    for (unsigned i = 0; i < segments; ++i) page.bodySize += static_cast<unsigned char>(ogg[at + 27 + i]);
    if (at + page.headerSize + page.bodySize > ogg.size()) break;
    pages.push_back(page);
    at += page.headerSize + page.bodySize;
  }
  return pages;
}

void FixChecksum(std::vector<char>& ogg, const Page& page) {
  ogg_page view;
  view.header = reinterpret_cast<unsigned char*>(&ogg[page.start]);
  view.header_len = static_cast<long>(page.headerSize);
  view.body = reinterpret_cast<unsigned char*>(&ogg[page.start + page.headerSize]);
  view.body_len = static_cast<long>(page.bodySize);
  ogg_page_checksum_set(&view);
}

std::size_t ReadMemory(void* out, std::size_t size, std::size_t count, void* source) {
  return Orvik::SoundOGG::MemoryRead(out, size, count, source);
}
int SeekMemory(void* source, ogg_int64_t offset, int origin) {
  return Orvik::SoundOGG::MemorySeek(source, offset, origin);
}
long TellMemory(void* source) { return Orvik::SoundOGG::MemoryTell(source); }

}  // namespace

bool OpensButFailsToRead(const std::vector<char>& ogg) {
  Orvik::SoundOGG::MemorySource source;
  source.mData = reinterpret_cast<const unsigned char*>(ogg.data());
  source.mSize = static_cast<std::int32_t>(ogg.size());
  OggVorbis_File file;
  // No close callback: the source is a local over the caller's bytes.
  ov_callbacks callbacks{&ReadMemory, &SeekMemory, nullptr, &TellMemory};
  if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) return false;
  char buffer[4096];
  int section = 0;
  const long got = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
  ov_clear(&file);
  return got < 0 && got != OV_HOLE;
}

std::vector<char> WithLastGranule(std::vector<char> ogg, std::int64_t frames) {
  const std::vector<Page> pages = Pages(ogg);
  if (pages.empty()) return ogg;
  const Page& last = pages.back();
  // The granule position is eight bytes at header offset 6, lowest first: 0x3FFF0000 becomes 00 00
  // FF 3F 00 00 00 00.
  for (int i = 0; i < 8; ++i) ogg[last.start + 6 + i] = static_cast<char>((frames >> (8 * i)) & 0xFF);
  FixChecksum(ogg, last);
  return ogg;
}

std::vector<char> WithSetupByteInverted(std::vector<char> ogg, std::size_t offset) {
  const std::vector<Page> pages = Pages(ogg);
  if (pages.size() < 2 || offset >= pages[1].bodySize) return ogg;
  const std::size_t at = pages[1].start + pages[1].headerSize + offset;
  ogg[at] = static_cast<char>(~ogg[at]);
  FixChecksum(ogg, pages[1]);
  return ogg;
}

}  // namespace SoundTest
