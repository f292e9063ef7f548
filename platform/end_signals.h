#pragma once
// The signals by which a person or the system asks a program to end: SIGHUP (the terminal
// that started it closed), SIGINT (Ctrl+C) and SIGTERM. Each is a request to end in order,
// never an end on the spot: before the game runs the player ends without starting it,
// after that its close sequence runs (the window's place saved) as the close button's
// does. A signal the process was started with ignored (under nohup, SIGHUP) stays ignored.

// Takes the three signals from here on (the first thing main does, so that none arrives
// while the default action would still end the process): each ignored at start is left
// so, each other one is caught and let through should it have been blocked at start.
// SDL is told to keep its own handlers out.
void CatchEndSignals();
// Whether one of them arrived since the last ForgetEndSignals. Any thread.
bool EndSignalArrived();
// True once for the arrivals since it was last true: the main loop turns them into one
// close of the main window. Any thread.
bool TakeEndSignal();
// Forgets those that arrived (the run they asked to end is over).
void ForgetEndSignals();
