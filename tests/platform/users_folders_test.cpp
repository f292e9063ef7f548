// A game sits in a folder of the user's, named as the user likes: its name and the names
// above it are the host's and lead back to the same folder, whatever CP932 can hold, while
// the names inside the game are the game's own (CP932).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/file_browser.h"
#include "platform/host_files.h"
#include "platform/shell_files.h"
#include "tests/platform/platform_test_util.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class UsersFolders : public cTempDirTest {
 protected:
  static std::string Current() {
    char buffer[MAX_PATH];
    const DWORD length = GetCurrentDirectoryA(MAX_PATH, buffer);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
  }
  static std::string Full(const char* path) {
    char buffer[MAX_PATH];
    const DWORD length = GetFullPathNameA(path, MAX_PATH, buffer, nullptr);
    return length > 0 && length < MAX_PATH ? std::string(buffer, length) : std::string();
  }
};

struct cFolderCase {
  const char* what;
  std::string name;      // the folder the game folder sits in (host bytes)
  bool shownAsItStands;  // valid UTF-8: the box shows the very name
};

const cFolderCase kFolders[] = {
    {"a letter with an accent", U8(u8"José"), true},
    {"blanks and umlauts", U8(u8"Spiele für Jürgen"), true},
    // Python's zipfile writes a Japanese game's top folder in CP437 letters; its last
    // letter Ç is C3 87, and 0x87 reads as a CP932 lead byte.
    {"CP437 letters of CP932 bytes", U8(u8"âWâââôâvâQü[âÇ"), true},
    {"Japanese that CP932 holds", U8(u8"ゲーム"), true},
    // CP932 has this wave dash only under another code point.
    {"a character CP932 writes as another", U8(u8"波〜線"), true},
    {"bytes that are not UTF-8", "Jos\xE9", false},
};

// The game folder demo/ below each of those folders: the program's own paths to its files,
// the start folder of its file boxes, files chosen in and beside it, and what the box
// shows, all lead to the folders the host has.
TEST_F(UsersFolders, TheFoldersAboveTheGameAreTheHostsAndLeadBackToThemselves) {
  for (const cFolderCase& c : kFolders) {
    SCOPED_TRACE(c.what);
    const std::string above = Dir() + "/" + c.name;
    const std::string game = above + "/demo";
    fs::create_directories(game + "/user_data/rpl4");
    fs::current_path(game);
    ForgetDirectoryListings();

    // The current folder and full paths made from it (the report log's, a replay's).
    const std::string current = Current();
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(HostPath(current), game);
    const std::string report = Full("Report_Game.txt");
    EXPECT_EQ(HostPath(report), game + "/Report_Game.txt");
    FILE* file = OpenFile(report, "wt");
    ASSERT_NE(file, nullptr) << report;
    std::fclose(file);
    EXPECT_TRUE(fs::exists(game + "/Report_Game.txt"));
    // A missing data folder is copied from the factory copy by full paths.
    MakeFile(game + "/default/System.dat");
    char from[MAX_PATH + 1] = {};
    char to[MAX_PATH + 1] = {};
    const std::string defaults = Full("default");
    const std::string data = Full("data\\");
    ASSERT_LT(defaults.size(), sizeof from - 1);
    ASSERT_LT(data.size(), sizeof to - 1);
    defaults.copy(from, defaults.size());
    data.copy(to, data.size());
    EXPECT_EQ(PathIsDirectoryA(from), 1);
    SHFILEOPSTRUCTA copy{nullptr, FO_COPY, from, to, FOF_MULTIDESTFILES | FOF_SILENT | FOF_NOCONFIRMATION, 0, nullptr, nullptr};
    EXPECT_EQ(SHFileOperationA(&copy), 0);
    EXPECT_TRUE(fs::exists(game + "/data/System.dat"));
    // The replay box opens in the folder the proposed full name names.
    FileBrowserRequest request;
    request.initialDir = Full("user_data\\rpl4\\");
    EXPECT_EQ(FileBrowserStartFolder(request), game + "/user_data/rpl4");

    // A file chosen inside the game is named from the game folder; one beside it keeps
    // the host's names and is found again.
    std::string program, error;
    EXPECT_EQ(HostPathToProgramPath(game + "/user_data/rpl4/a.rpl4_811", program, error), 1) << error;
    EXPECT_EQ(program, "user_data\\rpl4\\a.rpl4_811");
    MakeFile(above + "/other/b.rpl4_811");
    ASSERT_EQ(HostPathToProgramPath(above + "/other/b.rpl4_811", program, error), 1) << error;
    EXPECT_EQ(HostPath(program), above + "/other/b.rpl4_811");
    EXPECT_EQ(ReadProgramFile(program), "x");
    // Going up from the game: relative paths through the folder above.
    EXPECT_EQ(ReadProgramFile("..\\other\\b.rpl4_811"), "x");

    // The box shows the user's folders as the host names them, the game's by the game.
    if (c.shownAsItStands) {
      EXPECT_EQ(ShownFolderPath(game + "/user_data/rpl4"), game + "/user_data/rpl4");
      EXPECT_EQ(ShownFolderPath(above), above);
      EXPECT_EQ(ShownFileNameIn(Dir(), c.name), c.name);
    }
    EXPECT_EQ(ShownFileNameIn(game + "/user_data", "rpl4"), "rpl4");
    fs::current_path(Dir());
  }
}

