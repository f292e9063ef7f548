// The demo game walked as a person walks it, in a real window: the title's every item, a
// story from the new game to the continue, a replay saved and played back, a challenge, a
// free stage, the options, and a second start while the game runs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/checked_access.h"
#include "data/option/option_data.h"
#include "data/save/progress.h"
#include "demo/demo_challenge_stages.h"
#include "demo/demo_game.h"
#include "platform/host_files.h"
#include "stage/ranking.h"
#include "tests/journeys/journey_fixture.h"

namespace {

using namespace demo_screen;

// The title's items.
constexpr int kNewGame = 0;
constexpr int kContinue = 1;
constexpr int kChallenge = 2;
constexpr int kFreePlay = 3;
constexpr int kReplay = 4;
constexpr int kOptions = 5;
constexpr int kExit = 6;
// The world-map menu's rows and its lists' first rows (y).
constexpr int kMapMenuToTitle = 3;
constexpr int kMapSlotListY = 160;
constexpr int kMapSavePromptY = 400;
constexpr int kMapToTitlePromptY = 224;
// Play states of the trace.
constexpr int kStateBanner = 1;
constexpr int kStatePlay = 2;
constexpr int kStateClear = 4;
// The meadow's ditch ends at cell 20: past it the walk to the flag needs no jump. The
// trace's positions count from a margin of half a screen (320 dots) left of the map.
constexpr double kPastTheDitch = 320 + 20 * 32;
constexpr const char* kRankName = "JRN";

// The plays of a trace: a play begins at its frame 0.
int Plays(const std::vector<cTraceFrame>& frames) {
  return static_cast<int>(std::count_if(frames.begin(), frames.end(), [](const cTraceFrame& f) { return f.nFrame == 0; }));
}

// How often the trace enters the state from another one.
int Entries(const std::vector<cTraceFrame>& frames, int state) {
  int n = 0;
  for (std::size_t i = 0; i < frames.size(); ++i)
    n += frames[i].nState == state && (i == 0 || frames[i - 1].nState != state) ? 1 : 0;
  return n;
}

bool Reached(const std::vector<cTraceFrame>& frames, int state, int play) {
  int plays = 0;
  for (const cTraceFrame& f : frames) {
    if (f.nFrame == 0) ++plays;
    if (plays == play && f.nState == state) return true;
  }
  return false;
}

// The row of a two-row question of the world-map menu whose first row is at `y`.
RowOf PromptRow(int y) {
  return [y](const cScreenShot& s) {
    for (int row = 0; row < 2; ++row)
      if (MapMenuList(y, row)(s)) return row;
    return -1;
  };
}

int ChallengeRow(const cScreenShot& s) {
  for (int row = 0; row < kDemoChallengeStageCount; ++row)
    if (ChallengeList(row)(s)) return row;
  return -1;
}

// The pixels of the box that differ between two screens.
int Differing(const cScreenShot& a, const cScreenShot& b, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += a.Pixel(x, y) != b.Pixel(x, y) ? 1 : 0;
  return n;
}

// The files below a folder of the game, by name.
std::vector<std::string> FilesIn(const std::string& folder, const std::string& extension) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file() && entry.path().extension() == extension) names.push_back(entry.path().string());
  std::sort(names.begin(), names.end());
  return names;
}

class JourneyTest : public cJourneyTest {
 protected:
  // Starts the player at the title and waits for its menu.
  bool StartAtTitle() {
    StartPlayer();
    AttachWindow();
    if (!WaitFor(Title(kNewGame), "the title", 60)) return false;
    ExpectItsRenderer(ReportLog());
    return true;
  }

  // Moves the title's cursor to item `to`.
  bool TakeTitleItem(int, int to) { return MoveTo(TitleRow, to, "the title's row " + std::to_string(to)); }

  // Walks right through the stage being played until it is cleared, the run's `play`-th
  // clear, jumping now and then while the hero is short of `jumpUntil` (world x).
  bool WalkToTheFlag(int play, double jumpUntil) {
    Hold("Right", true);
    bool cleared = false;
    for (int step = 0; step < 200 && !cleared; ++step) {
      const std::vector<cTraceFrame> frames = Trace();
      // The trace counts its frames on over the stage played again: its clears are counted.
      cleared = Entries(frames, kStateClear) >= play;
      if (cleared) break;
      // A full jump: the hero jumps higher the longer the key is held.
      if (!frames.empty() && !frames.back().vObjects.empty() && frames.back().vObjects.front().dX < jumpUntil) {
        Hold("z", true);
        usleep(400000);
        Hold("z", false);
      }
      usleep(200000);
    }
    Hold("Right", false);
    if (!cleared) ADD_FAILURE() << "the stage was never cleared; the last screen: " << Keep("walk", Shot());
    return cleared;
  }

  // A trace test for PressUntil: the screen is not looked at.
  ScreenTest TraceShows(std::function<bool(const std::vector<cTraceFrame>&)> test) {
    return [this, test](const cScreenShot&) { return test(Trace()); };
  }

  std::string ReportLog() { return ReadBytes(Dir() + "/Report_Game.txt"); }

  // The name first in the first ranking of the game's one ranking file; "" when there is
  // no single ranking file, or it does not load.
  std::string FirstRankedName() {
    const std::vector<std::string> rankings = FilesIn("user_data", ".rkg");
    if (rankings.size() != 1) {
      ADD_FAILURE() << rankings.size() << " ranking files";
      return "";
    }
    cRankingSet ranking;
    std::string programPath = rankings.front();
    std::replace(programPath.begin(), programPath.end(), '/', '\\');
    if (ranking.LoadFromFile(programPath.c_str()) != 1) {
      ADD_FAILURE() << "the ranking file did not load: " << programPath;
      return "";
    }
    return CheckedAt(CheckedAt(ranking.m_vRanking, 0).m_vEntry, 0).m_strName;
  }

