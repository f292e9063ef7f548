// Movement command support: jump physics, placement on a block, impact (knock-back),
// direction resolution and the velocity helpers of the movement commands.
#include "objects/move_support.h"

#include <cmath>
#include <cstdint>

#include "app/checked_access.h"
#include "data/flow/flow_command.h"
#include "data/flow/movement_block.h"
#include "data/record/data_record.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "flow/flow_run.h"
#include "flow/key_sequence.h"
#include "media/input/input.h"
#include "objects/chara.h"
#include "objects/chara_base.h"
#include "objects/shot.h"
#include "objects/trunc.h"
#include "shell/game_mgr.h"
#include "stage/block_grid.h"
#include "stage/scene_game.h"
#include "stage/scroll.h"
#include "stage/stage_world.h"

// Indexed by key slot in ResolveMoveDirection. The lambda there bounds-checks the index. The
// current rule reads entry 9 directly, which is in range.
const std::int32_t g_KeyDirTable[10] = {0, 2, 3, 6, 7, 8, 9, 10, 11, 0};

namespace {

// Values within this distance of zero count as zero in the sign tests of OppositeSigns and of the
// turn chosen in VelocityToPoint.
constexpr double kEpsilon = 1e-8;
constexpr double kDegToRadAngled = 0.017453292519943278;

// Coordinates computed in 64 bits: block numbers and offsets come from game data.
double BlockDot(std::int32_t nBlock, std::int32_t nMargin, std::int32_t nOffset) {
  return static_cast<double>((static_cast<std::int64_t>(nBlock) + nMargin) * 32 + nOffset);
}

// The sub-steps per frame as a divisor that is never 0.
std::int32_t SubStepsDivisor() { return g_StageData.m_nSubSteps > 0 ? g_StageData.m_nSubSteps : 1; }

// True only when both values are clearly nonzero and have different signs. A value within kEpsilon
// of zero never opposes anything.
bool OppositeSigns(double a, double b) { return (a > kEpsilon && b < -kEpsilon) || (a < -kEpsilon && b > kEpsilon); }

// Jumps are computed with the strength of gravity, whatever its direction: a stage whose
// gravity pulls upward (a negative gravity) gives a jump the speed and the apex time that
// the same pull downward gives it. The speed is then always upward and finite, where the
// signed gravity would take the root of a negative number and every jump would be lost.
double JumpGravityStep() { return std::fabs(g_StageData.m_dGravityStep); }

// Null when there is no run or the run has no command. Otherwise this is the command's move block,
// which may itself be null.
const cEdMove* MoveBlockOf(const cFlowCmdRun* run) {
  if (run == nullptr || run->m_lpCmd == nullptr) return nullptr;
  return run->m_lpCmd->m_pMove.get();
}

}  // namespace

// The parameter is in hundredths. For example, 50 with m_dSubStepsSq of 16 gives 0.5 / 16 =
// 0.03125 per step.
double AccelParamToStep(std::int16_t nParam) { return nParam * 0.01 / g_StageData.m_dSubStepsSq; }

// Maps a key slot (0..9) to a movement direction. Slot 0 means the facing direction. An index
// outside 0..9 gives 0.
std::int32_t ResolveMoveDirection(std::int32_t nKeyIndex, std::int32_t nKeyFlag, std::int32_t nFacing) {
  const std::int32_t fallback = nFacing != 0 ? MOVEDIR_RIGHT : MOVEDIR_LEFT;
  const auto table = [](std::int32_t index) { return index >= 0 && index < 10 ? g_KeyDirTable[index] : 0; };
  if (g_GameMgr.m_nTitleSel == TITLEITEM_REPLAY) {
    // A replay plays under the rule of the version it was recorded with.
    if (g_nFileVersion <= 777) {
      if (nKeyIndex == 0) return fallback;
      if (nKeyIndex == 9) return 0;
      return table(nKeyIndex);
    }
    // From 778 to 779, slot 9 falls back to the facing direction, like slot 0.
    if (g_nFileVersion <= 779) {
      if (nKeyIndex == 0 || nKeyIndex == 9) return fallback;
      return table(nKeyIndex);
    }
  }
  if (nKeyIndex == 0) return fallback;
  // Under the current rule, slot 9 gives the facing direction when nKeyFlag is 0, and table entry
  // 9 otherwise.
  if (nKeyIndex == 9) return nKeyFlag == 0 ? fallback : g_KeyDirTable[9];
  return table(nKeyIndex);
}

