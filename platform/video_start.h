#pragma once
// SDL's video, started once for the whole run.
//
// Without a display (no X server or Wayland compositor named, a text console, a shell
// reached without X forwarding) SDL falls back to its offscreen driver, which shows
// nothing: the player would run unseen, its music playing, with no window to end it by.
// Such a driver counts only when the environment names it (SDL_VIDEODRIVER=dummy or
// offscreen, as the runs without a person do) or the run was said to end by itself;
// otherwise the video does not start and SDL's error says that there is no display (said
// on standard error too, once).
namespace tovrel_platform {

// True when the video runs (already, or started now).
bool StartVideo();

// Whether the driver draws nowhere: SDL's dummy and offscreen drivers.
bool DriverShowsNothing(const char* driver);

// The run ends by itself (a count of frames): nobody needs to see it, so a driver that
// shows nothing is taken too. Called before the video starts.
void AcceptVideoThatShowsNothing();

}  // namespace tovrel_platform
