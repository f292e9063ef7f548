#include "data/save/stale_save_temps.h"

#include <string>

#include "app/path_table.h"
#include "data/record/data_file.h"
#include "data/record/data_record.h"
#include "data/save/slot_list.h"
#include "platform/win_types.h"

namespace {

// The folder replays are saved into (one of the folders start-up makes).
constexpr const char* kReplayFolder = "user_data\\rpl4";

}  // namespace

void RemoveStaleSaveTemps() {
  for (int slot = 0; slot < kStorySlotCount; ++slot) {
    char name[MAX_PATH];
    GetStoryFileName(name, slot);
    RemoveStaleTempFile(name);
  }
  for (PATHINDEX file : {PATH_CHALLENGE_PROGRESS, PATH_OPTION, PATH_BOOT, PATH_WINDOW})
    RemoveStaleTempFile(g_PathTable[file]);
  // Replays have names of their own, so their folder is looked through for the replays
  // of this version (the only ones this player writes).
  RemoveStaleTempFilesIn(kReplayFolder, ".rpl4_" + std::to_string(g_nDataVersion));
  // Rankings are named after their stages, one folder per play mode.
  for (PATHINDEX folder : {PATH_RANKING_STORY, PATH_RANKING_CHALLENGE, PATH_RANKING_FREE})
    RemoveStaleTempFilesIn(g_PathTable[folder], std::string(".") + g_ExtTable[EXT_RANKING]);
}