double cCharaBase::JumpSpeed(double dHeight) const {
  // A negative height (damaged data) would take the root of a negative number: it is a
  // jump of height 0, whose apex is a step away.
  if (dHeight < 0) dHeight = 0;
  const double g = JumpGravityStep();
  // This is the negative root of v² + g·v − 2·g·h = 0, so the speed is upward, that is, negative.
  // Example: g = 1, h = 16 gives (−1 − √129) / 2 ≈ −6.18.
  double v = (-g - std::sqrt(g * (g + 8 * dHeight))) / 2;
  // Kind 0 takes a scaled speed. Example: with m_dGravity = 2 the factor is 0.99 − 0.05 = 0.94, so
  // −6.18 becomes about −5.81.
  if (m_nKind == 0) v = v * (0.99 - 0.025 * std::fabs(g_StageData.m_dGravity));
  return v;
}

// The height is given in half blocks of 16 dots. For example, 3 gives a height of 48.
double cCharaBase::JumpSpeedFromHbl(std::int8_t nHbl) const { return JumpSpeed(nHbl * 16); }

// Without gravity a jump has no speed (the limit of the speed above as the pull fades) and
// nothing slows it: its apex is taken as reached at once, on the sub-steps of the frame it
// starts in, instead of dividing 0 by 0. A quotient beyond the int32 gets the value
// TruncToInt gives it.
std::int32_t cCharaBase::JumpApexSteps(double dSpeed) const {
  const double g = JumpGravityStep();
  if (g == 0.0) return TruncToInt(g_StageData.m_dSubSteps);
  // The speed is negative, so subtracting it adds steps. Example: 10 sub-steps, speed −6.18 and g
  // = 1 give 16.18, which truncates to 16.
  return TruncToInt(g_StageData.m_dSubSteps - dSpeed / g);
}

std::int32_t cCharaBase::JumpApexTime(std::int8_t nHbl) const {
  const std::int32_t steps = JumpApexSteps(JumpSpeedFromHbl(nHbl));
  const std::int32_t n = SubStepsDivisor();
  // Turns the steps into frames by dividing by the sub-steps, then divides by 6 and adds 1 so the
  // result is never below 1. Example: 16 steps with 10 sub-steps gives 1 / 6 + 1 = 1.
  return (steps / n) / 6 + 1;
}

void cCharaBase::PlaceAtBlock(std::int32_t bx, std::int32_t by) {
  PlaceAtBlockX(bx);
  PlaceAtBlockY(by);
}

void cCharaBase::PlaceAtBlockX(std::int32_t bx) {
  // A block is 32 dots, counted from the scroll margin plus the box offset. The X coordinate alone
  // takes an extra half dot.
  m_dX = BlockDot(bx, ObjScrollX().m_nMargin, m_nBaseBoxOffX) + 0.5;
  const std::int32_t giant = m_Def.m_nSize;
  if (giant != 1) {
    // A larger size shifts the character left by half its base width for each size step above 1.
    // Example: size 2 with a base width of 32 moves it 16 dots left.
    m_dX -= static_cast<double>((giant - 1) * (m_nBaseBoxW >> 1));
    ClampX(2);
  }
  ConstrainX();
}

void cCharaBase::PlaceAtBlockY(std::int32_t by) {
  m_dY = BlockDot(by, ObjScrollY().m_nMargin, m_nBaseBoxOffY);
  ReanchorYAfterScale(m_Def.m_nSize, 1);
  ConstrainY();
}

void cCharaBase::ApplyImpact(std::int8_t nPower, double dx, double dy) {
  if (nPower == 0) return;
  const std::int32_t resist = m_Def.m_nImpactResist;
  std::int32_t e = 0;
  // Resistance shrinks the power toward zero in either direction, and the result is held within
  // ±20. Examples: 15 with resistance 5 gives 10; −3 with resistance 5 would give 2, which is held
  // at 0.
  if (nPower > 0) {
    e = nPower - resist;
    if (e < 0) e = 0;
    if (e > 20) e = 20;
  } else {
    e = nPower + resist;
    if (e < -20) e = -20;
    if (e > 0) e = 0;
  }
  CalcImpactVelocity(&m_dImpactVx, &m_dImpactVy, static_cast<std::int8_t>(e), dx, dy);
  // Command speeds that push against the new impulse are dropped, so the knock-back is not
  // cancelled out by the command. Speeds in the same direction are kept.
  if (m_dCmdVx != 0 && OppositeSigns(m_dCmdVx, m_dImpactVx)) m_dCmdVx = 0;
  if (m_dCmdVy != 0 && OppositeSigns(m_dCmdVy, m_dImpactVy)) m_dCmdVy = 0;
  // A fall or rise against the impulse is stopped, while one in the same direction is kept.
  if (OppositeSigns(m_dVy, m_dImpactVy)) m_dVy = 0;
  // Marks the impulse as airborne.
  m_bImpactAir = 1;
}

