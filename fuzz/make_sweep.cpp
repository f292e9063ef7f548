// Writes a sweep of the targets that play: the demo game's files with one number at a time
// set to an extreme, each as an input of its target. Fuzzing finds such values slowly (a
// mutation rarely lands on the four bytes of one member and writes INT32_MIN there); the
// sweep tries every member of every record the files hold.
//   fuzz_sweep <folder>   makes <folder>/play/*.in and <folder>/front_end/*.in
//
// The records are walked by hand (their nesting is not registered), their numbers through
// the registered members: a member of 1, 2 or 4 bytes gets its type's two limits, one of
// 8 bytes (a double) NaN, the infinities and 1e9 of either sign. The number lists beside
// the registered members (command parameters, lives, variables, map cells) get the int32
// limits in their first elements. A record is saved by its own writer, which may repair
// a value before play sees it, as the authoring tool would.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "data/database/database.h"
#include "data/palette/palette.h"
#include "data/save/progress.h"
#include "data/save/slot_list.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "data/worldmap/world_map.h"
#include "demo/demo_game.h"
#include "fuzz/play_input.h"
#include "fuzz/seed_game.h"
#include "platform/host_files.h"
#include "writers/byte_builder.h"
#include "writers/game_writer.h"

namespace {

namespace fs = std::filesystem;

// Elements of a member array or number list that are swept: the first few stand for the
// rest, which play reads alike.
constexpr int kSweptElements = 4;

// Called with a record or number list of the file, its place, and a function that writes
// the whole file as it now stands.
class cSweep {
 public:
  cSweep(fs::path folder, std::string file, std::function<std::vector<std::uint8_t>()> save,
         std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> wrap)
      : m_Folder(std::move(folder)), m_strFile(std::move(file)), m_Save(std::move(save)), m_Wrap(std::move(wrap)) {
    fs::create_directories(m_Folder);
  }

  void Record(cDataRecord& record, const std::string& place) {
    unsigned char* base = reinterpret_cast<unsigned char*>(&record);
    for (const DATAMEMBER& member : record.Members()) {
      if (member.bScratch) continue;
      for (int i = 0; i < member.nCount && i < kSweptElements; ++i) {
        unsigned char* at = base + member.nOffset + i * member.nSize;
        const std::string name = place + "@" + std::to_string(member.nOffset + i * member.nSize);
        switch (member.nSize) {
          case 1:
            Try<std::int8_t>(at, name, {INT8_MIN, INT8_MAX});
            break;
          case 2:
            Try<std::int16_t>(at, name, {INT16_MIN, INT16_MAX});
            break;
          case 4:
            Try<std::int32_t>(at, name, {INT32_MIN, INT32_MAX});
            break;
          default:
            Try<double>(at, name,
                        {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e9, -1e9});
            break;
        }
      }
    }
  }

  void List(std::vector<std::int32_t>& list, const std::string& place) {
    for (std::size_t i = 0; i < list.size() && i < kSweptElements; ++i)
      Try<std::int32_t>(reinterpret_cast<unsigned char*>(&list[i]), place + "[" + std::to_string(i) + "]",
                        {INT32_MIN, INT32_MAX});
  }

  int Written() const { return m_nWritten; }

 private:
  template <typename T>
  void Try(unsigned char* at, const std::string& name, std::initializer_list<T> values) {
    T kept;
    std::memcpy(&kept, at, sizeof kept);
    int n = 0;
    for (T value : values) {
      std::memcpy(at, &value, sizeof value);
      const std::vector<std::uint8_t> input = m_Wrap(m_Save());
      std::string file = m_strFile + "-" + name + "-" + std::to_string(n++) + ".in";
      for (char& c : file)
        if (c == '[' || c == ']' || c == '@') c = '_';
      WriteTestFile((m_Folder / file).string(), input);
      ++m_nWritten;
    }
    std::memcpy(at, &kept, sizeof kept);
  }

  fs::path m_Folder;
  std::string m_strFile;
  std::function<std::vector<std::uint8_t>()> m_Save;
  std::function<std::vector<std::uint8_t>(const std::vector<std::uint8_t>&)> m_Wrap;
  int m_nWritten = 0;
};

std::string At(const std::string& place, const char* list, std::size_t i) {
  return place + "." + list + "[" + std::to_string(i) + "]";
}

void SweepCommand(cSweep& sweep, cFlowCmd& cmd, const std::string& place);

void SweepConds(cSweep& sweep, std::vector<cCond>& conds, const std::string& place) {
  for (std::size_t i = 0; i < conds.size(); ++i) sweep.Record(conds[i], At(place, "cond", i));
}

void SweepFlow(cSweep& sweep, cFlow& flow, const std::string& place) {
  sweep.Record(flow, place);
  SweepConds(sweep, flow.m_vCond, place);
  for (std::size_t i = 0; i < flow.m_vKeyCond.size(); ++i) sweep.Record(flow.m_vKeyCond[i], At(place, "key", i));
  for (std::size_t i = 0; i < flow.m_vCmd.size(); ++i) SweepCommand(sweep, flow.m_vCmd[i], At(place, "cmd", i));
}

void SweepCommand(cSweep& sweep, cFlowCmd& cmd, const std::string& place) {
  sweep.Record(cmd, place);
  if (cmd.m_pMove) sweep.Record(*cmd.m_pMove, place + ".move");
  if (cmd.m_pShot) sweep.Record(*cmd.m_pShot, place + ".shot");
  if (cmd.m_pCond) {
    sweep.Record(*cmd.m_pCond, place + ".conds");
    SweepConds(sweep, cmd.m_pCond->m_vCond, place + ".conds");
  }
  sweep.List(cmd.m_vParam, place + ".param");
  for (std::size_t i = 0; i < cmd.m_vFlow.size(); ++i) SweepFlow(sweep, cmd.m_vFlow[i], At(place, "flow", i));
}

void SweepCharas(cSweep& sweep, std::vector<cPaletteChara>& list, const char* name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string place = At("", name, i);
    sweep.Record(list[i], place);
    SweepConds(sweep, list[i].m_vCond.Edit(), place);
    std::vector<cFlow>& flows = list[i].m_vFlow.Edit();
    for (std::size_t f = 0; f < flows.size(); ++f) SweepFlow(sweep, flows[f], At(place, "flow", f));
  }
}

