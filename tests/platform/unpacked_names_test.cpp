// Files of a game zipped on Japanese Windows (names stored as CP932 bytes, not marked as
// UTF-8) and unpacked here: the game asks for its names in CP932 and must find them under
// the names the unpackers wrote. The forms on disk are made here byte by byte as the tools
// write them (Debian's unzip translates through its OEM-to-ISO table; Python's zipfile,
// libzip and the like write the CP437 reading in UTF-8); tests/stage/zip_unpack_trace_test
// unpacks a real zip with the real unzip.
#include "platform/unpacked_names.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/file_browser.h"
#include "platform/host_files.h"
#include "tests/platform/platform_test_util.h"
#include "tests/support/temp_dir.h"
#include "tests/support/zip_writer.h"

using tovrel_platform::BytesOfCp437Name;
using tovrel_platform::Cp437Utf8Name;
using tovrel_platform::Cp932NameOfUnzipName;
using tovrel_platform::NameSharingUnzipForm;
using tovrel_platform::ProgramNameOfHostName;
using tovrel_platform::UnzipOemName;

namespace {

// CP932 spellings (the test is built with -fexec-charset=CP932, but spelled out here so
// that every byte is in view).
const std::string kSougen = "\x91\x90\x8C\xB4";          // 草原; 原 is 8C B4, which unzip folds with 8C B0-B3
const std::string kGen = "\x8C\xB3";                     // 元: unzip writes it as it writes 原
const std::string kSoHyou = "\x83\x5C\x95\x5C";          // ソ表, both ending in 0x5C
const std::string kTesuto = "\x83\x65\x83\x58\x83\x67";  // テスト
const std::string kSuteeji = "\x83\x58\x83\x65\x81\x5B\x83\x57";  // ステージ
const std::string kA = "\x83\x41";                       // ア (trail byte "A")
const std::string kKanban = "\x8A\xC5\x94\xC2";          // 看板
const std::string kTsugi = "\x8E\x9F";                    // 次: unzip writes C4 83, the UTF-8 of "ă"
const std::string kShouri = "\x8F\x9F\x97\x98";         // 勝利: unzip writes C5 83 F9
const std::string kA9F = "\x88\x9F";                      // 亜: unzip writes EA 83, raw 黹

class UnpackedNames : public cTempDirTest {};

TEST(UnpackedNameForms, TheUnpackersFormsOfANameAreAsTheToolsWriteThem) {
  const struct {
    const char* what;
    std::string cp932;
    std::string unzip;  // bytes Debian's unzip writes
    std::string cp437;  // UTF-8
  } cases[] = {
      {"ASCII stays", "Stage1.stg4_811", "Stage1.stg4_811", "Stage1.stg4_811"},
      {"kanji", kSougen + ".stg4_811", "\xE6\xC9\xEE\xA6.stg4_811", U8(u8"æÉî┤.stg4_811")},
      {"trail bytes 0x5C stay", kSoHyou + ".bmp", "\xE2\x5C\xF2\x5C.bmp", U8(u8"â\\ò\\.bmp")},
      {"unzip leaves 0x98 out", "\x98\x9F.txt", "\x83.txt", U8(u8"ÿƒ.txt")},
      {"half-width katakana", "\xC3\xBD\xC4", "\x2B\xA2\x2D", U8(u8"├╜─")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(UnzipOemName(c.cp932), c.unzip);
    EXPECT_EQ(Cp437Utf8Name(c.cp932), c.cp437);
    std::string bytes;
    EXPECT_TRUE(BytesOfCp437Name(c.cp437, bytes));
    EXPECT_EQ(bytes, c.cp932);
  }
  std::string bytes;
  EXPECT_FALSE(BytesOfCp437Name(U8(u8"草原"), bytes)) << "not a CP437 reading";
  EXPECT_FALSE(BytesOfCp437Name("\xE6\xC9", bytes)) << "not UTF-8";
}

// Every name read back from unzip's form translates to the same form again, whatever
// unzip folded; names unzip keeps apart read back as they were.
TEST(UnpackedNameForms, UnzipsFormReadsBackToANameOfTheSameForm) {
  std::vector<std::string> names = {kSougen, kSoHyou, kTesuto, kA + "b.txt", kKanban + ".bmp", "\xC3\xBD\xC4.txt"};
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F || Cp932CodeToUnicode(static_cast<std::uint16_t>(lead << 8 | trail)) == 0) continue;
      names.push_back(std::string{static_cast<char>(lead), static_cast<char>(trail)} + ".x");
    }
  }
  for (const std::string& name : names) {
    SCOPED_TRACE(Cp932ToUtf8(name));
    std::string back;
    ASSERT_TRUE(Cp932NameOfUnzipName(UnzipOemName(name), back));
    EXPECT_EQ(UnzipOemName(back), UnzipOemName(name));
  }
  std::string back;
  ASSERT_TRUE(Cp932NameOfUnzipName(UnzipOemName(kTesuto + kSuteeji), back));
  EXPECT_EQ(back, kTesuto + kSuteeji);
  ASSERT_TRUE(Cp932NameOfUnzipName(UnzipOemName(kSougen), back));
  EXPECT_EQ(back.substr(0, 2), kSougen.substr(0, 2));  // 草 is kept apart, 原 is folded
  // The 0x98 unzip left out is put back where no reading does without it.
  for (const std::string& name : {kTsugi, kShouri, kA9F, kShouri + kTsugi + "-2"}) {
    SCOPED_TRACE(Cp932ToUtf8(name));
    ASSERT_TRUE(Cp932NameOfUnzipName(UnzipOemName(name), back));
    EXPECT_EQ(back, name);
  }
}

