#pragma once
// Processes a test starts end with the test program: a program killed in the middle of a
// test (a time-out of the test runner sends SIGKILL, which no handler sees) leaves no X
// server or player of it running.
#include <sys/types.h>

// fork(), with the child asked to receive SIGKILL when the thread that forked it ends (the
// program's end, however it comes). A parent that had already gone before the request
// took effect is noticed and the child ends at once. In the child only async-signal-safe
// calls may follow, up to an exec.
pid_t ForkTiedToParent();
