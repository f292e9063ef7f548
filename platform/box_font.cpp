#include "platform/box_font.h"

#include <imgui.h>
#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "platform/cp932.h"

namespace tovrel_platform {
namespace {

const char* const kFontFiles[] = {
    "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf",
    "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf",
    "/usr/share/fonts/truetype/fonts-japanese-gothic.ttf",
};

constexpr float kBoxFontPixels = 13.0f;

// The atlas keeps a pointer to its ranges until it is destroyed, so they are built once and
// kept. The atlas's own Japanese ranges hold only the common kanji, kana and full-width
// forms: "…", "※", "→", "○", the Greek and Cyrillic letters and the kanji beyond the
// common ones, all CP932 characters, came out as "?".
const ImWchar* Cp932Ranges() {
  static const std::vector<ImWchar> ranges = [] {
    std::vector<bool> held(0x10000, false);
    for (std::uint32_t code = 0; code <= 0xFFFF; ++code) {
      const char32_t c = Cp932CodeToUnicode(static_cast<std::uint16_t>(code));
      if (c >= 0x20 && c <= 0xFFFF) held[c] = true;
    }
    held[0xFFFD] = true;  // drawn for bytes that are not CP932
    std::vector<ImWchar> out;
    for (std::uint32_t c = 1; c <= 0xFFFF; ++c) {
      if (!held[c]) continue;
      std::uint32_t last = c;
      while (last + 1 <= 0xFFFF && held[last + 1]) ++last;
      out.push_back(static_cast<ImWchar>(c));
      out.push_back(static_cast<ImWchar>(last));
      c = last;
    }
    out.push_back(0);
    return out;
  }();
  return ranges.data();
}

}  // namespace

bool AddBoxFont(ImFontAtlas* atlas) {
  for (const char* file : kFontFiles) {
    struct stat info {};
    if (stat(file, &info) == 0 && atlas->AddFontFromFileTTF(file, kBoxFontPixels, nullptr, Cp932Ranges()) != nullptr)
      return true;
  }
  return false;
}

bool BoxFontDraws(char32_t c) {
  static ImFontAtlas* const atlas = [] {
    auto* made = new ImFontAtlas;  // kept for the process, as the boxes keep theirs
    AddBoxFont(made);
    made->Build();
    return made;
  }();
  if (c > 0xFFFF || atlas->Fonts.empty()) return false;
  return atlas->Fonts[0]->FindGlyphNoFallback(static_cast<ImWchar>(c)) != nullptr;
}

}  // namespace tovrel_platform
