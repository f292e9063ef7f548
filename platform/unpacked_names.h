#pragma once
// The names a file of a game zipped on Japanese Windows gets on disk here. Such a zip
// stores its names as CP932 bytes without marking them as UTF-8, and the common unpackers
// write them in one of these forms:
//   - the bytes as they stand (unpackers that copy names, or are told the encoding);
//   - Debian's unzip (6.0, which has no option to name the encoding): for a zip made on a
//     FAT or HPFS file system, every byte above 0x7F goes through unzip's OEM-to-ISO-8859-1
//     table, and the translated bytes are written. The table folds many bytes into one
//     (the CP437 box drawing characters become "¦", "+" or "-"), so the original name
//     cannot always be told back from the name on disk;
//   - the bytes read as CP437, the encoding the zip format assumes for unmarked names,
//     written as UTF-8 (Python's zipfile, libzip, Java and most other tools). This one is
//     one-to-one and reads back exactly.
// Internal to the platform layer.
#include <string>
#include <string_view>

namespace tovrel_platform {

// The name Debian's unzip writes for a zip name of CP932 bytes `cp932`.
std::string UnzipOemName(std::string_view cp932);

// The name a tool that reads zip names as CP437 writes (UTF-8).
std::string Cp437Utf8Name(std::string_view cp932);

// The bytes a CP437-as-UTF-8 name was read from: false when `utf8` is not well formed or
// holds a character CP437 does not have.
bool BytesOfCp437Name(std::string_view utf8, std::string& bytes);

// A CP932 name that Debian's unzip writes as `onDisk`: false when there is none. Where the
// table folded several bytes into one, the first byte in order that gives a valid name is
// taken (ASCII before anything else), so the result may differ from the name the zip held
// in such characters; it always translates back to `onDisk`.
bool Cp932NameOfUnzipName(std::string_view onDisk, std::string& cp932);

// True when `onDisk` is unzip's form of `cp932`, ASCII letters that stand as characters of
// their own compared without regard to case (the second byte of a double-byte character
// is compared as it is).
bool UnzipNameMatches(std::string_view cp932, std::string_view onDisk);

// ASCII letters lowered, every other byte kept: the key under which names that
// UnzipNameMatches may find equal are looked up.
std::string AsciiFoldKey(std::string_view text);

// Remembers that the program's name `cp932` was found on disk as unzip's `onDisk`, so that
// the file box shows the name the game uses rather than a guess (see Cp932NameOfUnzipName).
void RememberUnzipName(const std::string& onDisk, std::string_view cp932);

// Forgets every name remembered so far, as a new process starts (the tests' state guard).
void ForgetUnzipNames();

// The program's name (CP932) of a name on disk, as the game names it: a name on disk in
// UTF-8 converted; else its CP437 reading undone; a name of raw CP932 bytes as it stands;
// unzip's form through what the program has asked for, else as Cp932NameOfUnzipName
// reads it. False when no CP932 name stands for it.
bool ProgramNameOfHostName(std::string_view onDisk, std::string& cp932);

}  // namespace tovrel_platform
