/*
 * Turns interleaved float samples into a complete Ogg Vorbis stream in memory. Samples are
 * analysed into blocks, blocks become packets, and packets are gathered into pages whose bytes are
 * appended to the result. The three header packets go in before any audio.
 */
#include "tools/sounds/OggEncoder.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace OggEncoder {

std::string Encode(const float* interleaved, std::size_t frames, int channels, int rate, float quality,
                   int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, rate, quality) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block block;
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);

  std::string bytes;
  ogg_page page;
  auto append = [&] {
    bytes.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
    bytes.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
  };
  ogg_packet header;
  ogg_packet headerComment;
  ogg_packet headerCode;
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  // Flushing after these three closes their last page early, so audio starts on a fresh page as
  // Vorbis requires.
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  while (ogg_stream_flush(&stream, &page) != 0) append();

  std::size_t done = 0;
  bool end = false;
  while (!end) {
    // 10000 frames give chunks of 4096, 4096, 1808 and then 0.
    const std::size_t chunk = std::min<std::size_t>(4096, frames - done);
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(chunk));
      for (std::size_t i = 0; i < chunk; ++i) {
        // Vorbis wants one array per channel, so the samples are split here.
        for (int c = 0; c < channels; ++c) buffer[c][i] = interleaved[(done + i) * channels + c];
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(chunk));
      done += chunk;
    } else {
      // Zero declares the end of input; the last packet then carries the end-of-stream mark that
      // stops the outer loop.
      vorbis_analysis_wrote(&dsp, 0);
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append();
          if (ogg_page_eos(&page)) end = true;
        }
      }
    }
  }
  // The info goes last because the analysis state points to it.
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return bytes;
}

}  // namespace OggEncoder
