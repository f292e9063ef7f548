// A character's animation: the player built from its animation set, the overlays that
// flows lay over it, and animation numbers the set does not have.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "data/database/anime_set_data.h"
#include "data/database/database.h"
#include "objects/chara.h"
#include "tests/support/state_guard.h"

namespace {

// Builds one frame: the pattern it shows and how long it lasts, in tenths of a second.
cAnimeFrame Frame(std::int32_t pattern, std::int32_t tenths) {
  cAnimeFrame frame;
  frame.m_nPattern = pattern;
  frame.m_nTime = tenths;
  return frame;
}

class CharaAnime : public cGuardedTest {
 protected:
  // Entry 0 of the database stays a default set, so the tests use set 1. Its state 0 cycles
  // pattern 3 (one tenth) and pattern 5 (two tenths), and its state 1 holds pattern 9.
  void SetUp() override {
    cAnimeSetData set;
    set.m_vState.assign(2, cAnimeData());
    set.m_vState[0].m_vFrame = {Frame(3, 1), Frame(5, 2)};
    set.m_vState[1].m_vFrame = {Frame(9, 1)};
    g_Database.m_AnimeSet.assign(2, cAnimeSetData());
    g_Database.m_AnimeSet[1] = set;
  }

  // Steps the character's animation `frames` times and collects the pattern each step returns. A
  // nonzero bPaused is passed to every step.
  std::vector<std::int32_t> Patterns(int frames, std::int32_t bPaused = 0) {
    std::vector<std::int32_t> out;
    for (int i = 0; i < frames; ++i) out.push_back(m_Chara.StepAnime(bPaused));
    return out;
  }
  // An overlay showing `pattern` for a long time, then ending with the data's end mark.
  cAnimeOverlay& AddOverlay(std::int32_t pattern, std::int32_t bTimed, std::int32_t framesLeft,
                            std::int32_t ticks = 1000) {
    // Static so that each row outlives the test that made it, because the overlay's player is only
    // handed pointers into these rows.
    static std::vector<std::vector<std::int32_t>> s_Lists;
    // The row holds the pattern, its tick count, then the end mark -4. With ticks 3 the overlay
    // goes on its third step, as the countdown test shows.
    s_Lists.push_back({pattern, ticks, 0, -4, 0, 0});
    // A null entry closes the table list, and Set(0, 1) below starts entry 0, the row just pushed.
    const std::int32_t* table[2] = {s_Lists.back().data(), nullptr};
    // Added at the front, so the newest overlay always comes first in the list.
    cAnimeOverlay& overlay = m_Chara.m_lstAnimeOverlay.emplace_front();
    overlay.m_Anime.SetTable(table);
    overlay.m_Anime.Set(0, 1);
    overlay.m_bTimed = bTimed;
    overlay.m_nFramesLeft = framesLeft;
    return overlay;
  }

