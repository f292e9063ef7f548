#include "stage/replay_files.h"

#include <cstdio>
#include <cstring>
#include <memory>

#include "app/message_boxes.h"
#include "app/own_texts.h"
#include "app/path_helpers.h"
#include "app/report_log.h"
#include "data/record/data_file.h"
#include "data/save/progress.h"
#include "data/stage/stage_data.h"
#include "data/stage/stage_load.h"
#include "platform/host_files.h"
#include "platform/win_time.h"
#include "stage/replay.h"

namespace {

// A limit set by a test; 0: the default.
std::size_t g_nSaveLimit = 0;

// Files of this version and older end after the replay record.
constexpr int kLastVersionWithoutProgress = 172;
constexpr const char* kReplayFolder = "user_data\\rpl4\\";
// Numbered names are tried up to " (999)"; the last is offered even when it exists.
constexpr int kLastNameNumber = 999;


// The reasons, like the boxes that give them, are the player's own words: they follow the
// user's locale (app/own_texts.h).
const char* ReplayDamageText(REPLAYDAMAGE damage) {
  switch (damage) {
    case REPLAYDAMAGE_LAYOUT: return OwnText(eOwnText::kReplayLayout);
    case REPLAYDAMAGE_CUT_SHORT: return OwnText(eOwnText::kReplayCutShort);
    case REPLAYDAMAGE_COUNTS_DIFFER: return OwnText(eOwnText::kReplayCountsDiffer);
    case REPLAYDAMAGE_COUNT_PAST_END: return OwnText(eOwnText::kReplayCountPastEnd);
    default: return "";
  }
}

void ShowDamage(const char* path, const char* reason) {
  WriteReport("%s : リプレイファイルが壊れています (%s)", path, reason);
  ErrMesBox(OwnText(eOwnText::kReplayDamaged, {path, reason}).c_str());
}

// snprintf into a MAX_PATH buffer; false when the text would not fit.
template <typename... Args>
bool FormatPath(char (&out)[MAX_PATH], const char* format, Args... args) {
  const int length = std::snprintf(out, MAX_PATH, format, args...);
  return length >= 0 && length < MAX_PATH;
}

}  // namespace

std::size_t ReplaySaveLimit() { return g_nSaveLimit != 0 ? g_nSaveLimit : kMaxDataFileBytes; }
void SetReplaySaveLimit(std::size_t nBytes) { g_nSaveLimit = nBytes; }

int SaveReplay(cReplay& replay, const char* path, cStageData& stage, const cStageData& pristine, cProgress& progress) {
  std::unique_ptr<cDataFileOut> file = OpenDataFileForWrite(path);
  if (!file) return 0;
  file->Out.SetLimit(ReplaySaveLimit());
  try {
    stage.WriteForReplay(file->Out, pristine);
    replay.Write(file->Out);
    progress.Write(file->Out);
  } catch (const cDataWriterFull&) {
    // Refused before memory fills; the game goes on and nothing is written.
    WriteReport("%s : リプレイファイルが %zu KB を超えるため保存しません", file->Name.c_str(), ReplaySaveLimit() >> 10);
    ErrMesBox(OwnText(eOwnText::kReplayTooLarge, {std::to_string(ReplaySaveLimit() >> 10)}).c_str());
    return 0;
  }
  if (!CloseDataFile(std::move(file))) {
    ErrMesBox(OwnText(eOwnText::kReplaySaveFailed, {path != nullptr ? path : ""}).c_str());
    return 0;
  }
  return 1;
}