void cCharaBase::ApplyImpactFromChara(const cCharaBase* pAttacker) {
  if (pAttacker == nullptr) return;
  double dy = pAttacker->m_dVy;
  // A walking attacker that is not falling fast pushes only sideways.
  if (pAttacker->m_Def.m_nFlying == 0 && pAttacker->m_dVy < g_StageData.m_nSubSteps8 * g_StageData.m_dGravityStep) {
    dy = 0;
  }
  ApplyImpact(pAttacker->m_Def.m_nBodyImpact, pAttacker->m_dVx, dy);
}

void cCharaBase::ApplyImpactFromShot(const cShot* pShot) {
  if (pShot == nullptr) return;
  if (pShot->m_bFlying != 0) {
    ApplyImpact(pShot->m_nImpactPower, pShot->m_dVx, pShot->m_dVy);
  } else {
    // A shot that does not fly pushes only horizontally, along its facing sign, with a unit push.
    ApplyImpact(pShot->m_nImpactPower, pShot->GetFacingSign(), 0);
  }
}

void cCharaBase::ApplyImpactSpeedY() {
  if (m_dImpactVy != 0) {
    // Without gravity the impulse is simply added to the vertical speed on each call.
    if (m_bNoGravity != 0) {
      m_dVy += m_dImpactVy;
    } else if (m_dImpactVy > 0 &&
               ((m_pFootCell != nullptr && m_pFootCell->GetHit(static_cast<std::int8_t>(m_nLayer)) != 0) ||
                m_bRiding != 0)) {
      m_dImpactVy = 0;
    } else {
      // The impulse applied on the previous call (m_dImpactCarry) is taken out before the current
      // one is added. This keeps it from piling up across frames. Example: m_dVy 3, previous 2,
      // current 1.5 gives 2.5.
      m_dVy = m_dVy - m_dImpactCarry + m_dImpactVy;
    }
  }
  // This must run after the branches, so a cancelled impulse leaves a carry of 0 for the next
  // call.
  m_dImpactCarry = m_dImpactVy;
}

namespace {

void DecayTowardZero(double& v) {
  // Moves one step toward zero without crossing it. Example: with 4 sub-steps, 0.6 becomes 0.35,
  // then 0.1, then 0.
  const double step = 1.0 / g_StageData.m_dSubSteps;
  if (v > 0) {
    v -= step;
    if (v < 0) v = 0;
  } else if (v < 0) {
    v += step;
    if (v > 0) v = 0;
  }
}

}  // namespace

void cCharaBase::DecayImpactX() { DecayTowardZero(m_dImpactVx); }
void cCharaBase::DecayImpactY() { DecayTowardZero(m_dImpactVy); }

std::int32_t cCharaBase::ResolveDirection(std::int32_t nCode, bool bByKey, std::int32_t nKeyFlag,
                                          bool bKeepDiagonal) const {
  // The relative codes resolve by facing. On the Y axis, "forward" for a right-facing character is
  // down.
  const bool right = m_nFacing != 0;
  switch (nCode) {
    case MOVEDIR_FORWARD: return right ? MOVEDIR_RIGHT : MOVEDIR_LEFT;
    case MOVEDIR_BACKWARD: return right ? MOVEDIR_LEFT : MOVEDIR_RIGHT;
    case MOVEDIR_FORWARD_Y: return right ? MOVEDIR_DOWN : MOVEDIR_UP;
    case MOVEDIR_BACKWARD_Y: return right ? MOVEDIR_UP : MOVEDIR_DOWN;
    case MOVEDIR_KEY: {
      std::int32_t index = 0;
      // With bByKey set, the first held key of the first input is read. Otherwise the key slot
      // recorded by the scene's flow run is used. With neither available, the slot is 0, which
      // means the facing direction.
      if (bByKey) {
        if (!g_Input.empty()) index = GetFirstHeldKeySlot(CheckedAt(g_Input, 0));
      } else if (cSceneGame* scene = GameScene(); scene != nullptr && scene->m_pFlowRun != nullptr) {
        index = scene->m_pFlowRun->m_nStartKeySlot;
      }
      std::int32_t d = ResolveMoveDirection(index, nKeyFlag, m_nFacing);
      // Unless diagonals are kept, a diagonal collapses to its horizontal part.
      if (!bKeepDiagonal) {
        if (d == MOVEDIR_UP_LEFT || d == MOVEDIR_DOWN_LEFT) d = MOVEDIR_LEFT;
        if (d == MOVEDIR_UP_RIGHT || d == MOVEDIR_DOWN_RIGHT) d = MOVEDIR_RIGHT;
      }
      return d;
    }
    // Absolute codes pass through unchanged.
    default: return nCode;
  }
}