// A folder beside the game whose name begins with the game folder's (demo, demo-extras) is
// the user's, not the game's: a file there whose name CP932 cannot hold, chosen in a box,
// is named by the host's names, found again and read, and the box shows it as it stands;
// a new file saved there under such a name gets that very name.
TEST_F(UsersFolders, AFolderBesideTheGameWhoseNameBeginsWithTheGamesIsTheUsers) {
  const std::string above = Dir() + "/x";
  const std::string game = above + "/demo";
  fs::create_directories(game + "/user_data/rpl4");
  struct Case {
    const char* folder;  // beside the game folder
    std::string name;    // the file's, which CP932 cannot hold
  } const cases[] = {
      {"demo-extras", U8(u8"\U0001F600.rpl4_811")},
      {"demo2", U8(u8"José.rpl4_811")},
      {"demo.old/rpl4", U8(u8"Jürgen.rpl4_811")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder);
    const std::string folder = above + "/" + c.folder;
    const std::string chosen = folder + "/" + c.name;
    MakeFile(chosen, c.folder);
    fs::current_path(game);
    ForgetDirectoryListings();
    std::string program, error;
    ASSERT_EQ(HostPathToProgramPath(chosen, program, error), 1) << error;
    EXPECT_EQ(program.rfind("\\", 0), 0u) << program << ": not a path from the root";
    EXPECT_EQ(HostPath(program), chosen);
    EXPECT_EQ(ReadProgramFile(program), c.folder);
    EXPECT_EQ(ShownFolderPath(folder), folder);
    EXPECT_EQ(ShownFileNameIn(folder, c.name), c.name);
    const std::string saved = folder + "/new " + c.name;
    ASSERT_EQ(HostPathToProgramPath(saved, program, error), 1) << error;
    FILE* file = OpenFile(program, "wb");
    ASSERT_NE(file, nullptr) << program;
    std::fclose(file);
    EXPECT_TRUE(fs::exists(saved)) << "saved under another name";
    fs::current_path(Dir());
  }
}

// A name of the game whose CP932 bytes read as UTF-8 as well (half-width katakana in pairs:
// ﾃｩ is C3 A9, which UTF-8 reads as é) is the game's name in its top folder as in its
// sub-folders: a file or folder made there gets the game's reading, by a path from the
// game folder or a full one, under a folder of the user's with a foreign name too.
TEST_F(UsersFolders, ANameMadeInTheGameGetsTheGamesReadingInItsTopFolderAsBelow) {
  struct cName {
    std::string cp932;  // as the game writes it
    std::string host;   // the game's reading
    std::string utf8;   // what the same bytes read as in UTF-8
  };
  const cName names[] = {
      {"\xC3\xA9", U8(u8"ﾃｩ"), U8(u8"é")},
      {"\xC3\xBD\xC4\xDE\xB8\xAA", U8(u8"ﾃｽﾄﾞｸｪ"), ""},  // not UTF-8 whole: one reading only
      {"\xDF\xA1", U8(u8"ﾟ｡"), U8(u8"\u07E1")},
  };
  using Make = bool (*)(const std::string& programPath);
  const struct {
    const char* what;
    Make make;
    bool folder;
  } ways[] = {
      {"a file written", [](const std::string& path) {
         FILE* file = OpenFile(path, "wb");
         if (file != nullptr) std::fclose(file);
         return file != nullptr;
       }, false},
      {"a save", [](const std::string& path) {
         FILE* file = CreateLockedFile(path, 0);
         if (file != nullptr) std::fclose(file);
         return file != nullptr;
       }, false},
      {"a folder", [](const std::string& path) { return MakeDirectory(path) == 1; }, true},
  };
  for (const char* above : {"x", "Jos\xE9"}) {
    const std::string game = Dir() + "/" + above + "/demo";
    for (const char* folder : {"", "data", "user_data/rpl4"}) {
      fs::create_directories(game + "/" + folder);
      std::string programFolder = folder;
      std::replace(programFolder.begin(), programFolder.end(), '/', '\\');
      if (!programFolder.empty()) programFolder += '\\';
      for (const bool full : {false, true}) {
        for (const cName& name : names) {
          for (const auto& way : ways) {
            SCOPED_TRACE(std::string(above) + ", folder \"" + folder + "\", " + (full ? "full path, " : "") + way.what +
                         ", " + name.host);
            fs::current_path(game);
            ForgetDirectoryListings();
            const std::string suffix = way.folder ? "" : ".dat";
            const std::string relative = programFolder + name.cp932 + suffix;
            const std::string path = full ? Full(relative.c_str()) : relative;
            const std::string made = game + (*folder != '\0' ? "/" : "") + folder + "/" + name.host + suffix;
            EXPECT_EQ(HostPath(path), full ? made : made.substr(game.size() + 1));
            ASSERT_TRUE(way.make(path)) << path;
            EXPECT_TRUE(fs::exists(made)) << "made under another name";
            if (!name.utf8.empty()) {
              EXPECT_FALSE(fs::exists(game + "/" + folder + "/" + name.utf8 + suffix)) << "made under the UTF-8 reading";
            }
            EXPECT_EQ(GetFileAttributesA(path.c_str()), way.folder ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE);
            fs::remove(made);
            fs::current_path(Dir());
          }
        }
      }
    }
  }
}

// Inside the game the names are the game's: one CP932 cannot hold (and no unpacker's form
// of a CP932 name) is refused, as the program could not name it, in a game under a folder
// of foreign names too.
TEST_F(UsersFolders, ANameInsideTheGameThatCp932CannotHoldIsRefused) {
  const std::string game = Dir() + "/" + U8(u8"José") + "/demo";
  fs::create_directories(game + "/user_data/rpl4");
  fs::current_path(game);
  ForgetDirectoryListings();
  const std::string chosen = game + "/user_data/rpl4/" + U8(u8"\U0001F600.rpl4_811");
  std::string program, error;
  EXPECT_EQ(HostPathToProgramPath(chosen, program, error), 0);
  EXPECT_FALSE(error.empty());
  fs::current_path(Dir());
}

}  // namespace
