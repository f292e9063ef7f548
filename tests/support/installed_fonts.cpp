/*
 * Builds the one failure line for a family that MatchInstalledFace does not match exactly, picking
 * the Mincho package when the family name contains Mincho and the Gothic package otherwise.
 */
#include "tests/support/installed_fonts.h"

#include "platform/glyph_source.h"

std::string MissingFontLine(const std::string& family) {
  cInstalledFace face;
  if (MatchInstalledFace(family, face) && face.bExact) return std::string();
  const std::string package =
      family.find("Mincho") != std::string::npos ? "fonts-ipafont-mincho" : "fonts-ipafont-gothic";
  return "the font " + family + " is not installed (fontconfig gives " +
         (face.strFamily.empty() ? std::string("no face") : face.strFamily) + "): install the package " + package +
         " (bash scripts/setup.sh installs it)";
}
