/*
 * Encodes generated sine samples into Ogg Vorbis bytes with libvorbis and libogg. OggToneBytes
 * encodes one logical stream, which WriteOggTone writes to a file on its own and WriteOggChain
 * writes as several streams joined end to end. OggStreamBeginningPages builds empty page headers
 * by hand without the encoder, and libogg only computes their checksums.
 */
#include "tests/support/ogg_encoder.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstddef>
#include <fstream>

namespace {

void AppendPage(std::string& out, const ogg_page& page) {
  out.append(reinterpret_cast<const char*>(page.header), static_cast<std::size_t>(page.header_len));
  out.append(reinterpret_cast<const char*>(page.body), static_cast<std::size_t>(page.body_len));
}

bool WriteBytes(const std::string& hostPath, const std::string& bytes) {
  std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

}  // namespace

std::string OggToneBytes(const cOggTone& tone, int serial) {
  vorbis_info info;
  vorbis_info_init(&info);
  // Quality 0.5 on libvorbis's variable bit-rate scale; a rate or channel count the encoder
  // refuses frees info and returns empty bytes.
  if (vorbis_encode_init_vbr(&info, tone.nChannels, tone.nRate, 0.5f) != 0) {
    vorbis_info_clear(&info);
    return {};
  }
  std::string out;
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_packet header, headerComment, headerCode;
  // The three header packets are flushed before any audio, so they end on pages of their own, as
  // Ogg Vorbis streams require.
  vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
  ogg_stream_packetin(&stream, &header);
  ogg_stream_packetin(&stream, &headerComment);
  ogg_stream_packetin(&stream, &headerCode);
  ogg_page page;
  while (ogg_stream_flush(&stream, &page) != 0) AppendPage(out, page);
  const double pi = 3.14159265358979323846;
  int done = 0;
  bool eos = false;
  bool ended = false;
  while (!eos) {
    // At most 1024 frames are fed per round: 2500 frames go in as 1024, 1024 and 452, then a round
    // with 0 frames follows.
    const int chunk = tone.nFrames - done < 1024 ? tone.nFrames - done : 1024;
    if (chunk > 0) {
      float** buffer = vorbis_analysis_buffer(&dsp, chunk);
      for (int i = 0; i < chunk; ++i) {
        // The phase counts from the stream's first frame, so chunks join without a jump: at 44100
        // Hz a 440 Hz tone is at about 1.57 radians at frame 25, near its peak.
        const double v = tone.dAmplitude * std::sin(2 * pi * tone.dHz * (done + i) / tone.nRate);
        for (int c = 0; c < tone.nChannels; ++c) {
          const auto index = static_cast<std::size_t>(c);
          // Without a gain for the channel, channel 0 gets 1.0 and the others 0.5: amplitude 0.5
          // in stereo gives 0.5 left and 0.25 right.
          const double gain = index < tone.vGains.size() ? tone.vGains[index] : c == 0 ? 1.0 : 0.5;
          buffer[c][i] = static_cast<float>(v * gain);
        }
      }
      vorbis_analysis_wrote(&dsp, chunk);
      done += chunk;
    } else if (!ended) {
      vorbis_analysis_wrote(&dsp, 0);
      ended = true;
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      ogg_packet packet;
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (!eos && ogg_stream_pageout(&stream, &page) != 0) {
          AppendPage(out, page);
          if (ogg_page_eos(&page)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

bool WriteOggTone(const std::string& hostPath, int rate, int channels, int frames, double hz, double amplitude) {
  cOggTone tone;
  tone.nRate = rate;
  tone.nChannels = channels;
  tone.nFrames = frames;
  tone.dHz = hz;
  tone.dAmplitude = amplitude;
  const std::string bytes = OggToneBytes(tone);
  return !bytes.empty() && WriteBytes(hostPath, bytes);
}

bool WriteOggChain(const std::string& hostPath, const std::vector<cOggTone>& links, bool sameSerial) {
  std::string bytes;
  int serial = 1;
  for (const cOggTone& link : links) {
    const std::string one = OggToneBytes(link, sameSerial ? 1 : serial++);
    // One refused link returns false before any file is written; an empty list writes an empty
    // file and returns true.
    if (one.empty()) return false;
    bytes += one;
  }
  return WriteBytes(hostPath, bytes);
}

std::string OggStreamBeginningPages(int count) {
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(count) * 27);
  for (int i = 0; i < count; ++i) {
    unsigned char header[27] = {'O', 'g', 'g', 'S', 0, 0x02};
    // Bytes 14 to 17 hold the serial number little-endian: page 258 gets 02 01 00 00.
    for (int b = 0; b < 4; ++b) header[14 + b] = static_cast<unsigned char>(static_cast<unsigned>(i) >> (8 * b));
    ogg_page page{header, 27, nullptr, 0};
    // The page only points at the header array, so libogg writes the CRC into that array before
    // the bytes are copied out.
    ogg_page_checksum_set(&page);
    bytes.append(reinterpret_cast<const char*>(header), sizeof header);
  }
  return bytes;
}
