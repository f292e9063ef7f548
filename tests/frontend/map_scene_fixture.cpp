/*
 * Builds a small story game on disk, sets the globals the world-map scenes read, and then drives
 * those scenes one frame at a time with scripted input on device 0. SetUp writes the game into the
 * folder made by the base class and loads it through the database. Only after that does it assign
 * the map, system data, progress, fade and cursor state, so the scenes see these values whatever
 * the load left behind. Frame, Press and RunUntilState each call scene.Run once per frame, and
 * BoxesSaying filters the boxes recorded while they ran.
 */
#include "tests/frontend/map_scene_fixture.h"

#include "data/database/database.h"
#include "data/stage/stage_data.h"
#include "media/draw/dd_fade.h"
#include "platform/host_files.h"
#include "platform/message_queue.h"
#include "shell/game_mgr.h"
#include "stage/menu_cursor.h"
#include "tests/support/game_writer.h"

namespace {

constexpr int kPassableChip = 5;

cWorldStage StageEntry(const char* file, int number, int manual) {
  cWorldStage stage;
  stage.m_nStageNo = number;
  stage.m_bManualEntry = manual;
  stage.m_strStageName = file;
  stage.m_strStageFile = std::string(file) + ".stg4_811";
  return stage;
}

cWorld& AddWorld(cWorldMap& map, int x, int y, const cWorldStage& stage) {
  cWorld& world = map.m_vWorld.emplace_back();
  world.m_nWorldX = x;
  world.m_nWorldY = y;
  world.m_vStage = {stage};
  return world;
}

}  // namespace

void cMapSceneTest::SetUp() {
  cTempDirTest::SetUp();

  cGameContent game;
  game.Stages.resize(2);
  game.Stages[1].strName = "stage2";
  cWorldMap& map = game.WorldMap;
  map.m_vWorld.clear();
  // Every cell first gets the same chip; the next line then blocks only (kBlockedX, kBlockedY),
  // whose index is x plus the row start y << m_nPitchShift.
  for (std::int32_t& cell : map.m_vCell) cell = kPassableChip;
  map.m_vCell[kBlockedX + (kBlockedY << map.m_nPitchShift)] = 0;
  map.m_nStartX = kStartX;
  map.m_nStartY = kStartY;
  AddWorld(map, kAutoStageX, kStartY, StageEntry("stage1", 1, 0));
  AddWorld(map, kManualStageX, kStartY, StageEntry("stage2", 2, 1));
  cWorldStage wall;
  wall.m_nKind = WORLDSTAGE_WALL;
  AddWorld(map, kStartX, kWallY, wall);
  ASSERT_EQ(WriteGame(game), 1);
  ASSERT_EQ(g_Database.Load(), 1);
  for (const char* folder : {"user_data", "user_data\\story"}) MakeDirectory(folder);

  g_WorldMap = map;
  g_SystemData = game.System;
  g_SystemData.m_Lives = {3, 4, 5, 6};
  g_SystemData.m_bInfiniteLives = {0, 0, 0, 0};
  g_SlotList.assign(kStorySlotCount, cSlotInfo());
  g_Progress = cProgress();
  g_Progress.m_nMapX = kStartX;
  g_Progress.m_nMapY = kStartY;
  // Lives in progress are 2, which differs from every per-mode count set above, so a test can tell
  // the two apart.
  g_Progress.m_nLives = 2;
  g_GameMgr.m_nFadeSpeed = 90;
  g_GameMgr.m_nPrevScene = SCENE_TITLE;
  g_GameMgr.m_nPlayMode = 0;
  g_GameMgr.m_bRanking = 0;
  DDResetFades();
  g_MenuCursor.Reset();
  g_Input.assign(1, cInput());
}

void cMapSceneTest::Frame(cScene& scene, WORD dir, WORD button) {
  g_Input[0].m_wDir = dir;
  g_Input[0].m_wButton = button;
  scene.Run();
}

void cMapSceneTest::Press(cScene& scene, WORD dir, WORD button) {
  Frame(scene, dir, button);
  Frame(scene);
}

bool cMapSceneTest::RunUntilState(cScene& scene, int state, int limit) {
  // The state is checked before each frame, so a scene already in `state`, or a limit of 0, runs
  // no frame at all.
  for (int i = 0; i < limit && scene.m_nState != state; ++i) Frame(scene);
  return scene.m_nState == state;
}

std::vector<std::string> cMapSceneTest::BoxesSaying(const char* part) const {
  std::vector<std::string> out;
  for (const MessageBoxRecord& box : boxes.shown)
    if (box.text.find(part) != std::string::npos) out.push_back(box.text);
  return out;
}
