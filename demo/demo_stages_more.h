#pragma once
// The demo game's opening stage: a short walk over a meadow to a goal flag. Taking the
// flag clears the stage, so the story goes on to its ranking and back to the world map,
// where the next stage opens.
#include "writers/stage_writer.h"

// The plan of data\stg4\meadow.stg4_811.
cStagePlan DemoMeadowStage();

// The goal flag, the map letter 'G': an item that clears the stage when the hero takes
// it, sending the story back to the world map.
constexpr char kDemoGoalLetter = 'G';
cPaletteItem DemoGoalFlag();

// Bedrock, the map letter 'D': a solid block drawn almost black. The meadow's lowest row
// is bedrock, so the one-line hints the player writes over the bottom of the screen (the
// ranking key after a clear) stand on a dark ground rather than on the bricks.
constexpr char kDemoBedrockLetter = 'D';
// The block graphic of bedrock: cell 7 of the block sheet (demo_art draws it dark).
constexpr std::int16_t kDemoBedrockGraphic = 7;
cPaletteBlock DemoBedrock();
