// The player's own texts in boxes: each in both languages, chosen by the locale as the
// boxes' buttons are, with the same places for what fills them in.
#include "app/own_texts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "data/record/data_damage.h"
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

}  // namespace
