#pragma once
// Processes a test starts end with the test program: a program killed in the middle of a
// test (a time-out of the test runner sends SIGKILL, which no handler sees) leaves no X
// server or player of it running. And they start as a shell starts a program in the
// foreground, whatever started the test program: the signals the tests send to end them
// (SIGHUP, SIGINT, SIGTERM) at their defaults and none blocked, though the suite runs
// under nohup (SIGHUP ignored), in a background job of a script (SIGINT ignored) or under
// a launcher that blocks signals. A player keeps ignoring a signal it was started with
// ignored, so without this a test that asks it to end would see it play on; a test about
// an ignored signal starts the program through one that ignores it (nohup).
#include <sys/types.h>

// fork(), with the child asked to receive SIGKILL when the thread that forked it ends (the
// program's end, however it comes), and the end signals put back to their defaults in it,
// with nothing blocked. A parent that had already gone before the request took effect is
// noticed and the child ends at once. In the child only async-signal-safe calls may
// follow, up to an exec.
pid_t ForkTiedToParent();
