#include "platform/video_start.h"

#include <SDL.h>

#include <atomic>
#include <cstdio>
#include <string>

namespace tovrel_platform {
namespace {

std::atomic<bool> g_bShowingNothingAccepted{false};

// Whether the video driver hint (SDL_VIDEODRIVER: one name or a list separated by commas)
// names the driver.
bool Named(const char* driver) {
  const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
  if (hint == nullptr) return false;
  const std::string names = hint;
  for (std::size_t at = 0; at <= names.size();) {
    std::size_t end = names.find(',', at);
    if (end == std::string::npos) end = names.size();
    if (SDL_strcasecmp(names.substr(at, end - at).c_str(), driver) == 0) return true;
    at = end + 1;
  }
  return false;
}

}  // namespace

bool DriverShowsNothing(const char* driver) {
  return SDL_strcasecmp(driver, "dummy") == 0 || SDL_strcasecmp(driver, "offscreen") == 0;
}

bool StartVideo() {
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || !DriverShowsNothing(driver) || Named(driver) || g_bShowingNothingAccepted.load()) return true;
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  constexpr const char* kNoDisplay = "no display to show the game on (neither DISPLAY nor WAYLAND_DISPLAY names one)";
  // Said once on the terminal too: the boxes that follow are the game's own words.
  static std::atomic<bool> said{false};
  if (!said.exchange(true)) std::fprintf(stderr, "%s\n", kNoDisplay);
  SDL_SetError("%s", kNoDisplay);
  return false;
}

void AcceptVideoThatShowsNothing() { g_bShowingNothingAccepted.store(true); }

}  // namespace tovrel_platform