  // From the title into the meadow, its replay saved with F1 as "keep" (its bytes into
  // `saved`), and a second of play after it, so that the replay saved again would differ.
  bool SaveAReplayNamedKeepAndPlayOn(std::string& saved) {
    if (!StartAtTitle() ||
        !PressUntil("z", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow") ||
        !PressUntil("F1", Box(), "the replay's save box"))
      return false;
    Type("keep");
    if (!PressUntil("Return", Not(Box()), "the stage after the save box") ||
        !WaitForFile("user_data/rpl4/keep.rpl4_811", "the replay saved"))
      return false;
    saved = ReadBytes("user_data/rpl4/keep.rpl4_811");
    const std::vector<cTraceFrame> atSave = Trace();
    if (atSave.empty()) return false;
    const int savedAt = atSave.back().nFrame;
    return WaitForTrace([savedAt](const auto& f) { return !f.empty() && f.back().nFrame > savedAt + 60; },
                        "more of the play");
  }
};

// (a) Title, NEW GAME, the meadow cleared, a name typed for the ranking, the ranking, the
// story saved into slot 1 from the map menu, back to the title, CONTINUE from slot 1.
TEST_F(JourneyTest, NewGameClearRankSaveAndContinue) {
  ASSERT_TRUE(StartAtTitle());
  // NEW GAME: the map starts the meadow at once.
  ASSERT_TRUE(PressUntil("z", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow"));
  ASSERT_TRUE(WalkToTheFlag(1, kPastTheDitch));
  // The options register rankings by key, under a name typed for each.
  ASSERT_TRUE(PressUntil("F3", Box(), "the name box"));
  Type(kRankName);
  ASSERT_TRUE(PressUntil("Return", Ranking(), "the ranking"));
  EXPECT_EQ(FirstRankedName(), kRankName);

  // Z leaves the ranking, Z again leaves the clear for the map.
  ASSERT_TRUE(PressUntil("z", Not(Ranking()), "the clear without the ranking"));
  ASSERT_TRUE(PressUntil("z", Map(), "the world map"));
  // The map menu: save into slot 1.
  ASSERT_TRUE(PressUntil("x", MapMenu(0), "the map menu"));
  ASSERT_TRUE(PressUntil("z", MapMenuList(kMapSlotListY, 0), "the slot list"));
  ASSERT_TRUE(PressUntil("z", MapMenuList(kMapSavePromptY, 1), "the save question"));
  ASSERT_TRUE(MoveTo(PromptRow(kMapSavePromptY), 0, "the save question's yes"));
  Press("z");
  ASSERT_TRUE(WaitForFile("user_data/story/Story01.dat", "the saved slot"));
  cProgress saved;
  ASSERT_EQ(saved.LoadFromFile("user_data\\story\\Story01.dat"), 1);
  EXPECT_EQ(CheckedAt(saved.m_ClearFlags, 1), 1) << "the meadow is saved as cleared";
  // Back to the title through the menu's last row.
  ASSERT_TRUE(PressUntil("x", MapMenu(0), "the map menu again"));
  ASSERT_TRUE(MoveTo(MapMenuRow, kMapMenuToTitle, "the map menu's last row"));
  ASSERT_TRUE(PressUntil("z", MapMenuList(kMapToTitlePromptY, 1), "the to-title question"));
  ASSERT_TRUE(MoveTo(PromptRow(kMapToTitlePromptY), 0, "the to-title question's yes"));
  ASSERT_TRUE(PressUntil("z", Title(kNewGame), "the title after the map", 2, 10));
  // CONTINUE from slot 1: the map, with no stage started (a new story would start the meadow).
  ASSERT_TRUE(TakeTitleItem(kNewGame, kContinue));
  ASSERT_TRUE(PressUntil("z", TitleSlots(0), "the title's slot list"));
  ASSERT_TRUE(PressUntil("z", Map(), "the map of the saved story", 2, 10));
  const int plays = Plays(Trace());
  // A negative check: given the time a new story takes to start its stage, none starts.
  sleep(2);
  EXPECT_EQ(Plays(Trace()), plays) << "a stage started after the continue";
  EXPECT_EQ(ReportLog().find("読み込めません"), std::string::npos) << ReportLog();
}

// (c) CHALLENGE: the list of the demo's challenge stages; the first starts, plays and is
// cleared, and the list marks it.
TEST_F(JourneyTest, ChallengeStageStartsPlaysAndIsMarkedCleared) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kChallenge));
  ASSERT_TRUE(PressUntil("z", ChallengeList(0), "the challenge list"));
  const cScreenShot list = Shot();
  EXPECT_FALSE(ChallengeCleared(0)(list)) << Keep("list", list);
  ASSERT_TRUE(MoveTo(ChallengeRow, 1, "the list's second stage"));
  ASSERT_TRUE(MoveTo(ChallengeRow, 0, "the list's first stage"));
  ASSERT_TRUE(PressUntil("z", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "challenge stage 1"));
  // The first room is flat: walk right to the flag.
  ASSERT_TRUE(WalkToTheFlag(1, 0));
  ASSERT_TRUE(PressUntil("z", ChallengeList(0), "the list after the clear", 3, 10));
  EXPECT_TRUE(WaitFor(ChallengeCleared(0), "the clear mark of stage 1"));
  EXPECT_TRUE(std::filesystem::exists("user_data/challenge/Challenge.dat"));
  EXPECT_EQ(ReportLog().find("読み込めません"), std::string::npos) << ReportLog();
}