void cCharaBase::DirectionToVelocity(double* pVx, double* pVy, std::int32_t* pTurn, double s,
                                     std::int32_t nCode) const {
  *pVx = 0;
  *pVy = 0;
  const bool flying = m_bNoGravity != 0;
  // Diagonals are kept only when the character is free of gravity. A walking character gets the
  // horizontal part alone.
  const std::int32_t d = ResolveDirection(nCode, false, 1, flying);
  // A code outside the eight compass directions gives no movement and leaves *pTurn unchanged.
  if (d < MOVEDIR_LEFT || d > MOVEDIR_DOWN_RIGHT) return;
  const double k = g_dDiagonal;
  double vx = 0;
  double vy = 0;
  std::int32_t turn = TURN_NONE;
  switch (d) {
    case MOVEDIR_LEFT: vx = -s; turn = TURN_LEFT; break;
    case MOVEDIR_RIGHT: vx = s; turn = TURN_RIGHT; break;
    case MOVEDIR_UP: vy = -s; break;
    case MOVEDIR_DOWN: vy = s; break;
    // Each axis of a diagonal is scaled by g_dDiagonal times the speed.
    case MOVEDIR_UP_LEFT: vx = -k * s; vy = -k * s; turn = TURN_LEFT; break;
    case MOVEDIR_DOWN_LEFT: vx = -k * s; vy = k * s; turn = TURN_LEFT; break;
    case MOVEDIR_UP_RIGHT: vx = k * s; vy = -k * s; turn = TURN_RIGHT; break;
    case MOVEDIR_DOWN_RIGHT: vx = k * s; vy = k * s; turn = TURN_RIGHT; break;
    default: break;
  }
  *pVx = vx;
  // Only a character without gravity gets a vertical speed. For others the vertical speed stays 0,
  // so gravity keeps control of it.
  if (flying) *pVy = vy;
  // *pTurn is written only when the facing is not fixed. Up and down write TURN_NONE.
  if (m_Def.m_bFixedFacing == 0) *pTurn = turn;
}

void cCharaBase::DirectionToAngledVelocity(double* pVx, double* pVy, std::int32_t* pTurn, double s,
                                           std::int32_t nCode, std::int16_t nAngle) const {
  *pVx = 0;
  *pVy = 0;
  const bool flying = m_bNoGravity != 0;
  const std::int32_t d = ResolveDirection(nCode, false, 1, flying);
  std::int32_t base = 0;
  std::int32_t turn = TURN_NONE;
  bool turns = true;
  switch (d) {
    // Base angles are measured from leftward, since vx is −cos(a). 90 degrees points up because vy
    // is −sin(a).
    case MOVEDIR_LEFT: base = 0; turn = TURN_LEFT; break;
    case MOVEDIR_RIGHT: base = 180; turn = TURN_RIGHT; break;
    case MOVEDIR_UP: base = 90; break;
    case MOVEDIR_DOWN: base = 270; break;
    case MOVEDIR_UP_LEFT: base = 45; turn = TURN_LEFT; break;
    case MOVEDIR_DOWN_LEFT: base = 315; turn = TURN_LEFT; break;
    case MOVEDIR_UP_RIGHT: base = 135; turn = TURN_RIGHT; break;
    case MOVEDIR_DOWN_RIGHT: base = 225; turn = TURN_RIGHT; break;
    // An unresolved direction still moves, using nAngle alone from the leftward base, but it does
    // not turn the character.
    default: turns = false; break;
  }
  // Example: right (180) plus an angle of 30 gives 210 degrees. Then vx = −cos(210)·s ≈ 0.87·s and
  // vy = −sin(210)·s = 0.5·s, which is downward.
  const double a = (nAngle + base) * kDegToRadAngled;
  *pVx = -std::cos(a) * s;
  if (flying) *pVy = -std::sin(a) * s;
  if (turns && m_Def.m_bFixedFacing == 0) *pTurn = turn;
}

