/*
 * Carries out a flow's status command, whose parameters arrive as one vector of at least 18
 * integers. StatusCommandOperand first works out the operand from a constant, a random range, a
 * variable or a status value. ExecStatusCommand then sends it by p[0] and p[3] to a flow variable,
 * to the system values (ApplySystem) or to a character (ApplyChara). Each write goes through
 * ApplyVarOp or its 8- and 16-bit forms with the operation p[5] and the target's range. Every path
 * returns 0.
 */
#include "flow/status_command.h"

#include <cstddef>
#include <optional>

#include "app/checked_access.h"
#include "app/random.h"
#include "data/flow/flow_command.h"
#include "data/save/progress.h"
#include "data/stage/stage_data.h"
#include "flow/percent_of_rounded.h"
#include "flow/status_values.h"
#include "flow/var_op.h"
#include "objects/chara_base.h"
#include "objects/move_support.h"
#include "stage/scene_game.h"

namespace {

// The highest parameter read is p[17], so a shorter vector is refused before any P call can index
// past its end.
constexpr std::size_t kStatusParamCount = 18;
// Subject number for the system values; 0 is the receiver and 1 to 4 are the target slots.
constexpr int kSubjectSystem = 5;
// Range that every flow variable written by this command is held to.
constexpr std::int32_t kVarMin = -999999;
constexpr std::int32_t kVarMax = 999999;
// The rows of the limited-sight surfaces, as the stage's set-up builds them.
constexpr int kSpotlightDarkRow = 65;
constexpr int kSpotlightHoleRow = 66;

// Unchecked read; ExecStatusCommand has already made sure the vector holds kStatusParamCount
// entries.
std::int32_t P(const std::vector<std::int32_t>& p, int i) { return p[static_cast<std::size_t>(i)]; }

// Subject 1 to 4 picks m_vTarget[0] to [3]; a slot past the vector's end gives null, which ends
// the command like an empty slot.
cCharaBase* SlotObject(cCharaBase& receiver, int subject) {
  const auto slot = static_cast<std::size_t>(subject - 1);
  return slot < receiver.m_vTarget.size() ? receiver.m_vTarget[slot] : nullptr;
}

bool IsSlotSubject(int subject) { return subject >= 1 && subject <= 4; }

// The operand; none when an empty target slot or a computer character's sight ends the
// command.
std::optional<std::int32_t> StatusCommandOperand(cCharaBase& receiver, const std::vector<std::int32_t>& p, const cSceneGame& scene) {
  // p[6] chooses the source: 1 is a random number between p[8] and p[9], 2 is a status value, 3 is
  // the variable p[10]/p[11], and anything else is the constant p[7].
  switch (P(p, 6)) {
    case 1:
      return GetRand(P(p, 8), P(p, 9));
    case 2: {
      const int field = P(p, 13);
      const int subject = P(p, 12);
      if (subject == kSubjectSystem) return GetSystemOperand(scene, field);
      // Any subject that is neither a slot nor the system reads the receiver itself, unlike the
      // write side, which ignores such subjects.
      cCharaBase* obj = IsSlotSubject(subject) ? SlotObject(receiver, subject) : &receiver;
      if (obj == nullptr) return std::nullopt;
      if (field == kStatusSight && obj->m_nKind != 0) return std::nullopt;
      const std::int32_t v = GetCharaStatusValue(*obj, field, P(p, 11));
      // Reading the stoppability refreshes the friction it stands for.
      if (field == kStatusStop) obj->m_dFriction = AccelParamToStep(static_cast<std::int16_t>(v));
      return v;
    }
    case 3:
      return GetVariable(scene, P(p, 10), P(p, 11));
    default:
      return P(p, 7);
  }
}

// Keep only the low 8 or 16 bits, read back as signed: To8(300) is 44 and To8(200) is -56, so an
// operand wider than the field wraps rather than saturating.
std::int8_t To8(std::int32_t v) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v))); }
std::int16_t To16(std::int32_t v) { return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(v))); }
// Subtracts in unsigned arithmetic, so a difference outside int32 wraps modulo 2^32 instead of
// being a signed overflow.
std::int32_t StatusCommandWrapSub(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

void ApplySystem(cSceneGame& scene, const std::vector<std::int32_t>& p, std::int32_t v) {
  const int field = P(p, 4);
  const int op = P(p, 5);
  const std::optional<std::int32_t> cur = GetSystemValue(scene, field);
  const std::optional<sStatusRange> range = SystemFieldRange(field);
  // A field with no current value or no range is not a system value this command can change.
  if (!cur || !range) return;
  // Unlimited lives are left as they are, so the marker value is never added to or replaced.
  if (field == kSystemLives && *cur == kUnlimitedLivesValue) return;
  // A set low byte of p[14] turns the operand into a percent of the current system value.
  if ((P(p, 14) & 0xFF) != 0) v = PercentOfRounded(*cur, v);
  switch (field) {
    case kSystemTime: ApplyVarOp(&scene.m_nTimeLeft, v, op, range->m_nMin, range->m_nMax); return;
    case kSystemScrollX:
      ApplyVarOp(&g_StageData.m_nAutoScrollX, v, op, range->m_nMin, range->m_nMax);
      // Writing the stage data alone does not move the scroll; SetSpeed passes the new speed on,
      // with 1 only when the stage's scroll mode is 1.
      scene.m_ScrollX.SetSpeed(g_StageData.m_nScrollModeX == 1 ? 1 : 0, g_StageData.m_nAutoScrollX);
      return;
    case kSystemScrollY:
      ApplyVarOp(&g_StageData.m_nAutoScrollY, v, op, range->m_nMin, range->m_nMax);
      scene.m_ScrollY.SetSpeed(g_StageData.m_nScrollModeY == 1 ? 1 : 0, g_StageData.m_nAutoScrollY);
      return;
    case kSystemScore: ApplyVarOp(&g_Progress.m_nStageScore, v, op, range->m_nMin, range->m_nMax); return;
    case kSystemLives: ApplyVarOp(&g_Progress.m_nLives, v, op, range->m_nMin, range->m_nMax); return;
    default: return;
  }
}

// HP or SP by the percent mode: 0 plain, 1 percent of the maximum, 2 percent of the
// current value; the new value.
std::int32_t NewGaugeValue(std::int32_t current, std::int32_t maximum, std::int32_t v, int op, int mode,
                           const sStatusRange& range) {
  // Works on a copy so the caller can turn the result into a change; an unknown mode leaves it at
  // current, which makes the change 0.
  std::int32_t t = current;
  switch (mode) {
    case 0: ApplyVarOp(&t, v, op, range.m_nMin, range.m_nMax); break;
    // Mode 1 scales the operand by the maximum, so 50 means roughly half of the maximum whatever
    // the current value is.
    case 1: ApplyVarOp(&t, PercentOfRounded(maximum, v), op, range.m_nMin, range.m_nMax); break;
    case 2: ApplyVarOp(&t, PercentOfRounded(current, v), op, range.m_nMin, range.m_nMax); break;
    default: break;
  }
  return t;
}

void ApplyChara(cCharaBase& c, cSceneGame& scene, const std::vector<std::int32_t>& p, std::int32_t v) {
  const int field = P(p, 4);
  const std::optional<sStatusRange> range = StatusFieldRange(field);
  if (!range) return;
  const int op = P(p, 5);
  // HP and SP ignore this flag and use the percent mode in p[15] instead.
  const bool pct = (P(p, 14) & 0xFF) != 0;
  cPaletteChara& d = c.m_Def;
  const std::int8_t v8 = To8(v);
  const std::int16_t v16 = To16(v);
  // Each value is kept in its field's range, in the field's width.
  auto apply8 = [&](std::int8_t* x) {
    ApplyVarOp8(x, pct ? To8(PercentOfRounded8(*x, v8)) : v8, op, To8(range->m_nMin), To8(range->m_nMax));
  };
  auto apply16 = [&](std::int16_t* x) {
    ApplyVarOp16(x, pct ? To16(PercentOfRounded16(*x, v16)) : v16, op, To16(range->m_nMin), To16(range->m_nMax));
  };
  auto apply32 = [&](std::int32_t* x) { ApplyVarOp(x, pct ? PercentOfRounded(*x, v) : v, op, range->m_nMin, range->m_nMax); };
  switch (field) {
    case kStatusCharaVar: {
      const int index = P(p, 2);
      if (index < 0 || static_cast<std::size_t>(index) >= c.m_vCharaVar.size()) {
        (void)CheckedAt(c.m_vCharaVar, index);  // reported; nothing written
        return;
      }
      apply32(&c.m_vCharaVar[static_cast<std::size_t>(index)]);
      return;
    }
    case kStatusHp: {
      // The new HP goes to AddHp as a difference from the current HP, so the character's own HP
      // handling runs rather than a plain store.
      const std::int32_t t = NewGaugeValue(c.m_nHp, d.m_nMaxHp, v, op, P(p, 15), *range);
      c.AddHp(StatusCommandWrapSub(t, c.m_nHp), 1, P(p, 16));
      return;
    }
    case kStatusSp: {
      const std::int32_t t = NewGaugeValue(c.m_nSp, d.m_nMaxSp, v, op, P(p, 15), *range);
      c.AddSp(StatusCommandWrapSub(t, c.m_nSp), P(p, 16));
      return;
    }
    case kStatusMaxHp:
      apply32(&d.m_nMaxHp);
      // A lowered maximum pulls the current value down with it; raising the maximum leaves the
      // current value alone.
      if (d.m_nMaxHp < c.m_nHp) c.m_nHp = d.m_nMaxHp;
      return;
    case kStatusMaxSp:
      apply32(&d.m_nMaxSp);
      if (d.m_nMaxSp < c.m_nSp) c.m_nSp = d.m_nMaxSp;
      return;
    case kStatusCharaId: apply8(&d.m_nCharaId); return;
    case kStatusZ: apply8(&d.m_nZ); return;
    case kStatusMark: apply16(&d.m_nEmblem); return;
    case kStatusSight:
      // Only a character of kind 0 has sight; for it the stored range is converted to dots and
      // CreateSpotlight is called again with the two spotlight rows.
      if (c.m_nKind != 0) return;
      apply8(&d.m_nSightRange);
      c.m_nSightRange = HblToDot(d.m_nSightRange);
      scene.CreateSpotlight(kSpotlightDarkRow, kSpotlightHoleRow);
      return;
    case kStatusPower: apply32(&d.m_nBodyPower); return;
    case kStatusImpact: apply8(&d.m_nBodyImpact); return;
    case kStatusDefence: apply32(&d.m_nDefence); return;
    case kStatusImpactResist: apply8(&d.m_nImpactResist); return;
    case kStatusStop:
      apply16(&d.m_nStopEase);
      // Friction is derived from the stopping value, so it is refreshed after every write to it.
      c.m_dFriction = AccelParamToStep(d.m_nStopEase);
      return;
    case kStatusScore: apply32(&d.m_nScore); return;
    default: return;
  }
}

}  // namespace