  cChara m_Chara;
};

TEST_F(CharaAnime, TheSetsStatesPlayInSixthsAndLoop) {
  m_Chara.SetAnimeSet(1, 1);
  // The first run of 3 lasts five steps and the run of 5 lasts twelve, so the state wraps to its
  // start after 17 steps.
  const std::vector<std::int32_t> patterns = Patterns(20);
  // Pattern 3 for one tenth (6 frames), 5 for two (12), then from the start again.
  std::vector<std::int32_t> expected(5, 3);
  expected.insert(expected.end(), 12, 5);
  expected.insert(expected.end(), 3, 3);
  EXPECT_EQ(patterns, expected);
  // After 20 steps pattern 3 is showing, and a paused step returns it without advancing.
  EXPECT_EQ(Patterns(3, 1), std::vector<std::int32_t>(3, 3));  // paused: the frame stands
}

TEST_F(CharaAnime, ASetIsRebuiltOnlyWhenItChangesOrIsForced) {
  m_Chara.SetAnimeSet(1, 1);
  // Eight steps: five of pattern 3, then three into pattern 5.
  Patterns(8);
  // The same set with no force leaves the player where it was.
  m_Chara.SetAnimeSet(1, 0);
  EXPECT_EQ(m_Chara.StepAnime(0), 5);  // still where it was
  m_Chara.SetAnimeSet(1, 1);
  EXPECT_EQ(m_Chara.StepAnime(0), 3);  // started again
  // Selecting state 1 directly shows its only pattern, 9.
  m_Chara.m_Anime.Set(1, 1);
  EXPECT_EQ(m_Chara.StepAnime(0), 9);
}

TEST_F(CharaAnime, OverlaysShowByTheirKindAndFramesLeft) {
  struct Overlay {
    std::int32_t pattern;
    std::int32_t timed;
    std::int32_t framesLeft;
    std::int32_t stopped;
  };
  struct Case {
    const char* name;
    std::vector<Overlay> oldestFirst;
    std::int32_t shown;
  };
  const Case cases[] = {
      {"none: the set's own", {}, 3},
      {"an untimed one", {{40, 0, 0, 0}}, 40},
      {"a timed one wins over an untimed newer one", {{41, 1, 50, 0}, {40, 0, 0, 0}}, 41},
      {"of two timed the one with fewer frames left", {{41, 1, 50, 0}, {42, 1, 20, 0}, {43, 1, 30, 0}}, 42},
      {"of two timed with as many frames left the newer", {{41, 1, 20, 0}, {42, 1, 20, 0}}, 42},
      {"a stopped one is not shown", {{41, 1, 50, 0}, {42, 1, 20, 1}}, 41},
      {"run-out timed ones: the first expired after one at 0", {{41, 1, -5, 0}, {42, 1, -1, 0}, {43, 1, 0, 0}}, 42},
  };
  // Each case clears the overlays and restarts set 1, so nothing carries over. The paused step
  // then only reports which pattern wins.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_Chara.m_lstAnimeOverlay.clear();
    m_Chara.SetAnimeSet(1, 1);
    // Pushed oldest first, so the list ends up newest first. In the last case, walking from the
    // front, 43 sits at 0 and 42 is the first one below it.
    for (const Overlay& o : c.oldestFirst) AddOverlay(o.pattern, o.timed, o.framesLeft).m_bStopped = o.stopped;
    EXPECT_EQ(m_Chara.StepAnime(1), c.shown);
  }
}

TEST_F(CharaAnime, AnOverlayEndsWithItsAnimationAndTimedOnesCountDown) {
  m_Chara.SetAnimeSet(1, 1);
  // Three ticks before its end mark, and 10 frames left on its timer.
  cAnimeOverlay& timed = AddOverlay(40, 1, 10, 3);
  EXPECT_EQ(m_Chara.StepAnime(0), 40);
  // Each unpaused step takes one frame off a timed overlay.
  EXPECT_EQ(timed.m_nFramesLeft, 9);
  EXPECT_EQ(m_Chara.StepAnime(0), 40);
  // The third step reaches the end mark: the overlay goes and the set shows again.
  EXPECT_EQ(m_Chara.StepAnime(0), 3);
  EXPECT_TRUE(m_Chara.m_lstAnimeOverlay.empty());
}

TEST_F(CharaAnime, AnAnimationTheSetLacksDrawsPatternZeroAndIsReportedOnce) {
  m_Chara.SetAnimeSet(1, 1);
  // Animation 7 lies outside the set's two states.
  m_Chara.m_Anime.Set(7, 1);
  EXPECT_EQ(Patterns(3), std::vector<std::int32_t>(3, 0));
  m_Chara.m_Anime.Set(8, 1);
  Patterns(2);
  m_Chara.m_Anime.Set(7, 1);
  Patterns(2);
  // Each missing number is recorded on its first use only, so the second 7 adds nothing.
  EXPECT_EQ(m_Chara.m_vBadAnimeReported, (std::vector<std::int32_t>{7, 8}));
}

}  // namespace
