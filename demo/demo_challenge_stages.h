#pragma once
// The demo game's challenge stages: three short rooms, each won by taking its goal flag,
// listed by the title's CHALLENGE item as stages 1 to 3 (data\stg4\c01-1.stg4_811 and on).
#include <vector>

#include "writers/stage_writer.h"

constexpr int kDemoChallengeStageCount = 3;

// The plans, challenge stage 1 first.
std::vector<cStagePlan> DemoChallengeStages();
