#pragma once
// Cached listings of host folders, for matching program names against names on disk.
// Internal to the platform layer. Thread-safe.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tovrel_platform {

class cDirectoryListing {
 public:
  // Adds one name found on disk. Names are added in byte order, so that among names that
  // differ only in case the first in that order wins.
  void Add(const std::string& name);

  // The name on disk a program component stands for: the same UTF-8 name; else one equal
  // ignoring case; else one equal when CP932/JIS variant characters count as equal; else
  // (when no UTF-8 name matches) a name stored as raw CP932 bytes, the same bytes first,
  // then one whose decoding is equal ignoring case and variants; else the name as an
  // unpacker wrote it from a zip of CP932 names (platform/unpacked_names.h): the CP437
  // reading in UTF-8, equal ignoring case and variants, then Debian unzip's translation,
  // the same bytes first, then equal ignoring the case of ASCII letters. An exact name
  // always wins over a translated one.
  // `cp932` is the component as the program wrote it, `utf8` its conversion;
  // `byUnzipForm`, when given, says whether the name was found as unzip's form alone.
  std::optional<std::string> Match(std::string_view cp932, const std::string& utf8,
                                   bool* byUnzipForm = nullptr) const;

  std::size_t Size() const { return m_names.size(); }

 private:
  std::unordered_set<std::string> m_names;
  std::unordered_map<std::string, std::string> m_byCase;
  std::unordered_map<std::string, std::string> m_byVariant;
  std::unordered_map<std::string, std::string> m_rawByVariant;
  // Names read as CP437 and written in UTF-8, by the variant key of the name they were
  // read from; found once, as the listing is read.
  std::unordered_map<std::string, std::string> m_cp437ByVariant;
  // Every name by AsciiFoldKey, in byte order: the candidates for unzip's form of a name
  // that differs in the case of ASCII letters.
  std::unordered_map<std::string, std::vector<std::string>> m_byAsciiFold;
};

// The listing of a host folder, named by an absolute, lexically normal path; read from
// disk when not cached. Null when the folder cannot be read.
std::shared_ptr<const cDirectoryListing> GetDirectoryListing(const std::string& absoluteDir);

// Drops the cached listing of one folder (after the program changed it).
void ForgetDirectoryListing(const std::string& absoluteDir);
void ForgetAllDirectoryListings();

}  // namespace tovrel_platform
