#pragma once
// Zip archives as a zip tool on Japanese Windows writes them, for tests of games unpacked
// from one: every entry stored without compression, its name the bytes given (CP932 in
// such a zip, not marked as UTF-8), the archive marked as made on a FAT file system.
#include <cstdint>
#include <string>
#include <vector>

struct cZipEntry {
  std::string strName;  // raw bytes, "/" between folders
  std::string strData;
};

namespace zip_writer_detail {

inline std::uint32_t Crc32(const std::string& data) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const char c : data) {
    crc ^= static_cast<std::uint8_t>(c);
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

inline void Put16(std::string& out, std::uint32_t v) {
  out += static_cast<char>(v & 0xFF);
  out += static_cast<char>((v >> 8) & 0xFF);
}

inline void Put32(std::string& out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

}  // namespace zip_writer_detail

// The whole archive.
inline std::string ZipArchive(const std::vector<cZipEntry>& entries) {
  using namespace zip_writer_detail;
  constexpr std::uint32_t kVersion = 20;        // 2.0; made by: high byte 0, FAT
  constexpr std::uint32_t kDate = (0 << 9) | (1 << 5) | 1;  // 1980-01-01
  constexpr std::uint32_t kArchiveAttribute = 0x20;
  std::string archive, central;
  for (const cZipEntry& entry : entries) {
    const std::uint32_t offset = static_cast<std::uint32_t>(archive.size());
    const std::uint32_t crc = Crc32(entry.strData);
    const auto size = static_cast<std::uint32_t>(entry.strData.size());
    const auto nameLength = static_cast<std::uint32_t>(entry.strName.size());
    // Local header: version needed, flags 0 (the name is not UTF-8), stored, time, date.
    Put32(archive, 0x04034B50);
    Put16(archive, kVersion);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, 0);
    Put16(archive, kDate);
    Put32(archive, crc);
    Put32(archive, size);
    Put32(archive, size);
    Put16(archive, nameLength);
    Put16(archive, 0);
    archive += entry.strName;
    archive += entry.strData;
    // Central directory entry: made by, version needed, the same fields, then the
    // comment length, disk, internal and external attributes and the header's offset.
    Put32(central, 0x02014B50);
    Put16(central, kVersion);
    Put16(central, kVersion);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, kDate);
    Put32(central, crc);
    Put32(central, size);
    Put32(central, size);
    Put16(central, nameLength);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put16(central, 0);
    Put32(central, kArchiveAttribute);
    Put32(central, offset);
    central += entry.strName;
  }
  const auto centralOffset = static_cast<std::uint32_t>(archive.size());
  archive += central;
  Put32(archive, 0x06054B50);
  Put16(archive, 0);
  Put16(archive, 0);
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put16(archive, static_cast<std::uint32_t>(entries.size()));
  Put32(archive, static_cast<std::uint32_t>(central.size()));
  Put32(archive, centralOffset);
  Put16(archive, 0);
  return archive;
}
