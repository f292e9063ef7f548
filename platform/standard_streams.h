#pragma once
// The standard streams of a program started with one of them closed (`player 2>&-`, some
// launchers): the first files the program opens would take their numbers, and whatever
// it writes to standard error (the boxes said there without a display, SDL's own words)
// would land in the report log, the lock file or a save being written.

// Opens /dev/null on each of the descriptors 0, 1 and 2 that is closed. The first thing
// main does, before any file is opened.
void OpenClosedStandardStreams();
