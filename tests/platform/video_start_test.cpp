#include "platform/video_start.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

namespace {

// Each case runs in a fresh process of its own (the video starts once a run), the
// environment as the case says.
TEST(VideoStart, ADriverThatShowsNothingRunsOnlyWhenTheEnvironmentNamesIt) {
  struct Case {
    const char* name;
    const char* driver;   // SDL_VIDEODRIVER; null: not set
    const char* display;  // DISPLAY; null: not set
    bool endsByItself;    // AcceptVideoThatShowsNothing was called
    bool started;
    const char* current;  // the driver that runs, when started
  } cases[] = {
      {"no display and no driver named: the offscreen fall-back is refused", nullptr, nullptr, false, false, nullptr},
      {"a display that cannot be reached: likewise", nullptr, ":4711", false, false, nullptr},
      {"the dummy driver named, as runs without a person name it", "dummy", nullptr, false, true, "dummy"},
      {"offscreen named in a list of names", "x11,offscreen", nullptr, false, true, "offscreen"},
      {"a run that ends by itself may run unseen", nullptr, nullptr, true, true, "offscreen"},
  };
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          unsetenv("WAYLAND_DISPLAY");
          if (c.driver != nullptr) setenv("SDL_VIDEODRIVER", c.driver, 1);
          else unsetenv("SDL_VIDEODRIVER");
          if (c.display != nullptr) setenv("DISPLAY", c.display, 1);
          else unsetenv("DISPLAY");
          if (c.endsByItself) tovrel_platform::AcceptVideoThatShowsNothing();
          const bool started = tovrel_platform::StartVideo();
          if (started != c.started) std::exit(1);
          if (started && std::strcmp(SDL_GetCurrentVideoDriver(), c.current) != 0) std::exit(2);
          if (!started && (SDL_WasInit(SDL_INIT_VIDEO) != 0 || std::strstr(SDL_GetError(), "no display") == nullptr))
            std::exit(3);
          std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