// Another name unzip writes as it writes a name: names whose characters above ASCII unzip
// folds with others share their form, and so does one whose 0x98 it left out where another
// place would do; the ASCII of a name stays its own.
TEST(UnpackedNameForms, NamesThatShareUnzipsFormAreTold) {
  const struct {
    const char* what;
    std::string name;
    bool shared;
  } cases[] = {
      {"Gen (8C B4) is folded with others", "bmp" + kSougen + ".bmp", true},
      {"and the others with it", "\x91\x90" + kGen + ".bmp", true},
      {"trail bytes written as + and -", kKanban + ".bmp", true},
      {"katakana unzip keeps apart", kTesuto + kSuteeji + ".stg4_811", false},
      {"a trail byte 0x9F", kTsugi + ".stg4_811", false},
      {"a 0x98 that can only have stood where it did", "\x97\x98.txt", false},
      {"a 0x98 that can have stood elsewhere", kShouri + ".stg4_811", true},
      {"ASCII alone", "stage1.stg4_811", false},
      {"ASCII letters are no half-width katakana", "a-i_b.bmp", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string other = "stale";
    EXPECT_EQ(NameSharingUnzipForm(c.name, other), c.shared) << Cp932ToUtf8(other);
    if (!c.shared) {
      EXPECT_TRUE(other.empty());
      continue;
    }
    EXPECT_NE(other, c.name);
    EXPECT_EQ(UnzipOemName(other), UnzipOemName(c.name)) << Cp932ToUtf8(other);
  }
}

// The game asks for a name; the listing of the folder holds the names in the first
// column. An exact name always wins; the unpackers' forms are found when it is not there.
TEST_F(UnpackedNames, TheGameFindsItsNamesUnderTheUnpackersForms) {
  const struct {
    const char* what;
    std::vector<std::string> onDisk;  // host names, each a file holding its own name
    std::string asked;                // program path (CP932)
    std::string found;                // host path; the spelling kept when nothing matches
  } cases[] = {
      {"unzip's form", {"\xE6\xC9\xEE\xA6.stg4_811"}, kSougen + ".stg4_811", "\xE6\xC9\xEE\xA6.stg4_811"},
      {"unzip's form, ASCII in another case", {"\xE6\xC9\xEE\xA6.STG4_811"}, kSougen + ".stg4_811",
       "\xE6\xC9\xEE\xA6.STG4_811"},
      {"the CP437 reading", {U8(u8"æÉî┤.stg4_811")}, kSougen + ".stg4_811", U8(u8"æÉî┤.stg4_811")},
      {"the CP437 reading, ASCII in another case", {U8(u8"æÉî┤.Stg4_811")}, kSougen + ".STG4_811",
       U8(u8"æÉî┤.Stg4_811")},
      {"trail bytes 0x5C, unzip", {"\xE2\x5C\xF2\x5C.bmp"}, kSoHyou + ".bmp", "\xE2\x5C\xF2\x5C.bmp"},
      {"trail bytes 0x5C, CP437", {U8(u8"â\\ò\\.bmp")}, kSoHyou + ".bmp", U8(u8"â\\ò\\.bmp")},
      {"a folder in unzip's form", {"\xE8+\xF6-/x.bmp"}, kKanban + "\\X.BMP", "\xE8+\xF6-/x.bmp"},
      {"the UTF-8 name wins", {U8(u8"草原.txt"), "\xE6\xC9\xEE\xA6.txt", U8(u8"æÉî┤.txt")}, kSougen + ".txt",
       U8(u8"草原.txt")},
      {"the raw bytes win", {kSougen + ".txt", "\xE6\xC9\xEE\xA6.txt", U8(u8"æÉî┤.txt")}, kSougen + ".txt",
       kSougen + ".txt"},
      {"the exact 元 wins over unzip's 原, which it cannot tell from it", {U8(u8"元.txt"), "\xEE\xA6.txt"},
       kGen + ".txt", U8(u8"元.txt")},
      {"unzip's 原 answers for 元 when nothing else does", {"\xEE\xA6.txt"}, kGen + ".txt", "\xEE\xA6.txt"},
      // ア is 83 41 and ヂ 83 61: the second byte is no letter of its own.
      {"a trail byte's case counts", {"\xE2\x61.txt"}, kA + ".txt", U8(u8"ア.txt")},
      {"the CP437 reading before unzip's form", {"\xE2\x41.txt", U8(u8"âA.txt")}, kA + ".txt", U8(u8"âA.txt")},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = "case" + std::to_string(n++);
    for (const std::string& name : c.onDisk) MakeFile(folder + "/" + name, name);
    EXPECT_EQ(HostPath(folder + "\\" + c.asked), folder + "/" + c.found);
  }
}

// What the file box shows for a name on disk, and the name it gives the game.
TEST_F(UnpackedNames, TheBoxShowsAndGivesTheNameAsTheGameNamesIt) {
  const struct {
    const char* what;
    std::string onDisk;
    std::string shown;    // UTF-8
    std::string program;  // CP932; empty: refused
  } cases[] = {
      {"UTF-8", U8(u8"草原.stg4_811"), U8(u8"草原.stg4_811"), kSougen + ".stg4_811"},
      {"raw CP932", kSougen + ".stg4_811", U8(u8"草原.stg4_811"), kSougen + ".stg4_811"},
      {"raw katakana stay raw", kTesuto + ".txt", U8(u8"テスト.txt"), kTesuto + ".txt"},
      {"the CP437 reading", U8(u8"æÉî┤.stg4_811"), U8(u8"草原.stg4_811"), kSougen + ".stg4_811"},
      {"the CP437 reading, 0x5C", U8(u8"â\\ò\\.bmp"), U8(u8"ソ表.bmp"), kSoHyou + ".bmp"},
      {"unzip's form", UnzipOemName(kTesuto + kSuteeji), U8(u8"テストステージ"), kTesuto + kSuteeji},
      // unzip writes the trail byte 0x9F as 0x83 and leaves 0x98 out.
      {"unzip's form that is UTF-8 as well (C4 83)", UnzipOemName(kTsugi + ".stg4_811"), U8(u8"次.stg4_811"),
       kTsugi + ".stg4_811"},
      {"unzip's form without its 0x98", UnzipOemName(kShouri + ".stg4_811"), U8(u8"勝利.stg4_811"),
       kShouri + ".stg4_811"},
      {"unzip's form that is raw CP932 of a rare kanji too", UnzipOemName(kA9F + ".stg4_811"), U8(u8"亜.stg4_811"),
       kA9F + ".stg4_811"},
      {"raw CP932 whose 0x83 is a trail byte", kSougen + kA9F + ".txt", U8(u8"草原亜.txt"), kSougen + kA9F + ".txt"},
      {"Latin letters with accents are no CP437 reading", U8(u8"Café.txt"), U8(u8"Café.txt"), ""},
  };
  FileBrowserRequest open;
  open.filters = {{"All", "*.*"}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ShownFileName(c.onDisk), c.shown);
    std::string program, error;
    EXPECT_EQ(HostPathToProgramPath(c.onDisk, program, error), c.program.empty() ? 0 : 1) << error;
    EXPECT_EQ(program, c.program);
    // The name as shown, taken from the list into the name field, opens the file.
    const std::string folder = Dir() + "/box" + std::to_string(n++);
    MakeFile(folder.substr(Dir().size() + 1) + "/" + c.onDisk, "x");
    EXPECT_EQ(ResolveTypedFileName(open, folder, c.shown, nullptr, error), folder + "/" + c.onDisk) << error;
  }
  // A path, name by name (the values stand apart: a macro's text must be CP932).
  const std::string path = U8(u8"/game/æÉî┤/data");
  const std::string shown = U8(u8"/game/草原/data");
  EXPECT_EQ(ShownFileName(path), shown);
}