std::int32_t ExecStatusCommand(cCharaBase& receiver, const std::vector<std::int32_t>& p) {
  cSceneGame* scene = GameScene();
  // Without a game scene, or with too few parameters, nothing happens.
  if (scene == nullptr || p.size() < kStatusParamCount) return 0;
  const std::optional<std::int32_t> operand = StatusCommandOperand(receiver, p, *scene);
  if (!operand) return 0;
  std::int32_t v = *operand;
  const int op = P(p, 5);

  // p[0] of 1 writes the flow variable named by p[1] and p[2]; 0 goes on to a subject's status;
  // any other value does nothing.
  if (P(p, 0) == 1) {
    std::int32_t* x = VariableSlot(*scene, P(p, 1), P(p, 2));
    if (x == nullptr) return 0;
    if ((P(p, 14) & 0xFF) != 0) v = PercentOfRounded(*x, v);
    ApplyVarOp(x, v, op, kVarMin, kVarMax);
    return 0;
  }
  if (P(p, 0) != 0) return 0;

  const int subject = P(p, 3);
  if (subject == kSubjectSystem) {
    ApplySystem(*scene, p, v);
    return 0;
  }
  // A subject outside self, the four slots and the system names no object: nothing.
  cCharaBase* c = nullptr;
  if (subject == 0) c = &receiver;
  else if (IsSlotSubject(subject)) c = SlotObject(receiver, subject);
  if (c == nullptr) return 0;
  // With p[17] set, an invincible character is left untouched.
  if (P(p, 17) != 0 && c->m_Def.m_nInvincible != 0) return 0;
  ApplyChara(*c, *scene, p, v);
  const int field = P(p, 4);
  // The receiver notices its own loss of HP when its flows end; another character's death
  // is looked for by the play state.
  if ((field == kStatusHp || field == kStatusMaxHp) && c != &receiver && c->m_nHp <= 0) scene->m_bKilled = 1;
  return 0;
}

// Passes the command's parameter vector on, with this character as the receiver.
std::int32_t cCharaBase::CmdStatus(cFlowCmd& cmd) { return ExecStatusCommand(*this, cmd.m_vParam); }