void cCharaBase::VelocityToPoint(double* pVx, double* pVy, std::int32_t* pTurn, double s, std::int32_t x,
                                 std::int32_t y, const cEdMove* pMove, std::int32_t* pFrames) const {
  *pVx = 0;
  *pVy = 0;
  if (pMove == nullptr) return;
  const cScroll& ax = ObjScrollX();
  const cScroll& ay = ObjScrollY();
  // The character's centre in stage dots: its screen box plus half a cell, plus the scroll
  // position.
  const double cx = m_rcScreen.left + (m_nCellW >> 1) + ax.m_dPos;
  const double cy = m_rcScreen.top + (m_nCellH >> 1) + ay.m_dPos;
  double dx = 0;
  double dy = 0;
  switch (pMove->m_nCoordKind) {
    // The target is relative to the character's starting position.
    case MOVECOORD_FROM_PLACEMENT:
      dx = (x + m_dStartX) - cx;
      dy = (y + m_dStartY) - cy;
      break;
    case MOVECOORD_RELATIVE:
      dx = x;
      dy = y;
      break;
    // The target is in stage dots from the scroll margin, aimed at the centre of a 32-dot cell.
    case MOVECOORD_ABSOLUTE:
      dx = static_cast<double>(static_cast<std::int64_t>(ax.m_nMargin) * 32 + x + 16) - cx;
      dy = static_cast<double>(static_cast<std::int64_t>(ay.m_nMargin) * 32 + y + 16) - cy;
      break;
    // The target is in screen dots, so it is compared with the centre taken without the scroll
    // position.
    case MOVECOORD_SCREEN:
      dx = static_cast<double>(static_cast<std::int64_t>(x) + 16) - (cx - ax.m_dPos);
      dy = static_cast<double>(static_cast<std::int64_t>(y) + 16) - (cy - ay.m_dPos);
      break;
    default:
      break;  // not in valid data: no displacement
  }
  if (pMove->m_bUseX == 0) dx = 0;
  if (pMove->m_bUseY == 0) dy = 0;
  // The distance counts every unlocked and used axis. A locked axis still adds to the distance but
  // gets no speed, so the other axis moves slower than s.
  const double dist = std::sqrt(dx * dx + dy * dy);
  // At zero distance both speeds stay 0. Example: dx 30, dy 40, s 2 gives a distance of 50, vx 1.2
  // and vy 1.6.
  if (dist != 0) {
    *pVx = pMove->m_bLockX != 0 ? 0 : dx / dist * s;
    *pVy = pMove->m_bLockY != 0 ? 0 : dy / dist * s;
  }
  // The turn follows the sign of the final vx. A zero or tiny vx gives TURN_NONE.
  if (m_Def.m_bFixedFacing == 0) {
    *pTurn = *pVx < -kEpsilon ? TURN_LEFT : *pVx > kEpsilon ? TURN_RIGHT : TURN_NONE;
  }
  if (pMove->m_bTimeToTarget != 0 && s != 0 && pFrames != nullptr) {
    *pFrames = TruncToInt(std::fabs(dist) / std::fabs(s));
    // When less than one frame remains and the move stops at its target, the speed of each moving
    // axis is cleared.
    if (pMove->m_bStopAtTarget != 0 && *pFrames <= 0) {
      if (pMove->m_bUseX != 0 && pMove->m_bLockX == 0) {
        *pVx = 0;
        if (m_Def.m_bFixedFacing == 0) *pTurn = TURN_NONE;
      }
      if (pMove->m_bUseY != 0 && pMove->m_bLockY == 0) *pVy = 0;
    }
  }
}

void cCharaBase::CalcCommandAngle(cFlowCmdRun* run) const {
  const cEdMove* move = MoveBlockOf(run);
  if (move == nullptr) return;
  // Each copy adds one angle step. Example: copy 2, step 30, angle 10 gives 70.
  std::int32_t angle = m_nCopyIndex * move->m_nAngleStep + move->m_nAngle;
  // Direction 1 mirrors the angle, so 70 becomes 290. An angle above 360 turns negative here.
  if (move->m_bMirrorAngle != 0 && m_Def.m_nDirection == 1) angle = 360 - angle;
  if (angle >= 360) angle %= 360;  // repeated subtraction of 360; negative angles stay
  run->m_nAngle = angle;
}

