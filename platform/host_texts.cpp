/*
 * Picks the text of each box this layer draws, Japanese or English, and hands it out as UTF-8 or
 * as CP932 with one argument filled in. HostTextUtf8 asks HostSpeaksJapanese on every call and
 * looks the id up in a fixed table of pairs; HostTextCp932 converts that text to CP932, then puts
 * its argument in.
 */
#include "platform/host_texts.h"

#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"

namespace {

const char* U(const char8_t* text) { return reinterpret_cast<const char*>(text); }

struct cTextPair {
  eHostText id;
  const char8_t* japanese;
  const char8_t* english;
};

// The English texts are those of the system boxes this layer stands in for.
const cTextPair kTexts[] = {
    {eHostText::kFileName, u8"ファイル名", u8"File name"},
    {eHostText::kOpen, u8"開く", u8"Open"},
    {eHostText::kSave, u8"保存", u8"Save"},
    {eHostText::kCancel, u8"キャンセル", u8"Cancel"},
    {eHostText::kOk, u8"OK", u8"OK"},
    // The buttons of message boxes mark their accelerator letter with "&", as the
    // system's labels do; the box draws the letter underlined.
    {eHostText::kYes, u8"はい(&Y)", u8"&Yes"},
    {eHostText::kNo, u8"いいえ(&N)", u8"&No"},
    {eHostText::kAbort, u8"中止(&A)", u8"&Abort"},
    {eHostText::kRetry, u8"再試行(&R)", u8"&Retry"},
    {eHostText::kIgnore, u8"無視(&I)", u8"&Ignore"},
    {eHostText::kReplaceQuestion, u8"%s は既に存在します。\n上書きしますか?", u8"%s already exists.\nDo you want to replace it?"},
    {eHostText::kFolderNotChosen, u8"フォルダは選べません: ", u8"A folder cannot be chosen: "},
    {eHostText::kFileNotFound, u8"ファイルが見つかりません: ", u8"File not found: "},
    {eHostText::kNotInShiftJis, u8"パスにShift-JISで表せない文字があります: ",
     u8"The path has characters Shift-JIS cannot hold: "},
    {eHostText::kUnreadableEncoding, u8"パスの文字コードが読めません", u8"The path's character encoding cannot be read"},
    {eHostText::kBackslashInName, u8"名前に「\\」を含むファイルは使えません: ", u8"A file whose name holds \"\\\" cannot be used: "},
    {eHostText::kPathTooLong, u8"パスが長すぎます (%d バイト、259 バイトまで)", u8"The path is too long (%d bytes, 259 at most)"},
};

// Replaces the first two-byte marker with the value; a text without one gets the value appended,
// as the "followed by the name" texts need: "File not found: " and "a.dat" give "File not found:
// a.dat".
std::string Fill(const std::string& pattern, const char* marker, const std::string& value) {
  const std::size_t at = pattern.find(marker);
  if (at == std::string::npos) return pattern + value;
  return pattern.substr(0, at) + value + pattern.substr(at + 2);
}

}  // namespace

// The first set, non-empty variable decides alone: LC_ALL="C" with LANG="ja_JP.UTF-8" gives
// English.
bool HostSpeaksJapanese() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && value[0] != '\0') return std::strncmp(value, "ja", 2) == 0;
  }
  return false;
}

// An id missing from the table yields an empty text.
const char* HostTextUtf8(eHostText text) {
  const bool japanese = HostSpeaksJapanese();
  for (const cTextPair& pair : kTexts)
    if (pair.id == text) return U(japanese ? pair.japanese : pair.english);
  return "";
}

// Converted before filling, so the argument, already CP932, is not converted a second time.
std::string HostTextCp932(eHostText text, const std::string& argumentCp932) {
  return Fill(Utf8ToCp932(HostTextUtf8(text)), "%s", argumentCp932);
}

// 300 gives "The path is too long (300 bytes, 259 at most)".
std::string HostTextCp932(eHostText text, long long number) {
  return Fill(Utf8ToCp932(HostTextUtf8(text)), "%d", std::to_string(number));
}
