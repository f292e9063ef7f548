// What the scenes of the front end keep from one entry to the next, for the guard of the
// programs that link them (tests/support/state_guard.h).
#include "frontend/world_map_scene.h"
#include "tests/support/state_guard.h"

namespace {

std::function<void()> SaveFrontend() {
  return [nSpriteCount = WorldMapSpriteCount()] { SetWorldMapSpriteCount(nSpriteCount); };
}

[[maybe_unused]] const bool kFrontendPart = AddStatePart(eStateLayer::kFrontend, SaveFrontend);

}  // namespace