// (e) OPTIONS: every value changed, the screen left, the player started again: the values
// stand, on screen and in Option.dat. Then EXIT ends the program.
TEST_F(JourneyTest, OptionsChangedStandAfterARestart) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kOptions));
  ASSERT_TRUE(PressUntil("z", Options(0), "the options"));
  // The colours, the music, the sounds and the ranking mode: one step up each.
  for (int row = 0; row < 4; ++row) {
    ASSERT_TRUE(MoveTo(OptionsRow, row, "the option row " + std::to_string(row)));
    ASSERT_TRUE(PressUntil("z", OptionValue(row), "the value of row " + std::to_string(row)));
    const cScreenShot before = Shot();
    ASSERT_TRUE(PressUntil(
        "Up", [&](const cScreenShot& s) { return OptionValue(row)(s) && Differing(s, before, 208, 96 + 16 * row, 432, 16) > 0; },
        "a new value of row " + std::to_string(row)));
    ASSERT_TRUE(PressUntil("z", Options(row), "the option row " + std::to_string(row) + " again"));
  }
  // The name: typed in its box.
  ASSERT_TRUE(MoveTo(OptionsRow, 4, "the name row"));
  ASSERT_TRUE(PressForBox("z", Box(), "the name box"));
  Type("OPT");
  ASSERT_TRUE(PressUntil("Return", Options(4), "the options after the name"));
  const cScreenShot changed = Shot();
  ASSERT_TRUE(MoveTo(OptionsRow, 5, "the back row"));
  ASSERT_TRUE(PressUntil("z", Title(kOptions), "the title after the options", 2, 10));
  ASSERT_TRUE(WaitForFile("user_data/Option.dat", "the options saved"));
  cOptionData options;
  ASSERT_EQ(options.LoadFromFile(kOptionFilePath), 1);
  EXPECT_EQ(options.m_nPaletteVariant, 1);
  EXPECT_EQ(options.m_bBgm, 0);
  EXPECT_EQ(options.m_nSeLevel, 8);
  EXPECT_EQ(options.m_nRankRegMode, 1);
  EXPECT_EQ(options.m_strRankName, "OPT");

  // Started again, the option screen shows the same values.
  ASSERT_TRUE(Quit());
  StartPlayer();
  AttachWindow(1);
  ASSERT_TRUE(WaitFor(Title(kNewGame), "the title of the second start", 60));
  ASSERT_TRUE(TakeTitleItem(kNewGame, kOptions));
  ASSERT_TRUE(PressUntil("z", Options(0), "the options of the second start"));
  ASSERT_TRUE(MoveTo(OptionsRow, 4, "the name row of the second start"));
  const cScreenShot again = Shot();
  EXPECT_EQ(Differing(again, changed, 208, 96, 432, 80), 0) << Keep("changed", changed) << " " << Keep("again", again);
  // Back to the title, and its last item, EXIT, ends the program.
  ASSERT_TRUE(MoveTo(OptionsRow, 5, "the back row of the second start"));
  ASSERT_TRUE(PressUntil("z", Title(kOptions), "the title after the second visit", 2, 10));
  ASSERT_TRUE(MoveTo(TitleRow, kExit, "the title's EXIT"));
  Press("z");
  EXPECT_TRUE(WaitForProcess(Pid(1), 30).has_value()) << "EXIT did not end the player";
}