void cCharaBase::CalcCommandOffset(cFlowCmdRun* run) const {
  const cEdMove* move = MoveBlockOf(run);
  if (move == nullptr) return;
  // The target is in blocks of 32 dots plus a dot offset.
  std::int32_t ox = move->m_nTargetXbl * 32 + move->m_nTargetXdot;
  std::int32_t oy = move->m_nTargetYbl * 32 + move->m_nTargetYdot;
  // Direction 1 mirrors each axis only when its own flag is set.
  if (m_Def.m_nDirection == 1) {
    if (move->m_bMirrorX != 0) ox = -ox;
    if (move->m_bMirrorY != 0) oy = -oy;
  }
  run->m_nTargetX = ox;
  run->m_nTargetY = oy;
}

void cCharaBase::GroundTurnStep(cFlowCmdRun* run, const cEdMove* pMove) {
  (void)pMove;
  if (run == nullptr) return;
  const double s = run->m_dSpeed;
  const bool setsTurn = m_Def.m_bFixedFacing == 0;
  run->m_dVY = 0;
  if (setsTurn) run->m_nTurn = TURN_NONE;
  // The ground move always walks along the facing at the run's speed, with no vertical speed.
  run->m_dVX = GetFacingSign() * s;
  // On side contact with a character, the walk reverses along with the turn. The flag is cleared
  // below, so this fires once per contact.
  if (m_bCharaSideContact != 0) {
    if (setsTurn) run->m_nTurn = m_nFacing == 0 ? TURN_RIGHT : TURN_LEFT;
    run->m_dVX = -run->m_dVX;
    const cChara* ridden = nullptr;
    // Looks up the character whose object id is m_nRideOnId. If none matches, only the reversal
    // applies.
    for (const cChara& chara : g_listChara) {
      if (chara.m_nObjId == m_nRideOnId) {
        ridden = &chara;
        break;
      }
    }
    if (ridden != nullptr) {
      const double dx = ridden->m_dX - m_rcContact.left;
      // The gap to that character is added to the reversed speed. It is added twice when it points
      // against the facing.
      if ((m_nFacing != 0 && dx < 0) || (m_nFacing == 0 && dx > 0)) {
        run->m_dVX = run->m_dVX + 2 * dx;
      } else {
        run->m_dVX = run->m_dVX + dx;
      }
    }
    m_bCharaSideContact = 0;
    return;
  }
  // The ledge test never reads below the grid.
  std::int32_t row = TruncToInt(m_dBottom + 1.1) >> 5;
  const std::int32_t lastRow = ObjScrollY().m_nCells - 1;
  if (row > lastRow) row = lastRow;
  // The row is the 32-dot row just under the feet. Example: bottom 95.5 gives trunc(96.6) = 96,
  // and 96 >> 5 gives row 3. Then a is set when the left cell of that row is solid, and b when the
  // right cell is.
  const bool a = BlockHitAt(m_nCellL, row, m_nLayer) != 0;
  const bool b = BlockHitAt(m_nCellR, row, m_nLayer) != 0;
  // Under the rule where this flag is 0, a negative speed walks backward, so the turn is mirrored.
  const bool bySign = g_SystemData.m_bRuleGroundTurn805 == 0 && s < 0;
  // With a fixed facing, no turn is set, though the speed above still applies.
  if (!setsTurn) return;
  // Ground under one foot only turns the character toward that foot. Solid ground or no ground
  // under both feet leaves the turn unchanged.
  if (a && !b) run->m_nTurn = bySign ? TURN_RIGHT : TURN_LEFT;
  if (!a && b) run->m_nTurn = bySign ? TURN_LEFT : TURN_RIGHT;
}