// unzip wrote 原 as it writes 元 and other kanji: once the game has asked for its file, the
// box names it as the game does.
TEST_F(UnpackedNames, AFoldedNameTheGameAskedForIsShownAsTheGameNamesIt) {
  const std::string onDisk = UnzipOemName("\x8C\xB4\x8C\xB4.stg4_811");  // 原原, not asked for elsewhere
  MakeFile("data/stg4/" + onDisk, "stage");
  EXPECT_NE(ShownFileName(onDisk), U8(u8"原原.stg4_811")) << "a reading of unzip's form alone cannot know";
  EXPECT_EQ(HostPath("data\\stg4\\\x8C\xB4\x8C\xB4.stg4_811"), "data/stg4/" + onDisk);
  EXPECT_EQ(ShownFileName(onDisk), U8(u8"原原.stg4_811"));
  std::string program, error;
  ASSERT_EQ(HostPathToProgramPath("data/stg4/" + onDisk, program, error), 1) << error;
  EXPECT_EQ(program, "data\\stg4\\\x8C\xB4\x8C\xB4.stg4_811");
}

std::vector<std::string> s_reports;
void CollectReport(const char* programPath, const char* name, const char* other) {
  s_reports.push_back(std::string(programPath) + "|" + name + "|" + other);
}

