/*
 * Tests the path and filter helpers behind the file browser, with the temporary folder Dir() as
 * the game folder. HostPathToProgramPath turns a host path into the program's backslash form in
 * CP932: relative inside the game folder, absolute outside it, and refused with an error when it
 * cannot be held. SplitFileFilter and MatchesFilePatterns read a NUL-separated filter and test
 * names against its semicolon-separated wildcards. ResolveTypedFileName turns a name typed in the
 * box into a full path, through the Ask callback when a save would replace a file.
 */
#include "platform/file_browser.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <filesystem>
#include <string>

#include "tests/platform/platform_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

class FileBrowserTest : public cTempDirTest {};

TEST_F(FileBrowserTest, HostPathsBecomeProgramPathsOrAreRefused) {
  struct Case {
    const char* name;
    std::string host;     // relative ones are taken in the game folder
    int ok;
    std::string program;  // CP932
  } cases[] = {
      {"inside the game folder", "data/stg4/a.stg4_001", 1, "data\\stg4\\a.stg4_001"},
      {"dot segments", "data/../data/./b.txt", 1, "data\\b.txt"},
      // ソ and 表 end in 0x5C: the separator after them is still one "\".
      {"trail byte 0x5C", U8(u8"ソ表/x.dat"), 1, "\x83\x5C\x95\x5C\\x.dat"},
      {"outside the game folder", "/nonexistent-root/a b/c.txt", 1, "\\nonexistent-root\\a b\\c.txt"},
      {"raw CP932 name from an archive", "\x83\x5C\x83\x74\x83\x67.dat", 1, "\x83\x5C\x83\x74\x83\x67.dat"},
      {"a backslash inside a host name", "a\\b.txt", 0, ""},
      {"a character CP932 cannot hold", U8(u8"\U0001F600.txt"), 0, ""},
      {"259 bytes", std::string(259, 'a'), 1, std::string(259, 'a')},
      {"260 bytes", std::string(260, 'a'), 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string program, error;
    EXPECT_EQ(HostPathToProgramPath(c.host, program, error), c.ok);
    EXPECT_EQ(program, c.program);
    // A refusal returns 0 with an empty path and a message, and a success returns 1 with no
    // message. The 259 and 260 byte cases mark the length limit.
    EXPECT_EQ(error.empty(), c.ok == 1);
  }
  // An absolute path into the game folder is relative too.
  std::string program, error;
  // This path is absolute but lies under Dir(), so it comes back relative, as "user_data\x.dat".
  EXPECT_EQ(HostPathToProgramPath(Dir() + "/user_data/x.dat", program, error), 1);
  EXPECT_EQ(program, "user_data\\x.dat");
  // A folder beside the game's whose name begins with the game folder's ("game2" beside
  // "game") lies outside it: the path stays absolute.
  std::string sibling = Dir() + "2/x.dat";
  // The expected result is the host path itself with each "/" turned into "\", as for any path
  // outside the game folder.
  std::replace(sibling.begin(), sibling.end(), '/', '\\');
  EXPECT_EQ(HostPathToProgramPath(Dir() + "2/x.dat", program, error), 1);
  EXPECT_EQ(program, sibling);
}

TEST_F(FileBrowserTest, FiltersSplitAndMatchWithoutRegardToCase) {
  // Each description and pattern list ends in a NUL, and a second NUL closes the filter. sizeof
  // counts the literal's own final NUL too.
  const char filter[] = "Stage\0*.stg4_*;*.rpl4_*\0Replay\0*.rpl4_*\0\0";
  const auto pairs = SplitFileFilter(filter, sizeof filter);
  ASSERT_EQ(pairs.size(), 2u);
  EXPECT_EQ(pairs[1].first, "Replay");
  EXPECT_EQ(pairs[1].second, "*.rpl4_*");
  // A filter without its final NUL ends where its buffer does.
  const char cut[] = {'A', '\0', '*', '.', 'a'};
  // The buffer ends after "*.a" with no NUL, and "A" with "*.a" still makes one pair.
  EXPECT_EQ(SplitFileFilter(cut, sizeof cut).size(), 1u);

  struct Case {
    const char* name;
    const char* patterns;
    bool match;
  } cases[] = {
      {"World.STG4_001", "*.stg4_*;*.rpl4_*", true},
      {"run.rpl4_20240101", "*.stg4_*;*.rpl4_*", true},
      {"stg4_001", "*.stg4_*", false},
      {"a.txt", "*.dat; *.TXT", true},
      {"a.txt", "?.txt", true},
      {"ab.txt", "?.txt", false},
      {"anything", "*", true},
      // A save's temporary file is offered only where its own pattern asks for it.
      {"run.rpl4_811.tmp", "*.rpl4_*", false},
      {"run.rpl4_811.TMP", "*.stg4_*;*.rpl4_*", false},
      {"half.tmp", "*", false},
      {"half.tmp", "*.tmp", true},
      {"run.rpl4_811.tmp", "*.rpl4_*;*.TMP", true},
      {"run.tmp.rpl4_811", "*.rpl4_*", true},
  };
  // Matching ignores case, and spaces after a ";" are skipped. The dot in "*.stg4_*" must be
  // present, so "stg4_001" fails. A name ending in ".tmp" matches only through a pattern that
  // names .tmp itself.
  for (const Case& c : cases) EXPECT_EQ(MatchesFilePatterns(c.name, c.patterns), c.match) << c.name << " " << c.patterns;
  // Every letter of the alphabet, each way round.
  for (char upper = 'A'; upper <= 'Z'; ++upper) {
    const char lower = static_cast<char>(upper - 'A' + 'a');
    EXPECT_TRUE(MatchesFilePatterns(std::string("x.") + upper, std::string("*.") + lower)) << upper;
    EXPECT_TRUE(MatchesFilePatterns(std::string("x.") + lower, std::string("*.") + upper)) << lower;
    // Each letter must not match the letter after it, with 'z' wrapping to 'a'. This shows that
    // case folding pairs a letter only with its own other case.
    EXPECT_FALSE(MatchesFilePatterns(std::string("x.") + upper, std::string("*.") + static_cast<char>(lower == 'z' ? 'a' : lower + 1)))
        << upper;
  }
}

int s_nAsked = 0;
int s_nAllow = 0;
// Stands for the overwrite question: it counts each call and answers with s_nAllow, where 1 allows
// the replacement in the cases below.
int Ask(const std::string&) {
  ++s_nAsked;
  return s_nAllow;
}

TEST_F(FileBrowserTest, TypedNamesGetTheDefaultExtensionAndTheChecksOfTheirBox) {
  MakeFile("old.rpl4_1");
  MakeFile("plain.dat");
  // A folder named like a typed name: opening "folder" must refuse it, not take it as a file.
  std::filesystem::create_directory("folder");
  FileBrowserRequest open;
  open.defExt = "rpl4_1";
  // The save request copies the open request's default extension, so "new" and "old" become
  // ".rpl4_1" names.
  FileBrowserRequest save = open;
  save.bSave = true;
  save.bOverwritePrompt = true;
  struct Case {
    const char* name;
    const FileBrowserRequest* request;
    std::string typed;
    int allow;
    std::string result;  // relative to the folder; "" refused
    int asked;
  } cases[] = {
      {"open adds the extension", &open, "old", 0, "old.rpl4_1", 0},
      {"a name with an extension keeps it", &open, "plain.dat", 0, "plain.dat", 0},
      {"open needs the file", &open, "missing", 0, "", 0},
      {"save of a new name", &save, "new", 0, "new.rpl4_1", 0},
      {"save over a file asks; no", &save, "old", 0, "", 1},
      {"save over a file asks; yes", &save, "old", 1, "old.rpl4_1", 1},
      {"a folder is not a file", &open, "folder", 0, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    s_nAsked = 0;
    s_nAllow = c.allow;
    std::string error;
    const std::string path = ResolveTypedFileName(*c.request, Dir(), c.typed, &Ask, error);
    // A refused name yields an empty path. Otherwise the name is joined to the folder passed in,
    // so "old" on save with a yes gives Dir() + "/old.rpl4_1".
    EXPECT_EQ(path, c.result.empty() ? "" : Dir() + "/" + c.result);
    EXPECT_EQ(s_nAsked, c.asked);
  }
}

}  // namespace
