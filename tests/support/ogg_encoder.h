#pragma once
// OGG Vorbis files for the music tests, encoded here from generated samples.
#include <string>
#include <vector>

// A sine tone of `frames` frames at `rate` with `channels` channels. Channel c plays at
// `amplitude` times `gains[c]`; without gains the first channel is at full amplitude and
// every other at half of it.
struct cOggTone {
  int nRate = 44100;
  int nChannels = 1;
  int nFrames = 44100;
  double dHz = 440.0;
  double dAmplitude = 0.5;
  std::vector<double> vGains;
};

// The bytes of an OGG Vorbis file holding the tone as one logical stream with serial
// number `serial`; empty when the encoder refuses the layout. (libvorbisenc 1.3.7 leaks
// a block setting up six channels at 44100 or 48000 Hz, which the sanitizer build
// reports: six-channel tones are made at other rates.)
std::string OggToneBytes(const cOggTone& tone, int serial = 1);

// A single tone (see cOggTone). True when the file was written.
bool WriteOggTone(const std::string& hostPath, int rate, int channels, int frames, double hz = 440.0,
                  double amplitude = 0.5);

// Tones joined as `cat a.ogg b.ogg` joins two files: a chain of logical streams, each
// with its own rate and channels, played one after another. The streams get serial
// numbers 1, 2, 3 ... unless `sameSerial`, when all of them are 1 (files written by one
// encoder that numbers every stream alike). True when the file was written.
bool WriteOggChain(const std::string& hostPath, const std::vector<cOggTone>& links, bool sameSerial = false);

// `count` pages that each begin a stream (serial numbers 0, 1, 2 ...) and hold nothing,
// with right checksums: a damaged or hostile song that the decoder library takes many
// seconds to open when there are hundreds of thousands of them.
std::string OggStreamBeginningPages(int count);