// A zip holding bmp/草原.bmp and bmp/草元.bmp unpacks by unzip to one file: the game asking
// for either finds that one. Each path found so, under a form other names share, is
// reported once; a name found as it is, or whose form is its own, is not.
TEST_F(UnpackedNames, AFileFoundOnlyUnderAFormOtherNamesShareIsReported) {
  const std::string gen = "\x91\x90" + kGen;  // 草元
  MakeFile("bmp/" + UnzipOemName(kSougen + ".bmp"), "the survivor");
  MakeFile("bmp/" + UnzipOemName(kTesuto + ".bmp"), "katakana");
  MakeFile(U8(u8"bmp/看板.bmp"), "UTF-8");
  MakeFile("bmp/" + UnzipOemName(kShouri + ".bmp"), "0x98 left out");
  s_reports.clear();
  SetSharedUnzipNameReport(&CollectReport);
  const struct {
    const char* what;
    std::string asked;
    std::string contents;
    bool reported;
  } cases[] = {
      {"found under unzip's form", "bmp\\" + kSougen + ".bmp", "the survivor", true},
      {"the other name finds the same file", "bmp\\" + gen + ".BMP", "the survivor", true},
      {"asked again: reported once", "bmp\\" + kSougen + ".bmp", "the survivor", false},
      {"a form of its own", "bmp\\" + kTesuto + ".bmp", "katakana", false},
      {"the name as it is", "bmp\\" + kKanban + ".bmp", "UTF-8", false},
      {"a 0x98 left out", "bmp\\" + kShouri + ".bmp", "0x98 left out", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::size_t before = s_reports.size();
    EXPECT_EQ(ReadProgramFile(c.asked), c.contents);
    ASSERT_EQ(s_reports.size(), before + (c.reported ? 1 : 0));
    if (!c.reported) continue;
    const std::string& line = s_reports.back();
    EXPECT_EQ(line.substr(0, c.asked.size() + 1), c.asked + "|") << Cp932ToUtf8(line);
  }
  SetSharedUnzipNameReport(nullptr);
}

// The same with the real unzip: a zip made on Japanese Windows holding bmp/草原.bmp and
// bmp/草元.bmp unpacks to one file, which the game finds for either name, and reports.
TEST_F(UnpackedNames, TwoNamesUnzipWritesAlikeUnpackToOneFileFoundForBoth) {
  const std::string gen = "\x91\x90" + kGen;  // 草元
  const std::string zip = ZipArchive({{"bmp/" + kSougen + ".bmp", "first"}, {"bmp/" + gen + ".bmp", "second"}});
  std::ofstream(Dir() + "/names.zip", std::ios::binary) << zip;
  const std::string command = "cd '" + Dir() + "' && unzip -q -o names.zip > unzip.txt 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << "unzip (installed by scripts/setup.sh): " << ReadBytes(Dir() + "/unzip.txt");
  ForgetDirectoryListings();
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(Dir() + "/bmp")) names.push_back(entry.path().filename().string());
  ASSERT_EQ(names, std::vector<std::string>{UnzipOemName(kSougen + ".bmp")}) << "unzip kept the names apart";
  s_reports.clear();
  SetSharedUnzipNameReport(&CollectReport);
  for (const std::string& asked : {"bmp\\" + kSougen + ".bmp", "bmp\\" + gen + ".bmp"}) {
    SCOPED_TRACE(Cp932ToUtf8(asked));
    EXPECT_EQ(ReadProgramFile(asked), "second");  // the later entry over the earlier
  }
  EXPECT_EQ(s_reports.size(), 2u);
  SetSharedUnzipNameReport(nullptr);
}

}  // namespace
