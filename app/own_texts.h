#pragma once
// Texts this player adds to its boxes beyond the game's own messages: the reasons a file
// is refused, and the refusals of cases the game never met (a damaged replay, a save too
// large, a thread that cannot start). They are the player's words to the person at the
// screen, so they follow the user's locale as the boxes' buttons do (Japanese when the
// messages' locale is Japanese, English otherwise); the game's own messages stay as the
// game has them, whatever the locale.
#include <vector>
#include <string>

enum class eOwnText {
  // Replays. "%s" the file's name; the damage text follows the refusal.
  kReplayDamaged,        // "%s" the name, then "%s" the reason
  kReplayTooLarge,       // "%s" the limit in KB
  kReplaySaveFailed,
  kReplayLoadFailed,
  kReplayTooNew,
  kReplayLayout,         // the reasons a replay record is refused
  kReplayCutShort,
  kReplayCountsDiffer,
  kReplayCountPastEnd,
  kReplayProgressCutShort,
  kReplayNoHero,
  // Start-up.
  kReportLogNotCreated,  // "%s" the report log's path
  kPaletteUnreadable,    // "%s" the picture
  kTransparentUnreadable,  // "%s" the picture
  kDigitStrips,
  kGameThread,
  // Flow code.
  kCodeTooLong,          // "%s" the number of characters
  kCodeTooDeep,
  // Save slots.
  kSaveWriteFailed,      // "%s" the file
  kSaveReadFailed,       // "%s" the file
};

// The text in the locale's language, CP932.
const char* OwnText(eOwnText text);
// The same with each "%s" filled, in order, by the given texts (CP932); a "%s" left over
// stays empty.
std::string OwnText(eOwnText text, const std::vector<std::string>& values);
