#pragma once
// The player's own files of fixed names (story slots, the challenge file, the options, the
// boot and window records), its replays and its rankings are saved through a temporary
// file beside them. A player killed between writing and renaming leaves that file; the
// next start removes it.

// Removes the stale temporary file of each of those files, of every replay in the replay
// folder and of every ranking in the ranking folders, and nothing else. Called once at
// start-up. Another player sharing the game folder may be saving meanwhile: a temporary
// file it holds locked is left alone.
void RemoveStaleSaveTemps();