void SweepItems(cSweep& sweep, std::vector<cPaletteItem>& list, const char* name) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string place = At("", name, i);
    sweep.Record(list[i], place);
    SweepConds(sweep, list[i].m_vCond.Edit(), place);
    std::vector<cFlowCmd>& cmds = list[i].m_vItemCmd.Edit();
    for (std::size_t c = 0; c < cmds.size(); ++c) SweepCommand(sweep, cmds[c], At(place, "cmd", c));
  }
}

void SweepBlocks(cSweep& sweep, std::vector<cPaletteBlock>& list, const char* name, std::size_t most) {
  for (std::size_t i = 0; i < list.size() && i < most; ++i) {
    sweep.Record(list[i], At("", name, i));
    SweepConds(sweep, list[i].m_vCond.Edit(), At("", name, i));
  }
}

void SweepStage(cSweep& sweep, cStageData& stage) {
  sweep.Record(stage, "stage");
  sweep.List(stage.m_vResultKind, "stage.result");
  SweepBlocks(sweep, stage.m_vBlockDef, "blockdef", stage.m_vBlockDef.size());
  SweepCharas(sweep, stage.m_vCharaDef, "charadef");
  SweepItems(sweep, stage.m_vItemDef, "itemdef");
  // Blocks are placed by the hundred, each read as every other.
  SweepBlocks(sweep, stage.m_vBlockPlace, "block", kSweptElements);
  SweepCharas(sweep, stage.m_vCharaPlace, "chara");
  SweepItems(sweep, stage.m_vItemPlace, "item");
  for (std::size_t i = 0; i < stage.m_vBack.size(); ++i) sweep.Record(stage.m_vBack[i], At("stage", "back", i));
  for (std::size_t i = 0; i < stage.m_vText.size(); ++i) sweep.Record(stage.m_vText[i], At("stage", "text", i));
}

void SweepSystem(cSweep& sweep, cSystemData& system) {
  sweep.Record(system, "system");
  for (std::size_t i = 0; i < system.m_StatusItems.size(); ++i)
    sweep.Record(system.m_StatusItems[i], At("system", "status", i));
  sweep.List(system.m_Lives, "system.lives");
  sweep.List(system.m_bInfiniteLives, "system.infinite");
  for (std::size_t i = 0; i < system.m_ModeRanking.size(); ++i)
    sweep.Record(system.m_ModeRanking[i], At("system", "ranking", i));
  sweep.List(system.m_SceneBgm, "system.bgm");
  for (auto* menu : {&system.m_TitleMenu, &system.m_MapMenu, &system.m_OptionMenu})
    for (std::size_t i = 0; i < menu->size(); ++i) sweep.Record((*menu)[i], At("system", "menu", i));
  for (std::size_t i = 0; i < system.m_IniItems.size(); ++i) sweep.Record(system.m_IniItems[i], At("system", "ini", i));
}

void SweepWorldMap(cSweep& sweep, cWorldMap& map) {
  sweep.Record(map, "map");
  sweep.List(map.m_vCell, "map.cell");
  for (std::size_t i = 0; i < map.m_vChip.size(); ++i) sweep.Record(map.m_vChip[i], At("map", "chip", i));
  for (std::size_t w = 0; w < map.m_vWorld.size(); ++w) {
    sweep.Record(map.m_vWorld[w], At("map", "world", w));
    for (std::size_t s = 0; s < map.m_vWorld[w].m_vStage.size(); ++s)
      sweep.Record(map.m_vWorld[w].m_vStage[s], At(At("map", "world", w), "stage", s));
  }
}

