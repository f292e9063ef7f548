#pragma once
// The page layer of an OGG file held in memory, below the Vorbis decoder.
#include <cstddef>
#include <vector>

// Streams joined one after another (`cat a.ogg b.ogg`) are told apart by their serial
// numbers. Files joined from one encoder that numbers every stream alike repeat a serial
// number, and the decoder would then take the second stream for the rest of the first and
// decode it with the first one's setup (loud noise where channels or rates differ). Each
// stream that begins with a serial number an earlier stream had gets a number no page of
// the file uses, in every page of that stream; damaged pages (a wrong checksum) are left
// as they are. Files without a repeated number are not changed.
void SeparateRepeatedSerialNumbers(std::vector<unsigned char>& bytes);

// The pages that begin a stream (one for each stream of each link of a chain), read from
// the page headers alone: checksums are not looked at. Counting stops once it passes
// `stopAfter`, so a file of nothing but such pages costs no more than that many.
std::size_t CountStreamBeginnings(const std::vector<unsigned char>& bytes, std::size_t stopAfter);
