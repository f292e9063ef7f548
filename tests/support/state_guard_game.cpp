// The objects, the replay, the ranking and the menu cursor of stage play, for the guard of
// the programs that link the game (tests/support/state_guard.h).
#include <list>
#include <memory>
#include <vector>

#include "objects/chara.h"
#include "objects/item.h"
#include "objects/player.h"
#include "stage/block_cell.h"
#include "stage/effect_run_tables.h"
#include "stage/menu_cursor.h"
#include "stage/ranking.h"
#include "stage/replay.h"
#include "stage/stage_world.h"
#include "tests/support/state_guard.h"

namespace {

// Copies the stage-play lists, players, block map, replays, ranking and effect tables when
// make_shared builds cGame, at the moment the guard is made.
std::function<void()> SaveGame() {
  struct cGame {
    std::list<cChara> charas = g_listChara;
    std::list<cItem> items = g_listItem;
    std::vector<cPlayer> players = g_vPlayer;
    std::vector<cBlockCell> blockMap = g_vBlockMap;
    cReplay replay = g_Replay;
    cReplay replayPrev = g_ReplayPrev;
    cRankingSet ranking = g_RankingSet;
    std::vector<cCharaEffect> charaEffectFwd = g_CharaEffectFwd;
    std::vector<cCharaEffect> charaEffectRev = g_CharaEffectRev;
    std::vector<cScrEffect> scrEffectFwd = g_ScrEffectFwd;
    std::vector<cScrEffect> scrEffectRev = g_ScrEffectRev;
  };
  // Holding the copies through a shared_ptr keeps the returned std::function cheap to copy.
  return [saved = std::make_shared<cGame>()] {
    g_listChara = saved->charas;
    g_listItem = saved->items;
    g_vPlayer = saved->players;
    g_vBlockMap = saved->blockMap;
    g_Replay = saved->replay;
    g_ReplayPrev = saved->replayPrev;
    g_RankingSet = saved->ranking;
    g_CharaEffectFwd = saved->charaEffectFwd;
    g_CharaEffectRev = saved->charaEffectRev;
    g_ScrEffectFwd = saved->scrEffectFwd;
    g_ScrEffectRev = saved->scrEffectRev;
    // The menu cursor is not saved: each restore brings it back to its reset state, whatever it
    // held when the guard was made.
    g_MenuCursor.Reset();
  };
}

// As a kGame part, it is put back before the shell, media and data parts, and after the front
// end's.
[[maybe_unused]] const bool kGamePart = AddStatePart(eStateLayer::kGame, SaveGame);

}  // namespace