std::int32_t cCharaBase::MoveTowardByAxes(cFlowCmdRun* run, const cEdMove* pMove, cGameObj* pTarget, double x,
                                          double y) {
  if (run == nullptr || pMove == nullptr) return 0;
  const std::int32_t stop = pMove->m_bStopAtTarget;
  // The first axis that is not locked decides which variant runs. Both free moves on both axes,
  // and a free X alone uses MoveTowardPointX.
  if (pMove->m_bLockX == 0 && pMove->m_bLockY == 0) return MoveTowardPoint(run, pTarget, x, y, m_bScrollSync, stop);
  if (pMove->m_bLockY == 0) return MoveTowardPointY(run, pTarget, y, m_bScrollSync, stop);
  if (pMove->m_bLockX == 0) return MoveTowardPointX(run, pTarget, x, m_bScrollSync, stop);
  // With both axes locked, the character stops and 0 is returned.
  run->m_dVX = 0;
  run->m_dVY = 0;
  if (m_Def.m_bFixedFacing == 0) run->m_nTurn = TURN_NONE;
  return 0;
}

void cCharaBase::AvoidScreenEdgeStep(cFlowCmdRun* run, const cEdMove* pMove) const {
  if (run == nullptr || pMove == nullptr) return;
  // The relative codes resolve by facing as in ResolveDirection. Key directions are not resolved
  // here, so they match no want flag and give no speed.
  std::int32_t d = pMove->m_nDir;
  const bool right = m_nFacing != 0;
  switch (d) {
    case MOVEDIR_FORWARD: d = right ? MOVEDIR_RIGHT : MOVEDIR_LEFT; break;
    case MOVEDIR_BACKWARD: d = right ? MOVEDIR_LEFT : MOVEDIR_RIGHT; break;
    case MOVEDIR_FORWARD_Y: d = right ? MOVEDIR_DOWN : MOVEDIR_UP; break;
    case MOVEDIR_BACKWARD_Y: d = right ? MOVEDIR_UP : MOVEDIR_DOWN; break;
    default: break;
  }
  const bool wantL = d == MOVEDIR_LEFT || d == MOVEDIR_UP_LEFT || d == MOVEDIR_DOWN_LEFT;
  const bool wantR = d == MOVEDIR_RIGHT || d == MOVEDIR_UP_RIGHT || d == MOVEDIR_DOWN_RIGHT;
  const bool wantU = d == MOVEDIR_UP || d == MOVEDIR_UP_LEFT || d == MOVEDIR_UP_RIGHT;
  const bool wantD = d == MOVEDIR_DOWN || d == MOVEDIR_DOWN_LEFT || d == MOVEDIR_DOWN_RIGHT;
  run->m_dVX = 0;
  run->m_dVY = 0;
  const cScroll& ax = ObjScrollX();
  const cScroll& ay = ObjScrollY();
  const double sx = ax.m_dSpeed;
  const double sy = ay.m_dSpeed;
  const double sigma = run->m_dSpeed;
  const cIntRect& rc = m_rcScreen;
  // While the view is not scrolling, or is at its limit, an object is brought in at run speed. A
  // left-bound object whose left edge is past 608 moves left, and a right-bound one whose right
  // edge is below 32 moves right. The vertical thresholds are 448 and 32.
  if (sx == 0 || ax.m_bAtLimit != 0) {
    if (wantL && rc.left > 608) {
      run->m_dVX = -sigma;
    } else if (wantR && rc.right < 32) {
      run->m_dVX = sigma;
    }
    if (wantU && rc.top > 448) {
      run->m_dVY = -sigma;
    } else if (wantD && rc.bottom < 32) {
      run->m_dVY = sigma;
    }
    return;
  }
  const double X = ax.m_dPos;
  const double Y = ay.m_dPos;
  const double W = ax.m_nFarLimit;
  const double H = ay.m_nFarLimit;
  // While scrolling, the threshold widens by |sx + 1| and the scroll speed is added, so the object
  // keeps pace with the view. This happens only while the view has room to move that way. Example:
  // with sx 4, the left-bound threshold is 603.
  if (wantL && rc.left > 608 - std::fabs(sx + 1) && X > 0 && sx + X <= W - 640) {
    run->m_dVX = sx - sigma;
  } else if (wantR && rc.right < std::fabs(sx + 1) + 32 && sx + X > 0 && X < W - 640) {
    run->m_dVX = sx + sigma;
  }
  if (wantU && rc.top > 448 - std::fabs(sy + 1) && Y > 0 && sy + Y <= H - 480) {
    run->m_dVY = sy - sigma;
  } else if (wantD && rc.bottom < std::fabs(sy + 1) + 32 && sy + Y > 0 && Y < H - 480) {
    run->m_dVY = sy + sigma;
  }
}
