// DEPENDENCIES: libvorbisenc (writing) and libvorbisfile (reading a file's length), desktop builds only (ZUZOD_STREAM_MUSIC).
// LIMITATIONS: writes one logical stream, no comments; reads only the length and format back, never the samples.

#include "platform/sound/synth/OggVorbisFile.h"

#include <vorbis/vorbisenc.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace engine::synth {

// Encodes interleaved 16-bit samples into a single-stream Ogg Vorbis file, and reads such a file's
// format and length back. When writing, samples pass from the analysis buffer through blocks and
// packets into pages, which go to the file as they fill. The writer reports failure as false with
// a message in error; the reader leaves its result as constructed.
bool WriteOggVorbis(const std::string& path, std::span<const std::int16_t> samples, int sampleRate, int channels,
                    float quality, std::string& error) {
  std::FILE* out = std::fopen(path.c_str(), "wb");
  if (!out) {
    error = path + ": cannot write";
    return false;
  }
  vorbis_info info;
  vorbis_info_init(&info);
  if (vorbis_encode_init_vbr(&info, channels, sampleRate, quality) != 0) {
    vorbis_info_clear(&info);
    std::fclose(out);
    error = path + ": vorbisenc refuses the format";
    return false;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, 1);
  ogg_page page;
  ogg_packet packet;
  bool ok = true;
  // Once a write fails, ok stays false and later pages are skipped, but encoding runs on to the
  // clean-up below.
  auto writePage = [&] { ok = ok && std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out) ==
                                        static_cast<std::size_t>(page.header_len) &&
                              std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out) ==
                                  static_cast<std::size_t>(page.body_len); };
  {
    ogg_packet header, commentHeader, codeHeader;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentHeader, &codeHeader);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentHeader);
    // Flushing after the third header closes its page, since Vorbis requires audio to begin on a
    // fresh one.
    ogg_stream_packetin(&stream, &codeHeader);
    while (ogg_stream_flush(&stream, &page) != 0) writePage();
  }
  const std::size_t frames = samples.size() / static_cast<std::size_t>(channels);
  constexpr std::size_t kChunk = 4096;
  // 10000 frames go in as 4096, 4096 and 1808; the fourth pass has n = 0, which lets the encoder
  // drain its last blocks before the break.
  for (std::size_t at = 0;; at += kChunk) {
    const std::size_t n = at < frames ? std::min(kChunk, frames - at) : 0;
    if (n > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      // libvorbis takes one float array per channel, so frame 5 of a stereo sound comes from
      // samples 10 and 11; -32768 becomes -1.0.
      for (std::size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
          buffer[c][i] = static_cast<float>(samples[(at + i) * static_cast<std::size_t>(channels) +
                                                    static_cast<std::size_t>(c)]) /
                         32768.0f;
    }
    vorbis_analysis_wrote(&dsp, static_cast<int>(n));  // 0: the end of the stream
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) writePage();
      }
    }
    if (n == 0) break;
  }
  while (ogg_stream_flush(&stream, &page) != 0) writePage();
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  // fclose stands first so that it runs even after a failed write; its result counts because
  // buffered data may fail to reach the file only here.
  ok = std::fclose(out) == 0 && ok;
  if (!ok) error = path + ": cannot write";
  return ok;
}

OggVorbisInfo ReadOggVorbisInfo(const std::string& path) {
  OggVorbisInfo out;
  OggVorbis_File file;
  if (ov_fopen(path.c_str(), &file) != 0) return out;
  const vorbis_info* info = ov_info(&file, -1);
  const ogg_int64_t frames = ov_pcm_total(&file, -1);
  // A chained file is turned down, as each link may have its own rate and channels.
  if (info && frames >= 0 && ov_streams(&file) == 1) {
    out.ok = true;
    out.sampleRate = static_cast<int>(info->rate);
    out.channels = info->channels;
    out.frames = static_cast<std::size_t>(frames);
  }
  ov_clear(&file);
  return out;
}

}  // namespace engine::synth
