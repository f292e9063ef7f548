/*
 * Splits CP932 program paths into a root, names and a trailing-separator flag, and joins them
 * back. Both directions step through whole CP932 characters, so the 0x5C byte inside a two-byte
 * character is never taken for a separator. Between host UTF-8 names and program CP932 names, a
 * name is converted only when CP932 holds it exactly; otherwise it keeps its bytes.
 * ProgramPathOfHostPath builds a program path from those name conversions and
 * ProgramPathSeparatorAfter.
 */
#include "platform/program_path.h"

#include <cstdint>

#include "platform/cp932.h"
#include "platform/utf8.h"

namespace tovrel_platform {

std::size_t Cp932CharLength(std::string_view text) {
  if (text.empty()) return 0;
  // A lead byte that is the last byte, or that is followed by a non-trail byte, counts as a
  // one-byte character.
  if (text.size() >= 2 && IsCp932LeadByte(static_cast<std::uint8_t>(text[0])) &&
      IsCp932TrailByte(static_cast<std::uint8_t>(text[1]))) {
    return 2;
  }
  return 1;
}

ProgramPathParts SplitProgramPath(std::string_view path) {
  ProgramPathParts parts;
  std::size_t pos = 0;
  const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  // A separator after the drive is stored as "\" whichever it was, so "c:/x" has the root "c:\".
  if (path.size() >= 2 && isLetter(path[0]) && path[1] == ':') {
    parts.root.assign(path.substr(0, 2));
    pos = 2;
    if (pos < path.size() && IsProgramPathSeparator(path[pos])) {
      parts.root += '\\';
      ++pos;
    }
  } else if (!path.empty() && IsProgramPathSeparator(path[0])) {
    parts.root = "\\";
    pos = 1;
  }
  std::string component;
  bool lastWasSeparator = false;
  while (pos < path.size()) {
    const std::size_t length = Cp932CharLength(path.substr(pos));
    // Only a one-byte character can be a separator, so in "83 5C 5C" the first 0x5C stays in the
    // name and the second splits.
    if (length == 1 && IsProgramPathSeparator(path[pos])) {
      // With doubled separators the component is still empty here, so nothing is pushed.
      if (!component.empty()) parts.components.push_back(std::move(component));
      component.clear();
      lastWasSeparator = true;
    } else {
      component.append(path.substr(pos, length));
      lastWasSeparator = false;
    }
    pos += length;
  }
  if (!component.empty()) parts.components.push_back(std::move(component));
  // For example, "C:/a//b\" gives root "C:\", components a and b, and the flag set. "\" alone
  // gives no component and no flag, because the loop starts after the root.
  parts.trailingSeparator = lastWasSeparator;
  return parts;
}

char ProgramPathSeparatorAfter(std::string_view name) {
  std::size_t last = 0;
  // At the end, last is the length of the name's final character; an empty name leaves it 0 and
  // gets "\".
  for (std::size_t pos = 0; pos < name.size(); pos += last) last = Cp932CharLength(name.substr(pos));
  const bool loneLead = last == 1 && IsCp932LeadByte(static_cast<std::uint8_t>(name.back()));
  return loneLead ? '/' : '\\';
}

std::string JoinProgramPath(const ProgramPathParts& parts) {
  std::string path = parts.root;
  for (std::size_t i = 0; i < parts.components.size(); ++i) {
    // Each separator depends on the name before it, so a name ending in a lone lead byte is
    // followed by "/".
    if (i > 0) path += ProgramPathSeparatorAfter(parts.components[i - 1]);
    path += parts.components[i];
  }
  if (parts.trailingSeparator && !parts.components.empty())
    path += ProgramPathSeparatorAfter(parts.components.back());
  return path;
}

namespace {

// True when CP932 holds the UTF-8 name exactly: converted there and back, it is the same.
// (CP932 writes some characters of Unicode's JIS forms under another code point, so the
// conversion alone succeeding is not enough.)
bool Cp932HoldsExactly(std::string_view utf8, std::string& cp932) {
  std::string back;
  return Utf8ToCp932(utf8, cp932) && Cp932ToUtf8(cp932, back) && back == utf8;
}

}  // namespace

std::string ProgramNameOfHostFolderName(std::string_view hostName) {
  std::string cp932;
  if (IsValidUtf8(hostName) && Cp932HoldsExactly(hostName, cp932)) return cp932;
  return std::string(hostName);
}

std::string HostNameOfProgramFolderName(std::string_view programName) {
  std::string cp932;
  // Valid UTF-8 that CP932 cannot hold exactly can only be a name kept byte for byte, so it is
  // returned unchanged.
  if (IsValidUtf8(programName) && !Cp932HoldsExactly(programName, cp932)) return std::string(programName);
  std::string utf8;
  // Bytes that are no CP932 either were kept as the host had them.
  if (!Cp932ToUtf8(programName, utf8)) return std::string(programName);
  return utf8;
}

std::string ProgramPathOfHostPath(std::string_view hostPath) {
  std::string path;
  std::string previous;  // the last name written, in program form
  std::size_t pos = 0;
  while (pos < hostPath.size()) {
    std::size_t slash = hostPath.find('/', pos);
    if (slash == std::string_view::npos) slash = hostPath.size();
    const std::string_view name = hostPath.substr(pos, slash - pos);
    if (!name.empty()) {
      path += previous.empty() ? '\\' : ProgramPathSeparatorAfter(previous);
      previous = ProgramNameOfHostFolderName(name);
      path += previous;
    }
    pos = slash + 1;
  }
  // An empty host path, or one of slashes only, becomes the root "\".
  if (path.empty()) path = "\\";
  return path;
}

}  // namespace tovrel_platform
