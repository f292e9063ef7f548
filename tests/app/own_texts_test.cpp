// The player's own texts in boxes: each in both languages, chosen by the locale as the
// boxes' buttons are, with the same places for what fills them in.
#include "app/own_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "data/record/data_damage.h"
#include "platform/box_font.h"
#include "platform/cp932.h"
#include "platform/host_texts.h"
#include "tests/support/locale_scope.h"

namespace {

int Places(const std::string& text) {
  int places = 0;
  for (std::size_t at = text.find("%s"); at != std::string::npos; at = text.find("%s", at + 2)) ++places;
  return places;
}

bool HasJapanese(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return (c & 0x80) != 0; });
}

TEST(OwnTextsTest, EachTextFollowsTheLocaleWithTheSamePlacesInBothLanguages) {
  for (int id = 0; id <= static_cast<int>(eOwnText::kSaveReadFailed); ++id) {
    SCOPED_TRACE(id);
    std::string japanese, english;
    {
      const cLocaleScope locale(cLocaleScope::kJapanese);
      japanese = OwnText(static_cast<eOwnText>(id));
    }
    {
      const cLocaleScope locale("C.UTF-8");
      english = OwnText(static_cast<eOwnText>(id));
    }
    EXPECT_TRUE(HasJapanese(japanese)) << japanese;
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(HasJapanese(english)) << english;
    EXPECT_EQ(Places(japanese), Places(english)) << japanese << " / " << english;
  }
  // The reasons a data file is refused, shown in a box, likewise.
  for (int damage = DATADAMAGE_NONE + 1; damage < DATADAMAGE_COUNT; ++damage) {
    SCOPED_TRACE(damage);
    {
      const cLocaleScope locale(cLocaleScope::kJapanese);
      EXPECT_TRUE(HasJapanese(ShownDamageText(static_cast<DATADAMAGE>(damage))));
    }
    const cLocaleScope locale(cLocaleScope::kEnglish);
    EXPECT_STREQ(ShownDamageText(static_cast<DATADAMAGE>(damage)), DamageText(static_cast<DATADAMAGE>(damage)));
  }
}

TEST(OwnTextsTest, PlacesAreFilledInOrderAndAValueIsTakenAsItStands) {
  struct Case {
    const char* locale;
    eOwnText text;
    std::vector<std::string> values;
    std::string expected;
  };
  const Case cases[] = {
      {cLocaleScope::kEnglish, eOwnText::kReplayDamaged, {"a%s.rpl4_811", "why"},
       "The replay file a%s.rpl4_811 is damaged and cannot be read!\nwhy"},
      {cLocaleScope::kJapanese, eOwnText::kReplayDamaged, {"a.rpl4_811", "理由"},
       "リプレイファイル a.rpl4_811 は壊れているため読み込めません！\n理由"},
      {cLocaleScope::kEnglish, eOwnText::kReplayTooLarge, {"262144"},
       "The replay of this stage is too large to be saved!\n(It would exceed 262144 KB.)"},
      // A place with nothing given for it stays empty.
      {cLocaleScope::kEnglish, eOwnText::kReplaySaveFailed, {}, "The replay file  could not be saved!"},
  };
  for (const Case& c : cases) {
    const cLocaleScope locale(c.locale);
    EXPECT_EQ(OwnText(c.text, c.values), c.expected);
  }
}

// The boxes draw what the texts say: each character of a text (CP932) is one CP932 holds,
// and the boxes' face draws it, not the "?" that stands in for a character it was not given.
TEST(OwnTextsTest, EveryCharacterOfTheTextsIsDrawnInTheBoxes) {
  struct cText {
    std::string where;
    std::string cp932;
    std::string missing = "";  // the characters the face has no glyph for, each after a space
  };
  std::vector<cText> texts;
  for (const char* locale : {cLocaleScope::kJapanese, cLocaleScope::kEnglish}) {
    const cLocaleScope scope(locale);
    for (int id = 0; id <= static_cast<int>(eOwnText::kSaveReadFailed); ++id)
      texts.push_back({std::string(locale) + ", own text " + std::to_string(id), OwnText(static_cast<eOwnText>(id))});
    for (int id = 0; id <= static_cast<int>(eHostText::kPathTooLong); ++id)
      texts.push_back({std::string(locale) + ", host text " + std::to_string(id),
                       Utf8ToCp932(HostTextUtf8(static_cast<eHostText>(id)))});
    for (int damage = DATADAMAGE_NONE + 1; damage < DATADAMAGE_COUNT; ++damage)
      texts.push_back({std::string(locale) + ", damage " + std::to_string(damage),
                       ShownDamageText(static_cast<DATADAMAGE>(damage))});
  }
  // The texts written into the program itself (the start-up's refusals, say) are CP932 too:
  // every character CP932 holds, the symbols among the kanji included
  // ("「data」フォルダの作成に失敗…"). Not the user-defined area, which has no glyphs but
  // those a user makes; the face has no "∑".
  std::string everyCharacter;
  for (unsigned code = 0x20; code <= 0xFFFF; ++code) {
    if (code == 0x7F || (code >= 0x80 && code <= 0xFF && IsCp932LeadByte(static_cast<std::uint8_t>(code)))) continue;
    const char32_t unicode = Cp932CodeToUnicode(static_cast<std::uint16_t>(code));
    if (unicode == 0 || (unicode >= 0xE000 && unicode <= 0xF8FF)) continue;
    if (code > 0xFF) everyCharacter += static_cast<char>(code >> 8);
    everyCharacter += static_cast<char>(code & 0xFF);
  }
  texts.push_back({"every character CP932 holds", everyCharacter, " ∑"});

  for (const cText& text : texts) {
    SCOPED_TRACE(text.where);
    std::string missing;
    for (std::size_t at = 0; at < text.cp932.size();) {
      const auto lead = static_cast<std::uint8_t>(text.cp932[at]);
      const bool pair = IsCp932LeadByte(lead) && at + 1 < text.cp932.size();
      const std::uint16_t code =
          pair ? static_cast<std::uint16_t>(lead << 8 | static_cast<std::uint8_t>(text.cp932[at + 1])) : lead;
      const std::string character = text.cp932.substr(at, pair ? 2 : 1);
      at += pair ? 2 : 1;
      if (code < 0x20) continue;  // line breaks
      const char32_t unicode = Cp932CodeToUnicode(code);
      if (unicode == 0 || !tovrel_platform::BoxFontDraws(unicode)) missing += " " + character;
    }
    EXPECT_EQ(Cp932ToUtf8(missing), Cp932ToUtf8(text.missing)) << Cp932ToUtf8(text.cp932.substr(0, 200));
  }
}

}  // namespace