// (b) A stage, F1, the proposed name taken with Return: the replay is saved under
// user_data/rpl4 with that name. F1 again, a name of the person's own typed over the
// proposal. Then the title, REPLAY, the first file: it plays, and is still playing after
// three of its loops.
TEST_F(JourneyTest, ReplaySavedWithF1PlaysAndLoopsFromTheTitle) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(PressUntil("z", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow"));
  // A short walk, so that the replay's loops are short.
  Hold("Right", true);
  ASSERT_TRUE(WaitForTrace(
      [](const auto& f) {
        return !f.empty() && !f.back().vObjects.empty() && f.back().nState == kStatePlay &&
               f.back().vObjects.front().dX > 320 + 6 * 32;
      },
      "the hero walking"));
  Hold("Right", false);
  ASSERT_TRUE(PressUntil("F1", Box(), "the replay's save box"));
  // The box proposes a name of the stage and the time; Return takes it.
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the save box"));
  ASSERT_TRUE(WaitForFile("user_data/rpl4", "the replay folder"));
  std::vector<std::string> replays;
  for (const auto& entry : std::filesystem::directory_iterator("user_data/rpl4"))
    if (entry.is_regular_file()) replays.push_back(entry.path().filename().string());
  ASSERT_EQ(replays.size(), 1u);
  const std::string name = replays.front();
  EXPECT_EQ(name.rfind("meadow", 0), 0u) << name;
  EXPECT_NE(name.find(".rpl4_"), std::string::npos) << name;
  // No second box: one press of F1 is one box.
  sleep(1);
  EXPECT_FALSE(Box()(Shot())) << Keep("second_box", Shot());
  // F1 again: the box opens with its proposal selected, a name typed the moment the box
  // shows replaces it whole, and the Return that took the first box takes nothing in this
  // one before the name is typed.
  ASSERT_TRUE(PressUntil("F1", Box(), "the second save box"));
  Type("again");
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the second save box"));
  ASSERT_TRUE(WaitForFile("user_data/rpl4/again.rpl4_811", "the replay saved under the typed name"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("user_data/rpl4"), std::filesystem::directory_iterator()), 2);
  // F1 once more under the same name: the question whether to replace it, answered No
  // (Esc). The box comes back with the focus in its name field and the name selected, so
  // that a name typed at once replaces the refused one.
  ASSERT_TRUE(PressUntil("F1", Box(), "the third save box"));
  Type("again");
  ASSERT_TRUE(PressUntil("Return", Question(), "the question whether to replace the replay"));
  ASSERT_TRUE(PressUntil("Escape", FileBox(), "the save box after No"));
  Type("third");
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the third save box"));
  ASSERT_TRUE(WaitForFile("user_data/rpl4/third.rpl4_811", "the replay saved under the name typed after No"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("user_data/rpl4"), std::filesystem::directory_iterator()), 3);
  ASSERT_TRUE(Quit());

  // The title again, REPLAY, the file chosen in the box: the box opens in the replays'
  // folder, where the name is typed.
  StartPlayer();
  AttachWindow(1);
  ASSERT_TRUE(WaitFor(Title(kNewGame), "the title of the second start", 60));
  ASSERT_TRUE(TakeTitleItem(kNewGame, kReplay));
  // The name field has the focus as the box opens: the name is typed the moment it shows.
  ASSERT_TRUE(PressForBox("z", Box(), "the replay's open box"));
  Type(name);
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the replay after the box"));
  // Each loop starts again with the replay's banner: the fourth banner starts the fourth
  // play, after three whole loops.
  ASSERT_TRUE(WaitForTrace([](const auto& f) { return Entries(f, kStateBanner) >= 4; }, "the replay's fourth loop", 120, 1));
  EXPECT_TRUE(ProcessRuns(Pid(1)));
  EXPECT_EQ(ReportLog().find("の読み込みに失敗"), std::string::npos) << ReportLog();
}

// (b) The question whether to replace a replay answered No by the keys alone, three ways:
// "n"; Right and Return; Tab and Return. The focus starts on Yes, each way moves it or
// answers, and the save box comes back each time; the earlier replay stays as it was.
TEST_F(JourneyTest, TheReplaceQuestionAnsweredNoByTheKeysKeepsTheEarlierReplay) {
  std::string earlier;
  ASSERT_TRUE(SaveAReplayNamedKeepAndPlayOn(earlier));
  const auto focusOn = [](int button) { return [button](const cScreenShot& s) { return QuestionFocus(s) == button; }; };

  ASSERT_TRUE(PressUntil("F1", Box(), "the second save box"));
  Type("keep");
  ASSERT_TRUE(PressUntil("Return", Question(), "the question whether to replace the replay"));
  ASSERT_TRUE(WaitFor(focusOn(0), "the focus on Yes as the question opens"));
  ASSERT_TRUE(PressUntil("n", FileBox(), "the save box after \"n\""));
  // The name stays in the field, selected: Return asks again.
  ASSERT_TRUE(PressUntil("Return", Question(), "the question a second time"));
  ASSERT_TRUE(PressUntil("Right", focusOn(1), "the focus on No after Right"));
  ASSERT_TRUE(PressUntil("Return", FileBox(), "the save box after Right and Return"));
  ASSERT_TRUE(PressUntil("Return", Question(), "the question a third time"));
  ASSERT_TRUE(PressUntil("Tab", focusOn(1), "the focus on No after Tab"));
  ASSERT_TRUE(PressUntil("Return", FileBox(), "the save box after Tab and Return"));
  ASSERT_TRUE(PressUntil("Escape", Not(Box()), "the stage after the save box was cancelled"));

  EXPECT_EQ(ReadBytes("user_data/rpl4/keep.rpl4_811"), earlier) << "the earlier replay was replaced";
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("user_data/rpl4"), std::filesystem::directory_iterator()), 1);
}

// A Return held on through the save box (2.5 s, past the keyboard's repeat delay) as it
// takes an existing replay's name: the question whether to replace the replay opens under
// the held key and is still open once the key comes up; "n" and Esc leave the replay as it
// was.
TEST_F(JourneyTest, AReturnHeldThroughTheSaveBoxLeavesTheReplaceQuestionOpen) {
  std::string earlier;
  ASSERT_TRUE(SaveAReplayNamedKeepAndPlayOn(earlier));

  ASSERT_TRUE(PressUntil("F1", Box(), "the second save box"));
  Type("keep");
  Hold("Return", true);
  usleep(2500000);
  Hold("Return", false);
  ASSERT_TRUE(WaitFor(Question(), "the question whether to replace the replay"));
  // A repeat still on its way would have answered it by now.
  usleep(500000);
  const cScreenShot after = Shot();
  EXPECT_TRUE(Question()(after)) << "the question closed under the held Return: " << Keep("after_the_held_return", after);
  ASSERT_TRUE(PressUntil("n", FileBox(), "the save box after \"n\""));
  ASSERT_TRUE(PressUntil("Escape", Not(Box()), "the stage after the save box was cancelled"));
  EXPECT_EQ(ReadBytes("user_data/rpl4/keep.rpl4_811"), earlier) << "the earlier replay was replaced";
}

