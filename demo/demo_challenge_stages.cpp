#include "demo/demo_challenge_stages.h"

#include "demo/demo_stages_more.h"

namespace {

// The meadow's hero: a walk of three dots a frame and a jump of three blocks.
constexpr std::int16_t kChallengeWalkSpeed = 30;
constexpr std::int8_t kChallengeJumpHeight = 6;
constexpr std::int32_t kChallengeCollisionLevel = 11;

cStagePlan ChallengeRoom(const char* name, std::vector<std::string> map) {
  cStagePlan plan;
  plan.strName = name;
  plan.vMap = std::move(map);
  plan.nCollisionLevel = kChallengeCollisionLevel;
  plan.bStartBanner = true;
  plan.bClearBanner = true;
  plan.bGameOverBanner = true;
  GiveWalkAndJump(plan.Hero, kChallengeWalkSpeed, kChallengeJumpHeight);
  plan.BlockKinds[kDemoBedrockLetter] = DemoBedrock();
  plan.ItemKinds = {{kDemoGoalLetter, DemoGoalFlag()}};
  return plan;
}

}  // namespace

// A screen and a little more each (28 x 15 cells: the flag comes into view as the view
// scrolls, which is when items appear), so a challenge is over in a few seconds: a flat run,
// a staircase and a row of ditches. The goal flag's clear command ends the world's stage,
// which in a challenge returns to the list.
std::vector<cStagePlan> DemoChallengeStages() {
  return {
      ChallengeRoom("c01-1", {
                                 "############################",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..P......................G#",
                                 "############################",
                                 "DDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                             }),
      ChallengeRoom("c02-1", {
                                 "############################",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#.............###..........#",
                                 "#...........#####..........#",
                                 "#.........#######..........#",
                                 "#..P....#########.........G#",
                                 "############################",
                                 "DDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                             }),
      ChallengeRoom("c03-1", {
                                 "############################",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..........................#",
                                 "#..P......................G#",
                                 "######..###..###..###..#####",
                                 "DDDDDDDDDDDDDDDDDDDDDDDDDDDD",
                             }),
  };
}