int LoadReplay(cReplay& replay, const char* path, cStageData& stage, cStageData& pristine, cProgress& progress) {
  const char* name = path != nullptr ? path : "";
  std::unique_ptr<cDataReader> in = OpenDataFileForRead(path);
  if (!in) {
    WriteReportBox("%s", OwnText(g_bFileTooNew ? eOwnText::kReplayTooNew : eOwnText::kReplayLoadFailed, {name}).c_str());
    return 0;
  }
  // Read aside and taken over whole, so that a refused file leaves the game as it was.
  auto readStage = std::make_unique<cStageData>();
  cReplay readReplay;
  cProgress readProgress = progress;
  const auto refuse = [&](const char* reason) {
    ShowDamage(name, reason);
    return 0;
  };
  readStage->Read(*in);
  if (in->Damaged() || in->Truncated()) return refuse(ShownDamageText(in->Damage()));
  readReplay.Read(*in);
  if (readReplay.Damage() != REPLAYDAMAGE_NONE) return refuse(ReplayDamageText(readReplay.Damage()));
  if (g_nFileVersion > kLastVersionWithoutProgress) {
    readProgress.Read(*in);
    if (in->Damaged() || in->Truncated())
      return refuse(in->Damaged() ? ShownDamageText(in->Damage()) : OwnText(eOwnText::kReplayProgressCutShort));
  }
  stage = std::move(*readStage);
  CopyStageSettings(pristine, stage);
  replay = readReplay;
  progress = readProgress;
  return 1;
}

bool MakeReplayFileNameAt(std::string& out, const std::string& stageName, const SYSTEMTIME& now, int bSuffix,
                          int nSuffixA, int nSuffixB) {
  if (stageName.empty()) {
    out.clear();
    return true;
  }
  char name[MAX_PATH];
  if (!FormatPath(name, "%s", stageName.c_str())) return false;
  StripDir(name);
  std::string suffixed = name;
  AppendVarSuffix(suffixed, bSuffix, nSuffixA, nSuffixB);
  char base[MAX_PATH];
  if (!FormatPath(base, "%s%s", kReplayFolder, suffixed.c_str())) return false;
  StripExt(base);
  char dated[MAX_PATH];
  if (!FormatPath(dated, "%s__%04d__%02d_%02d__%02d_%02d.", base, now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute))
    return false;
  char extension[32];
  std::snprintf(extension, sizeof extension, "rpl4_%d", g_nDataVersion);
  char unnumbered[MAX_PATH];
  if (!ChangeExt(unnumbered, dated, extension)) return false;
  char path[MAX_PATH];
  std::memcpy(path, unnumbered, sizeof path);
  for (int i = 2; i <= kLastNameNumber && GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES; ++i)
    if (!MakeNumberedName(path, unnumbered, i)) return false;
  if (!MakeFullPath(path)) return false;
  out = path;
  return true;
}

bool LoadReplay(const char* path) {
  // Read aside and taken over only when it can be played: play starts from the hero's
  // place, so a stage without one could only end the program. A refused file leaves the
  // game as it was (the title menu stays).
  cReplay replay;
  auto stage = std::make_unique<cStageData>();
  auto pristine = std::make_unique<cStageData>(g_StageDataOrg);
  cProgress progress = g_Progress;
  if (LoadReplay(replay, path, *stage, *pristine, progress) == 0) return false;
  if (!stage->HasHero()) {
    ShowDamage(path != nullptr ? path : "", OwnText(eOwnText::kReplayNoHero));
    return false;
  }
  g_Replay = replay;
  g_StageData = std::move(*stage);
  g_StageDataOrg = std::move(*pristine);
  g_Progress = std::move(progress);
  return true;
}

bool SaveReplay(const char* path, int bPrevious) {
  if (bPrevious) return SaveReplay(g_ReplayPrev, path, g_StageData, g_StageDataOrg, g_ProgressAtPrevStageStart) != 0;
  return SaveReplay(g_Replay, path, g_StageData, g_StageDataOrg, g_ProgressAtStageStart) != 0;
}

bool MakeReplayFileName(std::string& out, const std::string& stageName) {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  return MakeReplayFileNameAt(out, stageName, now, g_Progress.m_bRankSuffix, g_Progress.m_nRankSuffixA,
                              g_Progress.m_nRankSuffixB);
}