// Each box starts afresh. F1, a name typed, Esc; F1 again: the box offers its own name,
// selected, and a name typed replaces it whole. F1, the name of a replay there, "n" to the
// question whether to replace it, Esc; F1 again: Return saves under the name proposed, not
// the refused one. Then the meadow cleared and a name typed for the ranking, Tab and
// Shift+Tab in between: back in the field, its text is selected and the name typed next
// replaces it.
TEST_F(JourneyTest, EachBoxStartsAfreshAndTabBackIntoANameSelectsIt) {
  std::string earlier;
  ASSERT_TRUE(SaveAReplayNamedKeepAndPlayOn(earlier));

  ASSERT_TRUE(PressUntil("F1", Box(), "a save box"));
  Type("zz");
  ASSERT_TRUE(PressUntil("Escape", Not(Box()), "the stage after the save box was cancelled"));
  ASSERT_TRUE(PressForBox("F1", Box(), "the save box after the cancelled one"));
  Type("Q1");
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the save box"));
  ASSERT_TRUE(WaitForFile("user_data/rpl4/Q1.rpl4_811", "the replay saved under the name typed"));

  ASSERT_TRUE(PressForBox("F1", Box(), "a save box for the name of a replay there"));
  Type("keep");
  ASSERT_TRUE(PressUntil("Return", Question(), "the question whether to replace the replay"));
  ASSERT_TRUE(PressUntil("n", FileBox(), "the save box after \"n\""));
  ASSERT_TRUE(PressUntil("Escape", Not(Box()), "the stage after that save box was cancelled"));
  ASSERT_TRUE(PressForBox("F1", Box(), "the save box after the refused name"));
  const cScreenShot offered = Shot();
  ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the proposed name was taken"));
  EXPECT_FALSE(Question()(offered)) << Keep("offered", offered);
  std::vector<std::string> replays = FilesIn("user_data/rpl4", ".rpl4_811");
  for (int tries = 0; tries < 100 && replays.size() < 3; ++tries) {
    usleep(100000);
    replays = FilesIn("user_data/rpl4", ".rpl4_811");
  }
  ASSERT_EQ(replays.size(), 3u);
  EXPECT_NE(replays[0].find("/Q1."), std::string::npos) << replays[0];
  EXPECT_NE(replays[1].find("/keep."), std::string::npos) << replays[1];
  EXPECT_NE(replays[2].find("/meadow"), std::string::npos) << replays[2];
  EXPECT_EQ(ReadBytes("user_data/rpl4/keep.rpl4_811"), earlier) << "the earlier replay was replaced";

  ASSERT_TRUE(WalkToTheFlag(1, kPastTheDitch));
  ASSERT_TRUE(PressForBox("F3", Box(), "the name box"));
  Type("Jo");
  Press("Tab");
  usleep(300000);
  Press("shift+Tab");
  usleep(300000);
  Type("Kim");
  ASSERT_TRUE(PressUntil("Return", Ranking(), "the ranking"));
  EXPECT_EQ(FirstRankedName(), "Kim");
}

// The start-up dialog (System.ini asks for it) answered by keys typed into the window, the
// Shift of Shift+Tab with them: from the start button, which has the focus, Shift+Tab goes
// back round to the last stop, the tick "do not ask again"; the space bar ticks it and
// Return starts the game, which keeps the tick. A Shift lost on the way would be a Tab to
// the cancel button, which the space bar would press.
TEST_F(JourneyTest, ShiftTabTypedInTheStartUpDialogGoesBack) {
  std::string ini = ReadBytes("System.ini");
  const std::size_t at = ini.find("Direct3D=1");
  ASSERT_NE(at, std::string::npos) << ini;
  ini.replace(at, std::strlen("Direct3D=1"), "Direct3D=2");
  MakeFile("System.ini", ini);
  StartPlayer();
  AttachWindow();
  ASSERT_TRUE(WaitFor(Box(), "the start-up dialog", 60));
  const auto changed = [](const cScreenShot& before) {
    return [before](const cScreenShot& s) { return Box()(s) && Differing(s, before, 0, 0, s.nWidth, s.nHeight) > 0; };
  };
  ASSERT_TRUE(PressUntil("shift+Tab", changed(Shot()), "the focus moved"));
  ASSERT_TRUE(PressUntil("space", changed(Shot()), "the tick"));
  ASSERT_TRUE(PressUntil("Return", Title(kNewGame), "the title", 4, 15));
  // user_data\Boot.dat ends with the drawing mode, the tick and an empty list of texts.
  const std::string boot = ReadBytes("user_data/Boot.dat");
  ASSERT_GE(boot.size(), 12u);
  EXPECT_EQ(boot.substr(boot.size() - 12), std::string("\x01\0\0\0\x01\0\0\0\0\0\0\0", 12))
      << "Direct3D and the tick, as Shift+Tab and the space bar left them";
}

