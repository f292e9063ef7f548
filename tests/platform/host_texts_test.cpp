/*
 * Tests that the host's own texts (the Cancel label, the question before a file is replaced,
 * refusal messages) follow the language of the locale variables. The fixture saves LC_ALL,
 * LC_MESSAGES and LANG before each test and puts them back afterwards. Each test sets the locale
 * with SetLocale and then queries HostSpeaksJapanese, HostTextUtf8 or HostTextCp932, or runs the
 * file browser against a cDialogScript that records each box it shows.
 */
#include "platform/host_texts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "platform/dialog_script.h"
#include "platform/file_browser.h"
#include "tests/support/temp_dir.h"

namespace {

// The three locale variables, restored after each test.
class HostTextsTest : public cTempDirTest {
 protected:
  // A variable that is unset leaves its optional empty, so TearDown can unset it again instead of
  // leaving it set to an empty string.
  void SetUp() override {
    cTempDirTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      const char* value = std::getenv(kNames[i]);
      if (value != nullptr) m_Saved[i] = value;
    }
  }
  void TearDown() override {
    // The variables are restored before the base class tears down.
    for (int i = 0; i < 3; ++i) Set(kNames[i], m_Saved[i] ? m_Saved[i]->c_str() : nullptr);
    cTempDirTest::TearDown();
  }
  // A null value unsets the variable; otherwise the third argument of setenv, 1, overwrites any
  // value already there.
  static void Set(const char* name, const char* value) {
    if (value == nullptr) unsetenv(name);
    else setenv(name, value, 1);
  }
  void SetLocale(const char* all, const char* messages, const char* lang) {
    Set("LC_ALL", all);
    Set("LC_MESSAGES", messages);
    Set("LANG", lang);
  }
  static constexpr const char* kNames[3] = {"LC_ALL", "LC_MESSAGES", "LANG"};
  std::optional<std::string> m_Saved[3];
};

// LC_ALL decides when it is set, then LC_MESSAGES, then LANG. For example, LC_MESSAGES "C" over
// LANG ja_JP.UTF-8 gives English. Only the language part counts: ja_JP.eucJP and a bare "ja" both
// read as Japanese.
TEST_F(HostTextsTest, TheLocalesMessagesLanguageDecides) {
  struct Case {
    const char *all, *messages, *lang;
    bool japanese;
  } const cases[] = {
      {nullptr, nullptr, "ja_JP.UTF-8", true},
      {nullptr, nullptr, "en_US.UTF-8", false},
      {nullptr, nullptr, "C.UTF-8", false},
      {nullptr, nullptr, nullptr, false},
      {nullptr, "ja_JP.UTF-8", "en_US.UTF-8", true},
      {nullptr, "C", "ja_JP.UTF-8", false},
      {"en_GB.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", false},
      {"ja_JP.eucJP", nullptr, "C", true},
      // An empty variable counts as not set.
      {"", "", "ja", true},
  };
  for (const Case& c : cases) {
    SetLocale(c.all, c.messages, c.lang);
    // Unset variables are shown as "-" in the trace.
    SCOPED_TRACE(std::string(c.all ? c.all : "-") + " " + (c.messages ? c.messages : "-") + " " + (c.lang ? c.lang : "-"));
    EXPECT_EQ(HostSpeaksJapanese(), c.japanese);
    EXPECT_STREQ(HostTextUtf8(eHostText::kCancel), c.japanese ? reinterpret_cast<const char*>(u8"キャンセル") : "Cancel");
  }
}

// The file box's question before a file is replaced speaks the locale's language, whatever
// the game speaks; the file's name is put into it as it stands.
TEST_F(HostTextsTest, TheFileBoxAsksInTheLocalesLanguage) {
  MakeFile("old.rpl4_1");
  FileBrowserRequest save;
  save.bSave = true;
  save.bOverwritePrompt = true;
  save.defExt = "rpl4_1";
  save.title = "save replay file";
  struct Case {
    const char* lang;
    std::string question;  // CP932
  } const cases[] = {
      {"en_US.UTF-8", "old.rpl4_1 already exists.\nDo you want to replace it?"},
      {"ja_JP.UTF-8", "old.rpl4_1 は既に存在します。\n上書きしますか?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    SetLocale(nullptr, nullptr, c.lang);
    cDialogScript script;
    script.AddFileBox({true, "", {"old"}});
    FileBrowserResult result;
    EXPECT_EQ(RunFileBrowser(save, result), 1);
    // The overwrite question is the only box the script records. Its caption is the request's
    // title, and its text names old.rpl4_1, the file made above.
    ASSERT_EQ(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].text, c.question);
    EXPECT_EQ(script.boxes[0].caption, "save replay file");
  }
}

TEST_F(HostTextsTest, RefusalsFillInTheirNameOrNumber) {
  SetLocale(nullptr, nullptr, "en_US.UTF-8");
  // The name is inserted as literal text, so its "%s" is not treated as a format directive.
  EXPECT_EQ(HostTextCp932(eHostText::kFileNotFound, "a%s.dat"), "File not found: a%s.dat");
  EXPECT_EQ(HostTextCp932(eHostText::kPathTooLong, 300), "The path is too long (300 bytes, 259 at most)");
  SetLocale(nullptr, nullptr, "ja_JP.UTF-8");
  EXPECT_EQ(HostTextCp932(eHostText::kPathTooLong, 300), "パスが長すぎます (300 バイト、259 バイトまで)");
}

}  // namespace
