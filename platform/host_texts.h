#pragma once
// The texts of the boxes this layer draws in place of the system's own (the file boxes,
// the buttons of message boxes, the file boxes' questions and refusals). The system
// shows those in its user's language, so they follow the locale, not the game: Japanese
// when the messages' locale is Japanese, English otherwise. The game's own texts (its
// data, its dialogs, its messages) are never translated here.
#include <string>

enum class eHostText {
  kFileName,        // the label of the file box's name field
  kOpen,
  kSave,
  kCancel,
  kOk,
  kYes,             // the buttons of message boxes: "&" marks the accelerator letter
  kNo,
  kAbort,
  kRetry,
  kIgnore,
  kReplaceQuestion,     // "%s" the file's name
  kFolderNotChosen,     // followed by the name
  kFileNotFound,        // followed by the name
  kNotInShiftJis,       // followed by the name
  kUnreadableEncoding,
  kBackslashInName,     // followed by the name
  kPathTooLong,         // "%d" the length in bytes
};

// Whether the locale's messages are Japanese: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty decides; "ja" at its start means Japanese. Read each time,
// so that tests can change it.
bool HostSpeaksJapanese();

// The text in the locale's language, UTF-8.
const char* HostTextUtf8(eHostText text);
// The same text in CP932, with "%s" or "%d" filled in where the text has one.
std::string HostTextCp932(eHostText text, const std::string& argumentCp932 = std::string());
std::string HostTextCp932(eHostText text, long long number);