// (d) FREE PLAY: the stage chosen in the file box starts and plays.
TEST_F(JourneyTest, FreePlayThroughTheFileBox) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kFreePlay));
  // The box opens in the stage folder with the focus in its name field, where a person
  // types a name the moment the box shows. A name that is not there is refused, and the
  // name typed at once after the refusal replaces it.
  ASSERT_TRUE(PressForBox("z", Box(), "the stage file box"));
  Type("nosuch");
  ASSERT_TRUE(PressUntil("Return", FileBoxRefusal(), "the refusal of a name not there"));
  Type("c01-1.stg4_811");
  ASSERT_TRUE(PressUntil("Return", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the free stage"));
  ASSERT_TRUE(WalkToTheFlag(1, 0));
  EXPECT_EQ(ReportLog().find("読み込めません"), std::string::npos) << ReportLog();
}

// (d) FREE PLAY, the meadow cleared three times in one run and a name registered at each
// clear: every name box opens with the name selected, so that the name typed replaces
// it, whatever the box before held. Esc, which the box does not take, leaves it as it
// was: the letter typed before it stays, and the field keeps the keyboard for the rest.
TEST_F(JourneyTest, FreePlayRegistersTheNameTypedAtEachOfThreeClears) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kFreePlay));
  ASSERT_TRUE(PressForBox("z", Box(), "the stage file box"));
  Type("meadow.stg4_811");
  ASSERT_TRUE(PressUntil("Return", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow"));
  const char* const names[] = {"Ann", "Cat", "Bob"};
  for (int play = 1; play <= 3; ++play) {
    SCOPED_TRACE(play);
    ASSERT_TRUE(WalkToTheFlag(play, kPastTheDitch));
    ASSERT_TRUE(PressForBox("F3", Box(), "the name box"));
    if (play < 3) {
      Type(names[play - 1]);
    } else {
      Type("B");
      Press("Escape");
      sleep(1);
      EXPECT_TRUE(Box()(Shot())) << "Esc closed the name box: " << Keep("after_escape", Shot());
      Type("ob");
    }
    ASSERT_TRUE(PressUntil("Return", Ranking(), "the ranking"));
    if (play < 3) {
      // Z leaves the ranking, Z again the clear: free play starts the stage again.
      ASSERT_TRUE(PressUntil("z", Not(Ranking()), "the clear without the ranking"));
      ASSERT_TRUE(PressUntil("z", TraceShows([play](const auto& f) { return Entries(f, kStatePlay) > play; }),
                             "the meadow again"));
    }
  }
  const std::vector<std::string> rankings = FilesIn("user_data/free", ".rkg");
  ASSERT_EQ(rankings.size(), 1u);
  cRankingSet ranking;
  std::string programPath = rankings.front();
  std::replace(programPath.begin(), programPath.end(), '/', '\\');
  ASSERT_EQ(ranking.LoadFromFile(programPath.c_str()), 1) << programPath;
  std::vector<std::string> registered;
  for (const cRankEntry& entry : CheckedAt(ranking.m_vRanking, 0).m_vEntry)
    if (entry.m_bUsed != 0) registered.push_back(entry.m_strName);
  std::sort(registered.begin(), registered.end());
  EXPECT_EQ(registered, (std::vector<std::string>{"Ann", "Bob", "Cat"}));
}

// (d) FREE PLAY by the keyboard alone: Shift+Tab takes the focus from the name field to the
// list; Backspace goes up to the game's data folder, letters jump to the stage folder and
// Return opens it again; the arrows pick the first stage and Return plays it.
TEST_F(JourneyTest, FreePlayChosenWithTheArrowKeys) {
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kFreePlay));
  ASSERT_TRUE(PressForBox("z", Box(), "the stage file box"));
  ASSERT_TRUE(PressUntil("shift+Tab", FileListFocused(), "the list with the focus"));
  // The folder's name stands in the box's first row.
  const auto folderChanged = [this](const cScreenShot& before) {
    return [before](const cScreenShot& s) { return FileListFocused()(s) && Differing(s, before, 50, 58, 560, 18) > 0; };
  };
  ASSERT_TRUE(PressUntil("BackSpace", folderChanged(Shot()), "the data folder"));
  // In the data folder: database, plt4, stg4, work.
  Type("st");
  ASSERT_TRUE(WaitFor([](const cScreenShot& s) { return FileListRow(s) == 2; }, "the stage folder's row"));
  ASSERT_TRUE(PressUntil("Return", folderChanged(Shot()), "the stage folder again"));
  // In the stage folder: old_ver, then the stages c01-1, c02-1, c03-1, meadow, stage1.
  ASSERT_TRUE(PressUntil("Down", [](const cScreenShot& s) { return FileListRow(s) == 0; }, "the list's first row"));
  ASSERT_TRUE(MoveTo(FileListRow, 2, "the list's second stage"));
  ASSERT_TRUE(MoveTo(FileListRow, 1, "the list's first stage"));
  ASSERT_TRUE(PressUntil("Return", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the free stage"));
  ASSERT_TRUE(WalkToTheFlag(1, 0));
  EXPECT_EQ(ReportLog().find("読み込めません"), std::string::npos) << ReportLog();
}

// The question of a second start is a window of the box's own size, the box filling it:
// a window of the game's size around it would hide the game that runs.
void ExpectAWindowOfTheBoxsSize(const cScreenShot& shot) {
  EXPECT_GE(shot.nWidth, 200);
  EXPECT_LE(shot.nWidth, 600);
  EXPECT_GE(shot.nHeight, 60);
  EXPECT_LE(shot.nHeight, 300);
  constexpr std::uint32_t kBoxGrey = 0xf0f0f0;
  EXPECT_GT(shot.CountNear(0, 0, shot.nWidth, shot.nHeight, kBoxGrey), shot.nWidth * shot.nHeight * 2 / 5)
      << "the box does not fill its window of " << shot.nWidth << " x " << shot.nHeight;
}

// (f) A second start while the game runs asks on screen whether to restart, in a window of
// the box's size: No keeps the first player running and ends the second; Yes ends the
// first and the second plays.
TEST_F(JourneyTest, ASecondStartAsksAndTheAnswerHolds) {
  ASSERT_TRUE(StartAtTitle());
  const int second = StartPlayer();
  AttachWindow(second);
  ASSERT_TRUE(WaitFor(Box(), "the restart question", 60));
  ExpectAWindowOfTheBoxsSize(Shot());
  // No (Esc): the second ends, the first runs on at its title.
  Press("Escape");
  ASSERT_TRUE(WaitForProcess(Pid(second), 30).has_value()) << "the second player did not end on No";
  EXPECT_TRUE(ProcessRuns(Pid(0)));
  AttachWindow(0);
  EXPECT_TRUE(WaitFor(Title(kNewGame), "the first player's title after No"));
  // Yes (Return): the first ends, the third comes to its title.
  const int third = StartPlayer();
  AttachWindow(third);
  ASSERT_TRUE(WaitFor(Box(), "the restart question again", 60));
  ExpectAWindowOfTheBoxsSize(Shot());
  Press("Return");
  ASSERT_TRUE(WaitForProcess(Pid(0), 30).has_value()) << "the first player did not end on Yes";
  EXPECT_TRUE(WaitFor(Title(kNewGame), "the third player's title after Yes", 60));
}

// An error box of the start-up, before the game's window is on the screen, is a window of
// the box's size too, not the game's 640 x 480: System.ini unreadable (a folder in its
// place; the start-up goes on with its defaults to the title), the game's data missing
// (the player ends once the box is answered).
TEST_F(JourneyTest, TheStartUpsErrorBoxesAreWindowsOfTheBoxsSize) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    const char* moved;  // put aside for the start, back after it
    bool bFolderInItsPlace;
    bool bPlaysOn;  // after the box: the title; else the player ends
  };
  const Case cases[] = {
      {"System.ini unreadable", "System.ini", true, true},
      {"the game's data missing", "data", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string aside = std::string(c.moved) + ".aside";
    fs::rename(Dir() + "/" + c.moved, Dir() + "/" + aside);
    if (c.bFolderInItsPlace) fs::create_directory(Dir() + "/" + c.moved);
    ForgetDirectoryListings();
    const int player = StartPlayer();
    AttachWindow(player);
    const bool bShown = WaitFor(Box(), "the error box", 60);
    if (bShown) ExpectAWindowOfTheBoxsSize(Shot());
    if (bShown && c.bPlaysOn) {
      EXPECT_TRUE(PressUntil("Return", Title(kNewGame), "the title after the box", 4, 15));
      ExpectItsRenderer(ReportLog());
      EXPECT_TRUE(Quit(player));
    } else if (bShown) {
      Press("Return");
      EXPECT_TRUE(WaitForProcess(Pid(player), 30).has_value()) << "the player did not end after the box";
    }
    EndPlayers();
    if (c.bFolderInItsPlace) fs::remove(Dir() + "/" + c.moved);
    fs::rename(Dir() + "/" + aside, Dir() + "/" + c.moved);
    ForgetDirectoryListings();
  }
}

