#pragma once
// The player's own files of fixed names (story slots, the challenge file, the options, the
// boot and window records) are saved through a temporary file beside them. A player
// killed between writing and renaming leaves that file; the next start removes it.

// Removes the stale temporary file of each of those files, and nothing else. Called once
// at start-up, while this player is the only one running, so no save of its own is under
// way.
void RemoveStaleSaveTemps();