void SweepProgress(cSweep& sweep, cProgress& progress, const char* name) {
  sweep.Record(progress, name);
  sweep.List(progress.m_CarriedFlags, std::string(name) + ".carried");
  for (std::size_t i = 0; i < progress.m_CarryOver.size() && i < kSweptElements; ++i) {
    sweep.Record(progress.m_CarryOver[i], At(name, "carry", i));
    sweep.Record(progress.m_CarryOver[i].m_Chara, At(name, "carry", i) + ".chara");
  }
  for (std::size_t i = 0; i < progress.m_StageScores.size(); ++i)
    sweep.Record(progress.m_StageScores[i], At(name, "score", i));
  for (std::size_t i = 0; i < progress.m_ChallengeState.size() && i < kSweptElements; ++i)
    sweep.Record(progress.m_ChallengeState[i], At(name, "challenge", i));
  sweep.List(progress.m_ClearFlags, std::string(name) + ".clear");
  sweep.List(progress.m_Vars, std::string(name) + ".vars");
}

// The bytes the record's own writer leaves in a file.
std::vector<std::uint8_t> Saved(cDataRecord& record) {
  const char* path = "sweep.tmp";
  if (!record.SaveToFile(path)) {
    std::fprintf(stderr, "a swept record cannot be saved\n");
    std::exit(1);
  }
  return ReadTestFile(HostPath(path));
}

template <typename Rec>
Rec Loaded(const std::string& path) {
  Rec record;
  if (!record.LoadFromFile(path.c_str())) {
    std::fprintf(stderr, "%s does not load\n", path.c_str());
    std::exit(1);
  }
  return record;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s folder\n", argv[0]);
    return 2;
  }
  const fs::path out = fs::absolute(argv[1]);
  // The seed game gives the saves (the demo ships none); the demo game the rest.
  const fs::path game = out.string() + ".game";
  fs::create_directories(game);
  fs::current_path(game);
  WriteAndLoadSeedGame();
  char story[MAX_PATH];
  GetStoryFileName(story, 0);
  cProgress slot = Loaded<cProgress>(story);
  cProgress challenge = Loaded<cProgress>(kChallengeFilePath);
  const fs::path demo = out.string() + ".demo";
  fs::create_directories(demo);
  fs::current_path(demo);
  ForgetDirectoryListings();
  if (WriteDemoGame() != 1 || !g_SystemData.LoadFromFile("data\\System.dat") || !g_Database.Load() ||
      !LoadCommonPalette() || !g_WorldMap.LoadFromFile(kWorldMapPath)) {
    std::fprintf(stderr, "the demo game cannot be written and loaded\n");
    return 1;
  }
  const std::vector<std::uint8_t> systemBytes = Saved(g_SystemData);
  const std::vector<std::uint8_t> mapBytes = Saved(g_WorldMap);
  const std::vector<std::uint8_t> slotBytes = Saved(slot);
  const std::vector<std::uint8_t> challengeBytes = Saved(challenge);
  int written = 0;

  // Play: each stage under the demo's System.dat, and System.dat under the first stage.
  const std::vector<cGameStage> stages = DemoGameContent().Stages;
  for (const cGameStage& played : stages) {
    cStageData stage = Loaded<cStageData>(GameStagePath(played.strName));
    cSweep sweep(out / "play", played.strName, [&] { return Saved(stage); },
                 [](const std::vector<std::uint8_t>& bytes) {
                   return fuzz::JoinPlayInput(fuzz::kWalkScript, {{}, bytes});
                 });
    SweepStage(sweep, stage);
    written += sweep.Written();
  }
  {
    const std::vector<std::uint8_t> first = ReadTestFile(HostPath(GameStagePath(stages.front().strName).c_str()));
    cSweep sweep(out / "play", "system", [] { return Saved(g_SystemData); },
                 [&](const std::vector<std::uint8_t>& bytes) {
                   return fuzz::JoinPlayInput(fuzz::kWalkScript, {bytes, first});
                 });
    SweepSystem(sweep, g_SystemData);
    written += sweep.Written();
  }
  // The front end: System.dat, the world map and the two saves, one file at a time.
  const auto frontInput = [&](int part) {
    return [&, part](const std::vector<std::uint8_t>& bytes) {
      std::vector<std::vector<std::uint8_t>> parts = {systemBytes, mapBytes, slotBytes, challengeBytes};
      parts[part] = bytes;
      return fuzz::JoinPlayInput(fuzz::kNewGameScript, parts);
    };
  };
  {
    cSweep sweep(out / "front_end", "system", [] { return Saved(g_SystemData); }, frontInput(0));
    SweepSystem(sweep, g_SystemData);
    written += sweep.Written();
  }
  {
    cSweep sweep(out / "front_end", "map", [] { return Saved(g_WorldMap); }, frontInput(1));
    SweepWorldMap(sweep, g_WorldMap);
    written += sweep.Written();
  }
  {
    cSweep sweep(out / "front_end", "slot", [&] { return Saved(slot); }, frontInput(2));
    SweepProgress(sweep, slot, "slot");
    written += sweep.Written();
  }
  {
    cSweep sweep(out / "front_end", "challenge", [&] { return Saved(challenge); }, frontInput(3));
    SweepProgress(sweep, challenge, "challenge");
    written += sweep.Written();
  }
  fs::current_path(out);
  fs::remove_all(demo);
  fs::remove_all(game);
  std::printf("%d sweep inputs written to %s\n", written, out.c_str());
  return 0;
}
