#pragma once
// The main thread's side of the main window between messages: SDL's events become the
// main window's messages, the keyboard and joysticks are published for the game thread,
// and the newest frame handed over is shown. The message loop waits here, on SDL's events
// and its own queue together: a message posted or sent from another thread wakes it at
// once, as does a frame handed over. Main thread only.
//
// What becomes of SDL's events (the display window's, handed to the main window's
// procedure at once, as the system sends them):
//   the close request                                    WM_CLOSE
//   SDL_QUIT, also when a box took it                    WM_CLOSE
//   SIGHUP, SIGINT, SIGTERM (platform/end_signals.h)     WM_CLOSE
//   the window moved                                     WM_MOVE (client origin)
//   its size changed                                     WM_SIZE (client size)
//   uncovered                                            WM_PAINT
//   Esc pressed                                          WM_KEYDOWN VK_ESCAPE
//     (not while held on since a box handed the keyboard back: MainWindowTakesKeyboard)
// and WM_ACTIVATEAPP 1 or 0 whenever the application becomes active or inactive: active
// while the window is shown, not minimised and has the keyboard focus. Under a driver
// that shows nothing (SDL's dummy and offscreen drivers) nobody gives a focus, and a
// shown window counts as active.

// Starts the loop's services: the joystick subsystem (so joysticks can be read) and the
// wake of a waiting loop by messages queued from other threads.
void BeginMainLoop();
// Stops the wake; the joystick handles are closed.
void EndMainLoop();

// A request to end the program, taken by a box's own loop: every box open or opened from
// now on ends at once, and the main loop's next turn sends WM_CLOSE, so that the program
// closes in order. Any thread.
void RequestTermination();
// Whether the program was asked to end (by RequestTermination, SDL_QUIT or a signal to
// end) since the last EndMainLoop.
bool TerminationRequested();

// The last box open hands the keyboard back to the main window: a key down now (the Esc
// that cancelled the box, held on) becomes the main window's message only once released
// and pressed again. The game reads its keys as held from the input snapshot, untouched.
// Forgotten as a loop begins and ends.
void MainWindowTakesKeyboard();

// One turn. With waitMs > 0 and no SDL event waiting, first blocks until one arrives, a
// message is queued or sent to the main thread from another thread, or waitMs milliseconds
// have passed. Then hands every waiting SDL event on as above, publishes the input
// snapshot and shows the newest frame handed over.
void PumpMainWindowEvents(int waitMs);