// (f) A Return put down in the game's window and held on as a second player starts: the
// second's question ("end the other player?") comes up under the held key, whose repeats
// reach it as fresh presses once it has the keyboard, and stays open after 2.5 s; the
// first player runs on. No (Esc) then ends the second.
TEST_F(JourneyTest, AReturnHeldInTheGameAsASecondPlayerStartsKeepsTheFirst) {
  ASSERT_TRUE(StartAtTitle());
  Hold("Return", true);
  const int second = StartPlayer();
  AttachWindow(second);
  const bool asked = WaitFor(Box(), "the restart question", 60);
  Focus();
  usleep(2500000);
  Hold("Return", false);
  // A repeat still on its way would have answered it by now.
  usleep(500000);
  ASSERT_TRUE(ProcessRuns(Pid(0))) << "the held Return ended the first player";
  ASSERT_TRUE(asked);
  const cScreenShot after = Shot();
  EXPECT_TRUE(Box()(after)) << "the question closed under the held Return: " << Keep("after_the_held_return", after);
  Press("Escape");
  ASSERT_TRUE(WaitForProcess(Pid(second), 30).has_value()) << "the second player did not end on No";
  EXPECT_TRUE(ProcessRuns(Pid(0)));
  AttachWindow(0);
  EXPECT_TRUE(WaitFor(Title(kNewGame), "the first player's title after No"));
}

