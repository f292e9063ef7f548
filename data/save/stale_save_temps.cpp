#include "data/save/stale_save_temps.h"

#include "app/path_table.h"
#include "data/record/data_file.h"
#include "data/save/slot_list.h"
#include "platform/win_types.h"

void RemoveStaleSaveTemps() {
  for (int slot = 0; slot < kStorySlotCount; ++slot) {
    char name[MAX_PATH];
    GetStoryFileName(name, slot);
    RemoveStaleTempFile(name);
  }
  for (PATHINDEX file : {PATH_CHALLENGE_PROGRESS, PATH_OPTION, PATH_BOOT, PATH_WINDOW})
    RemoveStaleTempFile(g_PathTable[file]);
}