// Esc held 1.5 s to cancel a box, FREE PLAY's file box at the title and F1's save box in
// play: the box closes on the press and the player runs on, the title and then the stage
// as they were; Esc pressed afresh ends the program.
TEST_F(JourneyTest, AnEscHeldToCancelABoxKeepsThePlayer) {
  const auto holdEscape = [this] {
    Hold("Escape", true);
    usleep(1500000);
    Hold("Escape", false);
    usleep(500000);
  };
  ASSERT_TRUE(StartAtTitle());
  ASSERT_TRUE(TakeTitleItem(kNewGame, kFreePlay));
  ASSERT_TRUE(PressForBox("z", Box(), "the stage file box"));
  holdEscape();
  ASSERT_TRUE(ProcessRuns(Pid(0))) << "the Esc held in the file box ended the player";
  ASSERT_TRUE(WaitFor(Title(kFreePlay), "the title after the file box was cancelled"));

  ASSERT_TRUE(PressForBox("z", Box(), "the stage file box again"));
  Type("meadow.stg4_811");
  ASSERT_TRUE(PressUntil("Return", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow"));
  ASSERT_TRUE(PressUntil("F1", Box(), "the replay's save box"));
  holdEscape();
  ASSERT_TRUE(ProcessRuns(Pid(0))) << "the Esc held in the save box ended the player";
  ASSERT_TRUE(WaitFor(Not(Box()), "the stage after the save box was cancelled"));
  const std::vector<cTraceFrame> atCancel = Trace();
  ASSERT_FALSE(atCancel.empty());
  const int cancelledAt = atCancel.back().nFrame;
  EXPECT_TRUE(WaitForTrace([cancelledAt](const auto& f) { return !f.empty() && f.back().nFrame > cancelledAt + 60; },
                           "the stage playing on"));
  EXPECT_TRUE(Quit());
}

// The demo copied into folders of the user's whose names Shift_JIS cannot hold: FREE PLAY's
// box lists the stage folder and a stage picked by keys plays; F1 saves the replay into
// the game's replay folder; after a restart REPLAY plays it; the report log is the game
// folder's and names no failure.
TEST_F(JourneyTest, TheDemoPlaysFromFoldersShiftJisCannotName) {
  const std::string folders[] = {
      std::string(reinterpret_cast<const char*>(u8"José")),
      std::string(reinterpret_cast<const char*>(u8"Spiele für Jürgen")),
      // Python's zipfile writes a Japanese game's top folder in these CP437 letters.
      std::string(reinterpret_cast<const char*>(u8"âWâââôâvâQü[âÇ")),
  };
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    const std::string game = Dir() + "/" + folder + "/demo";
    std::filesystem::create_directories(game);
    std::filesystem::current_path(game);
    ForgetDirectoryListings();
    ASSERT_EQ(WriteDemoGame(), 1);

    const int free = StartPlayer();
    AttachWindow(free);
    ASSERT_TRUE(WaitFor(Title(kNewGame), "the title", 60));
    ASSERT_TRUE(TakeTitleItem(kNewGame, kFreePlay));
    ASSERT_TRUE(PressForBox("z", Box(), "the stage file box"));
    ASSERT_TRUE(PressUntil("shift+Tab", FileListFocused(), "the list with the focus"));
    // In the stage folder: old_ver, then the stages.
    ASSERT_TRUE(PressUntil("Down", [](const cScreenShot& s) { return FileListRow(s) == 0; }, "the list's first row"));
    ASSERT_TRUE(MoveTo(FileListRow, 1, "the list's first stage"));
    const auto playing = [this, free](const cScreenShot&) { return Reached(Trace(free), kStatePlay, 1); };
    ASSERT_TRUE(PressUntil("Return", playing, "the free stage"));
    ASSERT_TRUE(PressUntil("F1", Box(), "the replay's save box"));
    ASSERT_TRUE(PressUntil("Return", Not(Box()), "the stage after the save box"));
    const std::string replays = folder + "/demo/user_data/rpl4";
    ASSERT_TRUE(WaitForFile(replays, "the replay folder"));
    std::vector<std::string> names;
    for (int wait = 0; wait < 100 && names.empty(); ++wait, usleep(100000))
      for (const auto& entry : std::filesystem::directory_iterator(game + "/user_data/rpl4"))
        if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    ASSERT_EQ(names.size(), 1u) << "no replay saved in the game's replay folder";
    ASSERT_TRUE(Quit(free));

    const int replay = StartPlayer();
    AttachWindow(replay);
    ASSERT_TRUE(WaitFor(Title(kNewGame), "the title of the second start", 60));
    ASSERT_TRUE(TakeTitleItem(kNewGame, kReplay));
    ASSERT_TRUE(PressForBox("z", Box(), "the replay's open box"));
    Type(names.front());
    const auto replaying = [this, replay](const cScreenShot&) { return Entries(Trace(replay), kStateBanner) >= 1; };
    ASSERT_TRUE(PressUntil("Return", replaying, "the replay after the box"));
    ASSERT_TRUE(Quit(replay));

    const std::string report = ReadBytes(game + "/Report_Game.txt");
    EXPECT_EQ(report.rfind("App : ver 811", 0), 0u) << "no report log in the game folder";
    for (const char* failure : {"読み込めません", "の読み込みに失敗", "使えません", "作成できません"})
      EXPECT_EQ(report.find(failure), std::string::npos) << report;
    std::filesystem::current_path(Dir());
  }
}

// (g) Where the game's folder cannot lock files (an NFS mount without its lock service:
// flock answers ENOLCK, preloaded): the options are saved on leaving their screen, NEW
// GAME plays, and the close saves the window's record, each without the lock; no
// temporary file is left, and the report says once that saves go on without the lock.
TEST_F(JourneyTest, WhereFilesCannotBeLockedTheOptionsAndTheWindowAreSaved) {
  namespace fs = std::filesystem;
  // The demo comes without options: the file is the options screen's save.
  ASSERT_FALSE(fs::exists("user_data/Option.dat"));
  const char* asan = std::getenv("ASAN_OPTIONS");
  StartPlayer({}, {{"LD_PRELOAD", TOVREL_NO_FLOCK},
                   {"NO_FLOCK_ERRNO", "ENOLCK"},
                   // The preloaded library comes before the sanitizers' runtime.
                   {"ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0"}});
  AttachWindow();
  ASSERT_TRUE(WaitFor(Title(kNewGame), "the title", 60));
  ASSERT_TRUE(TakeTitleItem(kNewGame, kOptions));
  ASSERT_TRUE(PressUntil("z", Options(0), "the options"));
  ASSERT_TRUE(MoveTo(OptionsRow, 5, "the back row"));
  ASSERT_TRUE(PressUntil("z", Title(kOptions), "the title after the options", 2, 10));
  EXPECT_TRUE(WaitForFile("user_data/Option.dat", "the options saved")) << ReportLog();
  ASSERT_TRUE(TakeTitleItem(kOptions, kNewGame));
  ASSERT_TRUE(PressUntil("z", TraceShows([](const auto& f) { return Reached(f, kStatePlay, 1); }), "the meadow"));
  ASSERT_TRUE(Quit());
  EXPECT_TRUE(fs::exists("user_data/Window.dat")) << ReportLog();
  cOptionData options;
  EXPECT_EQ(options.LoadFromFile(kOptionFilePath), 1);
  EXPECT_EQ(FilesIn(".", ".tmp"), std::vector<std::string>{});
  const std::string log = ReportLog();
  const std::string unlocked = "ロックせずに保存します";
  const std::size_t first = log.find(unlocked);
  EXPECT_NE(first, std::string::npos) << log;
  EXPECT_EQ(log.find(unlocked, first + 1), std::string::npos) << "said more than once: " << log;
  EXPECT_EQ(log.find("ファイルを作成できません"), std::string::npos) << log;
}

}  // namespace
