// Formations and their layouts. Every position is computed in the firer's frame: its
// screen rectangle plus the scroll position gives world dots, and objects are placed by
// their top-left corner, so half sizes are subtracted to centre them.
#include "objects/formations.h"

#include <algorithm>
#include <cmath>

#include "app/checked_access.h"
#include "app/sat_int.h"
#include "data/flow/shot_block.h"
#include "data/flow/shot_parameter_tables.h"
#include "data/stage/stage_data.h"
#include "data/system/system_data.h"
#include "objects/chara_base.h"
#include "objects/move_support.h"
#include "objects/move_toward.h"
#include "objects/player.h"
#include "objects/trunc.h"
#include "stage/scroll.h"
#include "stage/stage_world.h"

namespace {

// Layout angles are in degrees: 0 flies left, 90 up, 180 right and 270 down, as DirAngle gives
// them and SetVelocityAtAngle reads them.
constexpr double kFormationsDegToRad = 0.017453292519943295;
// Brings atan2 results back to degrees; AimAngle then adds 180 so that a target to the right
// (atan2 of 0) gives 180, the same "right" as DirAngle.
constexpr double kRadToDeg = 57.29577951308232;

// Screen rectangles and scroll positions saturate at the int32 limits for objects that a
// damaged stage sends far away. The layouts add sizes, gaps and offsets to them (each well
// below 2^26), so an object or view further off than 2^28 dots (thousands of times any
// stage) is laid out as if it were that far: every sum below then stays inside the int32.
constexpr std::int32_t kFormationFarDots = 1 << 28;
// Example: a rectangle edge saturated at INT32_MAX is laid out at 268435456, so adding a cell size
// or gap to it cannot wrap.
std::int32_t Near(std::int32_t v) { return std::clamp(v, -kFormationFarDots, kFormationFarDots); }
// The same for a scroll position; one that is not a number counts as far to the left or top.
double NearView(double v) {
  // The range test is written so that a NaN fails it and falls through to -far; an infinity falls
  // to the side of its sign.
  constexpr double far = kFormationFarDots;
  return v >= -far && v <= far ? v : v > far ? far : -far;
}

// The firer's rectangle and centre in the notation the layouts share: L, T, R, B and the
// cell size from the screen rectangle; X, Y the scroll positions and fX, fY their integer
// parts; (cx, cy) the centre in world dots.
struct cFirerFrame {
  // The initialisers run in the order the fields are declared below, not as written here: fX needs
  // X, and cx needs fX, L and cw, so reordering the fields would read them before they are set.
  // Example: fX 100, L 50, cw 32 gives cx 166.
  explicit cFirerFrame(const cGameObj& obj)
      : L(Near(obj.m_rcScreen.left)),
        T(Near(obj.m_rcScreen.top)),
        R(Near(obj.m_rcScreen.right)),
        B(Near(obj.m_rcScreen.bottom)),
        cw(obj.m_nCellW),
        ch(obj.m_nCellH),
        X(NearView(ObjScrollX().m_dPos)),
        Y(NearView(ObjScrollY().m_dPos)),
        fX(TruncToInt(X)),
        fY(TruncToInt(Y)),
        cx(SatInt32(std::int64_t{fX} + L + (cw >> 1))),
        cy(SatInt32(std::int64_t{fY} + T + (ch >> 1))) {}

  // The layouts treat R and B as the last dots inside the rectangle: an object to the right starts
  // at R + 1, one below at B + 1.
  std::int32_t L, T, R, B, cw, ch;
  // Kept as doubles because some layouts add the fraction of the scroll before converting, while
  // others add the integer fX or fY.
  double X, Y;
  std::int32_t fX, fY, cx, cy;
};

// The values of the block a formation reads, as ints.
std::int32_t Count(const cEdShot& block) { return block.m_nCount; }
// P1 is the gap of lines and stacks (16 dots per unit), the degrees between the shots of a spread
// and the radius of a surround (16 dots per unit); P2 is the lightning column count and P3 their
// spacing (16 dots per unit).
std::int32_t P1(const cEdShot& block) { return block.m_nFormParam[0]; }
std::int32_t P2(const cEdShot& block) { return block.m_nFormParam[1]; }
std::int32_t P3(const cEdShot& block) { return block.m_nFormParam[2]; }

// The columns of a lightning row. The editor allows no more than its limit; a file that
// asks for more (up to 32767 per row, for every row of every copy of every volley) would
// fill the memory with shots, so the count is held to that limit.
std::int32_t LightningColumns(const cEdShot& block) {
  // Only the upper bound is held; zero or a negative count passes and gives no columns, so nothing
  // is placed.
  return std::min<std::int32_t>(P2(block), GetShotFormParamDesc(SHOTFORM_LIGHTNING, 1).nMax);
}

// Example: speed 4 at 90 degrees gives vx of about 0 and vy of -4, flying up, as screen y grows
// downward.
void SetVelocityAtAngle(FORMATIONSLOT& slot, double dDegrees) {
  const double r = dDegrees * kFormationsDegToRad;
  slot.m_dVx = slot.m_dSpeed * -std::cos(r);
  slot.m_dVy = slot.m_dSpeed * -std::sin(r);
}

// Each layout calls this once, after its start is computed; PlaceAtFirerCentre and FormSurround
// add the offset themselves and must not also pass through here.
void AddOffset(FORMATIONSLOT& slot) {
  slot.m_nStartX += slot.m_nOffsetX;
  slot.m_nStartY += slot.m_nOffsetY;
}

// A direction no layout knows: nothing is placed and nothing left over from an earlier
// copy is flown with.
bool RefuseDirection(FORMATIONSLOT& slot) {
  // The slot is reused from copy to copy, so every position, step and velocity field is zeroed;
  // returning false lets callers write `return RefuseDirection(slot)`.
  slot.m_nStartX = slot.m_nStartY = 0;
  slot.m_nStepX = slot.m_nStepY = 0;
  slot.m_nStep2X = slot.m_nStep2Y = 0;
  slot.m_nX = slot.m_nY = 0;
  slot.m_dVx = slot.m_dVy = 0;
  return false;
}

// The eight-way velocity of a resolved direction at the slot's speed.
void SetDirectionVelocity(FORMATIONSLOT& slot, std::int32_t d) {
  const double s = slot.m_dSpeed;
  // On a diagonal each axis gets the speed scaled by g_dDiagonal; an unknown direction leaves the
  // slot standing still.
  const double ks = g_dDiagonal * s;
  switch (d) {
    case MOVEDIR_LEFT: slot.m_dVx = -s; slot.m_dVy = 0; break;
    case MOVEDIR_RIGHT: slot.m_dVx = s; slot.m_dVy = 0; break;
    case MOVEDIR_UP: slot.m_dVx = 0; slot.m_dVy = -s; break;
    case MOVEDIR_DOWN: slot.m_dVx = 0; slot.m_dVy = s; break;
    case MOVEDIR_UP_LEFT: slot.m_dVx = -ks; slot.m_dVy = -ks; break;
    case MOVEDIR_DOWN_LEFT: slot.m_dVx = -ks; slot.m_dVy = ks; break;
    case MOVEDIR_UP_RIGHT: slot.m_dVx = ks; slot.m_dVy = -ks; break;
    case MOVEDIR_DOWN_RIGHT: slot.m_dVx = ks; slot.m_dVy = ks; break;
    default: slot.m_dVx = slot.m_dVy = 0; break;
  }
}

// The diagonal corners of a single object beside the firer (bxL, bxR, byU, byD).
struct cDiagonalBase {
  // Each corner starts from the firer's centre, moves out by half the firer's size plus half the
  // object's (plus one dot on the right and bottom), scaled by g_dDiagonal, then subtracts half
  // the object to get its top-left.
  cDiagonalBase(const cFirerFrame& f, std::int32_t w, std::int32_t h) {
    const double k = g_dDiagonal;
    bxL = TruncToInt(f.cx + k * (1 - (f.cw >> 1) - (w >> 1)) - (w >> 1));
    bxR = TruncToInt(f.cx + k * (f.R - f.L - (f.cw >> 1) + (w >> 1) + 1) - (w >> 1));
    byU = TruncToInt(f.cy - k * ((f.ch >> 1) + (h >> 1)) - (h >> 1));
    byD = TruncToInt(f.cy + k * (f.B - f.T - (f.ch >> 1) + (h >> 1) + 1) - (h >> 1));
  }
  std::int32_t bxL, bxR, byU, byD;
};

// The top-left of a single object placed next to the firer on the side of d; false for a
// direction outside 2-11.
bool BasePoint(const cFirerFrame& f, std::int32_t w, std::int32_t h, std::int32_t d, std::int32_t* pX,
               std::int32_t* pY) {
  const cDiagonalBase b(f, w, h);
  switch (d) {
    // Left and right centre the object on cy; up puts its bottom just above T, down its top at B +
    // 1. Example: fX 0, R 131, w 16 gives x 132 for the right side.
    case MOVEDIR_LEFT: *pX = f.fX + f.L - w + 1; *pY = f.cy - (h >> 1); return true;
    case MOVEDIR_RIGHT: *pX = f.fX + f.R + 1; *pY = f.cy - (h >> 1); return true;
    case MOVEDIR_UP: *pX = f.cx - (w >> 1); *pY = f.fY + f.T - h; return true;
    case MOVEDIR_DOWN: *pX = f.cx - (w >> 1); *pY = f.fY + f.B + 1; return true;
    case MOVEDIR_UP_LEFT: *pX = b.bxL; *pY = b.byU; return true;
    case MOVEDIR_DOWN_LEFT: *pX = b.bxL; *pY = b.byD; return true;
    case MOVEDIR_UP_RIGHT: *pX = b.bxR; *pY = b.byU; return true;
    case MOVEDIR_DOWN_RIGHT: *pX = b.bxR; *pY = b.byD; return true;
    default: return false;
  }
}

// The character in the firer's target slot `nSlot` (a value from the block), or null.
cCharaBase* TargetInSlot(const cCharaBase& firer, std::int32_t nSlot) {
  // Callers test the result for null: AimAngle then falls back to the facing, ReferenceObject
  // passes the null on and the formation places nothing.
  return CheckedAt(firer.m_vTarget, nSlot);
}

// The reference object of lightning and surround: 0 the character in the aim target slot,
// 1 player 1, 2 the firer; null when that slot is empty or the selector unknown.
const cGameObj* ReferenceObject(const cCharaBase& firer, const cEdShot& block) {
  switch (block.m_nFormOrigin) {
    case 0: return TargetInSlot(firer, block.m_nAimSlot);
    case 1: return &CheckedAt(g_vPlayer, 0);
    case 2: return &firer;
    default: return nullptr;
  }
}

// N objects from the slot's start, one step apart.
void PlaceLine(cFormationSink& sink, const cEdShot& block, FORMATIONSLOT& slot) {
  // m_nX and m_nY are the running position the sink reads. They restart from the start on each
  // call, so every copy begins at its own start. Example: start 100, step 24, count 3 places at
  // 100, 124, 148; a count of zero or less places nothing.
  slot.m_nX = slot.m_nStartX;
  slot.m_nY = slot.m_nStartY;
  for (std::int32_t i = 0; i < Count(block); ++i) {
    sink.Place(slot);
    slot.m_nX += slot.m_nStepX;
    slot.m_nY += slot.m_nStepY;
  }
}

// A layout by angle when the copy is turned or aimed.
bool UsesAngleLayout(const cEdShot& block, const FORMATIONSLOT& slot) {
  return slot.m_nAngle != 0 || block.m_bAimTarget != 0;
}

}  // namespace

// A direction outside the eight gives 0, so it flies left.
std::int32_t DirAngle(std::int32_t nDir) {
  switch (nDir) {
    case MOVEDIR_LEFT: return 0;
    case MOVEDIR_RIGHT: return 180;
    case MOVEDIR_UP: return 90;
    case MOVEDIR_DOWN: return 270;
    case MOVEDIR_UP_LEFT: return 45;
    case MOVEDIR_DOWN_LEFT: return 315;
    case MOVEDIR_UP_RIGHT: return 135;
    case MOVEDIR_DOWN_RIGHT: return 225;
    default: return 0;
  }
}

std::int32_t ResolveFireDirection(const cCharaBase& firer, const cEdShot& block) {
  return firer.ResolveDirection(block.m_nDir, false, 0, true);
}

// Returns the firing angle in the layouts' degrees from the point (x, y) in world dots. The
// intercept branch also rewrites slot.m_dSpeed, so the caller's next SetVelocityAtAngle uses the
// speed that meets the target.
std::int32_t AimAngle(std::int32_t x, std::int32_t y, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const cCharaBase* target = TargetInSlot(firer, block.m_nAimSlot);
  // With nobody in the slot the shot goes the firer's way: facing 1 gives 180 (right), any other
  // value 0 (left).
  if (target == nullptr) return firer.m_nFacing == 1 ? 180 : 0;
  const cScroll& sx = ObjScrollX();
  const cScroll& sy = ObjScrollY();
  const std::int32_t fX = TruncToInt(NearView(sx.m_dPos));
  const std::int32_t fY = TruncToInt(NearView(sy.m_dPos));
  // A view counts as scrolling only while its speed is nonzero and it is not held at its limit.
  const bool bScrolling = (sx.m_dSpeed != 0 && sx.m_bAtLimit == 0) || (sy.m_dSpeed != 0 && sy.m_bAtLimit == 0);
  if (bScrolling && block.m_bScrollSync == 0 && target->m_bScrollSync != 0) {
    // A target that rides the scroll is met where it will be: the intercept at the speed
    // this copy's shots take.
    const double n = g_StageData.m_dSubSteps;
    // The speed per sub-step of this copy. Example: speed 40, step 5, copy 2 and 4 sub-steps give
    // (40 + 10) × 0.1 / 4 = 1.25.
    const double e = (block.m_nSpeed + slot.m_nCopyIndex * block.m_nSpeedStep) * 0.1 / n;
    double vx = 0;
    double vy = 0;
    std::int32_t turn = 0;
    // The firer's point and the target's centre are both passed in screen dots, the scroll
    // subtracted from the point, since the target moves with the view.
    CalcVelocityToward(&vx, &vy, &turn, target, Near(x) - fX, Near(y) - fY,
                       Near(target->m_rcScreen.left) + (target->m_nCellW >> 1),
                       Near(target->m_rcScreen.top) + (target->m_nCellH >> 1), e, 0, 1, 0);
    // The length of the resulting velocity, scaled back up by the sub-step count, becomes the
    // slot's speed per frame.
    slot.m_dSpeed = std::sqrt(vx * vx + vy * vy) * n;
    return TruncToInt(std::atan2(vy, vx) * kRadToDeg + 180);
  }
  const std::int32_t dx = (fX + (target->m_nCellW >> 1) + Near(target->m_rcScreen.left)) - Near(x);
  const std::int32_t dy = (fY + (target->m_nCellH >> 1) + Near(target->m_rcScreen.top)) - Near(y);
  // The 0.5 rounds: atan2 giving 44.6 becomes 224.6 + 0.5, which truncates to 225.
  return TruncToInt(std::atan2(static_cast<double>(dy), static_cast<double>(dx)) * kRadToDeg + 180 + 0.5);
}

// Lays out a line across the flight, centred on the firer's side. Example: count 3, P1 1 (gap 16,
// half gap 8), h 16: acrossY is cy − 16 − 24 = cy − 40, step 32, so the objects' centres sit at cy
// − 32, cy and cy + 32.
bool LayoutLineByDirection(FORMATIONSLOT& slot, const cEdShot& block, const cCharaBase& firer) {
  const cFirerFrame f(firer);
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  const std::int32_t n = Count(block);
  const std::int32_t S = P1(block) * 16;
  const std::int32_t hs = P1(block) * 8;
  const double k = g_dDiagonal;
  const std::int32_t d = slot.m_nDir;
  const cDiagonalBase b(f, w, h);
  const std::int32_t acrossY = f.cy - (n - 1) * hs - n * (h >> 1);
  const std::int32_t acrossX = f.cx - (n - 1) * hs - n * (w >> 1);
  // How far the first object of a diagonal line lies from the corner point along each axis, so
  // that the line is centred on that corner.
  const double spreadX = k * (n - 1) * ((w >> 1) + hs);
  const double spreadY = k * (n - 1) * ((h >> 1) + hs);
  switch (d) {
    case MOVEDIR_LEFT:
      // Here the fractional scroll X is added before converting, whereas up and down add the
      // integer fY.
      slot.m_nStartX = TruncToInt(f.L + f.X + 1 - w);
      slot.m_nStartY = acrossY;
      slot.m_nStepX = 0;
      slot.m_nStepY = h + S;
      break;
    case MOVEDIR_RIGHT:
      slot.m_nStartX = TruncToInt(f.R + f.X + 1);
      slot.m_nStartY = acrossY;
      slot.m_nStepX = 0;
      slot.m_nStepY = h + S;
      break;
    case MOVEDIR_UP:
      slot.m_nStartX = acrossX;
      slot.m_nStartY = f.fY + f.T - h;
      slot.m_nStepX = w + S;
      slot.m_nStepY = 0;
      break;
    case MOVEDIR_DOWN:
      slot.m_nStartX = acrossX;
      slot.m_nStartY = f.fY + f.B + 1;
      slot.m_nStepX = w + S;
      slot.m_nStepY = 0;
      break;
    case MOVEDIR_UP_LEFT:
      // The diagonal cases start at the corner from cDiagonalBase, moved back by the spread, and
      // step at right angles to the flight; up-left, for instance, steps right and up.
      slot.m_nStartX = TruncToInt(b.bxL - spreadX);
      slot.m_nStartY = TruncToInt(b.byU + spreadY);
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(-k * (h + S));
      break;
    case MOVEDIR_DOWN_LEFT:
      slot.m_nStartX = TruncToInt(b.bxL - spreadX);
      slot.m_nStartY = TruncToInt(b.byD - spreadY);
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(k * (h + S));
      break;
    case MOVEDIR_UP_RIGHT:
      slot.m_nStartX = TruncToInt(b.bxR - spreadX);
      slot.m_nStartY = TruncToInt(b.byU - spreadY);
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(k * (h + S));
      break;
    case MOVEDIR_DOWN_RIGHT:
      slot.m_nStartX = TruncToInt(b.bxR - spreadX);
      slot.m_nStartY = TruncToInt(b.byD + spreadY);
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(-k * (h + S));
      break;
    default:
      return RefuseDirection(slot);
  }
  // The velocity goes in before the offset; the offset moves the start only.
  SetDirectionVelocity(slot, d);
  AddOffset(slot);
  return true;
}

// Unturned, the line keeps the direction layout and only its velocity turns by the slot's angle.
// Turned, the line is rotated to beta and placed on the ellipse around the firer by PlaceAtAngle.
bool LayoutLineByAngle(FORMATIONSLOT& slot, const cEdShot& block, cCharaBase& firer) {
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  const bool bAim = block.m_bAimTarget != 0;
  if (block.m_bTurnFormation == 0) {
    if (!LayoutLineByDirection(slot, block, firer)) return false;
    // Aimed from the centre of the line's first object.
    const std::int32_t beta =
        bAim ? AimAngle(slot.m_nStartX + (w >> 1), slot.m_nStartY + (h >> 1), firer, block, slot) : DirAngle(slot.m_nDir);
    SetVelocityAtAngle(slot, beta + slot.m_nAngle);
    return true;
  }
  const cFirerFrame f(firer);
  const std::int32_t n = Count(block);
  const std::int32_t S = P1(block) * 16;
  const std::int32_t hs = P1(block) * 8;
  const std::int32_t ox = slot.m_nOffsetX;
  const std::int32_t oy = slot.m_nOffsetY;
  // The first aim is taken from the firer's centre moved by the slot's offset.
  std::int32_t beta = (bAim ? AimAngle(f.cx + ox, f.cy + oy, firer, block, slot) : DirAngle(slot.m_nDir)) + slot.m_nAngle;
  PlaceAtAngle(slot, firer, beta);
  if (bAim) {
    // Aimed again from where the line starts.
    beta = AimAngle(slot.m_nStartX + (w >> 1) + ox, slot.m_nStartY + (h >> 1) + oy, firer, block, slot) + slot.m_nAngle;
  }
  const double r = beta * kFormationsDegToRad;
  const double sigma = std::sin(r);
  const double gamma = std::cos(r);
  const std::int32_t ex = ((w >> 1) + hs) * (n - 1);
  const std::int32_t ey = ((h >> 1) + hs) * (n - 1);
  // Both branches step at right angles to the flight, (sigma, −gamma) or its opposite, and move
  // the start back by half the line's extent so the line is centred on the placed point. Example:
  // beta 0 gives sigma 0, gamma 1: no x step, y step −(h + S), start moved down by ey, so the line
  // rises across a leftward flight.
  if ((sigma >= 0 && gamma >= 0) || (sigma < 0 && gamma < 0)) {
    slot.m_nStartX = TruncToInt(slot.m_nStartX - sigma * ex);
    slot.m_nStepX = TruncToInt(sigma * (w + S));
    slot.m_nStartY = TruncToInt(slot.m_nStartY + gamma * ey);
    slot.m_nStepY = TruncToInt(-gamma * (h + S));
  } else {
    slot.m_nStartX = TruncToInt(slot.m_nStartX + sigma * ex);
    slot.m_nStepX = TruncToInt(-sigma * (w + S));
    slot.m_nStartY = TruncToInt(slot.m_nStartY - gamma * ey);
    slot.m_nStepY = TruncToInt(gamma * (h + S));
  }
  AddOffset(slot);
  // Velocity from the same sine and cosine as the layout, equal to SetVelocityAtAngle at beta.
  slot.m_dVx = slot.m_dSpeed * -gamma;
  slot.m_dVy = slot.m_dSpeed * -sigma;
  return true;
}

// A column rising from the firer's bottom on the side of the flight. Example: h 16 and P1 1 give a
// y step of −32.
bool LayoutStackByDirection(FORMATIONSLOT& slot, const cEdShot& block, const cCharaBase& firer) {
  const std::int32_t d = slot.m_nDir;
  if (!IsLayoutDirection(d)) return RefuseDirection(slot);
  const cFirerFrame f(firer);
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  const std::int32_t S = P1(block) * 16;
  const std::int32_t leftX = TruncToInt(f.L + f.X + 1 - w);
  const std::int32_t rightX = TruncToInt(f.X + f.R + 1);
  switch (d) {
    case MOVEDIR_LEFT:
    case MOVEDIR_UP_LEFT:
    case MOVEDIR_DOWN_LEFT: slot.m_nStartX = leftX; break;
    case MOVEDIR_RIGHT:
    case MOVEDIR_UP_RIGHT:
    case MOVEDIR_DOWN_RIGHT: slot.m_nStartX = rightX; break;
    // Any direction that passed IsLayoutDirection and is not one of the six above falls here and
    // takes the side the firer faces.
    default: slot.m_nStartX = firer.m_nFacing == 1 ? rightX : leftX; break;  // up and down
  }
  // The first object's bottom lines up with the firer's bottom row B.
  slot.m_nStartY = f.fY + f.B - h + 1;
  slot.m_nStepX = 0;
  slot.m_nStepY = -(S + h);
  SetDirectionVelocity(slot, d);
  AddOffset(slot);
  return true;
}

// The stack keeps its direction layout; only the velocity turns, aimed from the first object's
// centre when aiming is on.
bool LayoutStackByAngle(FORMATIONSLOT& slot, const cEdShot& block, cCharaBase& firer) {
  if (!LayoutStackByDirection(slot, block, firer)) return false;
  const std::int32_t beta =
      block.m_bAimTarget != 0
          ? AimAngle(slot.m_nStartX + (slot.m_nCellW >> 1), slot.m_nStartY + (slot.m_nCellH >> 1), firer, block, slot)
          : DirAngle(slot.m_nDir);
  SetVelocityAtAngle(slot, beta + slot.m_nAngle);
  return true;
}

// Sets only the start; FormSpread fans every shot from that one point, so no step is needed.
bool PlaceSpreadByDirection(FORMATIONSLOT& slot, const cEdShot& /*block*/, const cCharaBase& firer) {
  const cFirerFrame f(firer);
  std::int32_t x = 0;
  std::int32_t y = 0;
  if (!BasePoint(f, slot.m_nCellW, slot.m_nCellH, slot.m_nDir, &x, &y)) return RefuseDirection(slot);
  slot.m_nStartX = x;
  slot.m_nStartY = y;
  AddOffset(slot);
  return true;
}

// Unturned, the point is the side one; turned, it lies on the ellipse around the firer at beta.
bool PlaceSpreadByAngle(FORMATIONSLOT& slot, const cEdShot& block, cCharaBase& firer) {
  if (block.m_bTurnFormation == 0) return PlaceSpreadByDirection(slot, block, firer);
  const cFirerFrame f(firer);
  std::int32_t beta = block.m_bAimTarget != 0
                          ? AimAngle(f.cx + slot.m_nOffsetX, f.cy + slot.m_nOffsetY, firer, block, slot)
                          : DirAngle(slot.m_nDir);
  beta += slot.m_nAngle;
  PlaceAtAngle(slot, firer, beta);
  AddOffset(slot);
  return true;
}

// A point on an ellipse around the firer's centre: rx and ry reach half the firer plus half the
// object plus one dot, scaled by g_dDiagonal. The 225 makes angle 0 land left: θ 225 gives x = cx
// − 0.707 × (rx + ry) and y = cy + 0.707 × (ry − rx), which is cy when rx equals ry. No offset is
// added here.
void PlaceAtAngle(FORMATIONSLOT& slot, const cCharaBase& firer, double dAngle) {
  const cFirerFrame f(firer);
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  const double cx = f.L + (f.cw >> 1) + f.X;
  const double cy = f.T + (f.ch >> 1) + f.Y;
  const double rx = g_dDiagonal * ((w >> 1) + f.R - f.L - (f.cw >> 1) + 1);
  const double ry = g_dDiagonal * ((h >> 1) + f.B - f.T - (f.ch >> 1) + 1);
  const double theta = (dAngle + 225) * kFormationsDegToRad;
  slot.m_nStartX = TruncToInt(cx + rx * std::cos(theta) + ry * std::sin(theta) - (w >> 1));
  slot.m_nStartY = TruncToInt(cy + rx * std::sin(theta) - ry * std::cos(theta) - (h >> 1));
}

// The offset is added here, so FormExplosion adds none of its own.
void PlaceAtFirerCentre(FORMATIONSLOT& slot, const cCharaBase& firer) {
  const cFirerFrame f(firer);
  slot.m_nStartX = TruncToInt(f.L + (f.cw >> 1) + f.X - (slot.m_nCellW >> 1)) + slot.m_nOffsetX;
  slot.m_nStartY = TruncToInt(f.T + (f.ch >> 1) + f.Y - (slot.m_nCellH >> 1)) + slot.m_nOffsetY;
}

// Rows of lightning start at an edge of the 640 by 480 area from the view's scroll position and
// run the way of the flight, lined up with the reference's centre. rx and ry are that centre in
// screen dots, without the scroll.
bool LayoutLightningByDirection(FORMATIONSLOT& slot, const cEdShot& block, const cCharaBase& firer,
                                const cGameObj& ref) {
  const std::int32_t d = slot.m_nDir;
  if (!IsLayoutDirection(d)) return RefuseDirection(slot);
  const cFirerFrame f(firer);
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  const double k = g_dDiagonal;
  const std::int32_t rx = Near(ref.m_rcScreen.left) + (ref.m_nCellW >> 1);
  const std::int32_t ry = Near(ref.m_rcScreen.top) + (ref.m_nCellH >> 1);
  // Rows touch each other under the old rule.
  const std::int32_t S = g_SystemData.m_bRuleShot555 != 0 ? 0 : P1(block) * 16;
  const double X = f.X;
  const double Y = f.Y;
  switch (d) {
    case MOVEDIR_LEFT:
      slot.m_nStartX = TruncToInt(X + 640 - w);
      slot.m_nStartY = f.fY + ry - (h >> 1);
      slot.m_nStepX = -(w + S);
      slot.m_nStepY = 0;
      break;
    case MOVEDIR_RIGHT:
      slot.m_nStartX = f.fX;
      slot.m_nStartY = f.fY + ry - (h >> 1);
      slot.m_nStepX = w + S;
      slot.m_nStepY = 0;
      break;
    case MOVEDIR_UP:
      slot.m_nStartX = f.fX + rx - (w >> 1);
      slot.m_nStartY = TruncToInt(Y + 480 - h);
      slot.m_nStepX = 0;
      slot.m_nStepY = -(h + S);
      break;
    case MOVEDIR_DOWN:
      slot.m_nStartX = f.fX + rx - (w >> 1);
      slot.m_nStartY = f.fY;
      slot.m_nStepX = 0;
      slot.m_nStepY = h + S;
      break;
    case MOVEDIR_UP_LEFT: {
      // On a diagonal, dx and dy are the reference's distances to the two edges the row starts
      // from; the nearer edge is used, so the row passes through the reference's centre. Example:
      // rx 600, ry 200 give dx 40, dy 280, so the start is x = X + 640 − w, y = Y + 240 − h.
      const std::int32_t dx = 640 - rx;
      const std::int32_t dy = 480 - ry;
      if (dx < dy) {
        slot.m_nStartX = TruncToInt(X + 640 - w);
        slot.m_nStartY = TruncToInt(Y + ry + dx - h);
      } else {
        slot.m_nStartX = TruncToInt(X + rx + dy - w);
        slot.m_nStartY = TruncToInt(Y + 480 - h);
      }
      slot.m_nStepX = TruncToInt(-k * (w + S));
      slot.m_nStepY = TruncToInt(-k * (h + S));
      break;
    }
    case MOVEDIR_DOWN_LEFT: {
      const std::int32_t dx = 640 - rx;
      const std::int32_t dy = ry;
      if (dx < dy) {
        slot.m_nStartX = TruncToInt(X + 640 - w);
        slot.m_nStartY = TruncToInt(Y + ry - dx);
      } else {
        slot.m_nStartX = TruncToInt(X + rx + dy - w);
        slot.m_nStartY = TruncToInt(Y);
      }
      slot.m_nStepX = TruncToInt(-k * (w + S));
      slot.m_nStepY = TruncToInt(k * (h + S));
      break;
    }
    case MOVEDIR_UP_RIGHT: {
      const std::int32_t dx = rx;
      const std::int32_t dy = 480 - ry;
      if (dx < dy) {
        slot.m_nStartX = TruncToInt(X);
        slot.m_nStartY = TruncToInt(Y + ry + dx - h);
      } else {
        slot.m_nStartX = TruncToInt(X + dx - dy);
        slot.m_nStartY = TruncToInt(Y + 480 - h);
      }
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(-k * (h + S));
      break;
    }
    default: {  // down-right
      const std::int32_t dx = rx;
      const std::int32_t dy = ry;
      if (dx < dy) {
        slot.m_nStartX = TruncToInt(X);
        slot.m_nStartY = TruncToInt(Y + ry - dx);
      } else {
        slot.m_nStartX = TruncToInt(X + dx - dy);
        slot.m_nStartY = TruncToInt(Y);
      }
      slot.m_nStepX = TruncToInt(k * (w + S));
      slot.m_nStepY = TruncToInt(k * (h + S));
      break;
    }
  }
  // Flight follows the direction; the columns below shift only the start and the second step.
  SetDirectionVelocity(slot, d);
  // Columns side by side across the flight, centred on the reference's axis.
  const std::int32_t nCols = LightningColumns(block);
  // The spread moves the first column back so the columns are centred. Example: 3 columns with P3
  // 1 give q 16 and spread 16, so offsets −16, 0, 16; 4 columns give spread 24, so −24, −8, 8, 24.
  if (nCols >= 2) {
    const std::int32_t q = P3(block) * 16;
    std::int32_t spread = ((nCols - 1) >> 1) * q;
    if (nCols % 2 == 0) spread += P3(block) * 8;
    const std::int32_t kq = TruncToInt(q * k);
    const std::int32_t kf = TruncToInt(k * spread);
    switch (d) {
      case MOVEDIR_LEFT:
      case MOVEDIR_RIGHT:
        slot.m_nStep2X = 0;
        slot.m_nStep2Y = q;
        slot.m_nStartY -= spread;
        break;
      case MOVEDIR_UP:
      case MOVEDIR_DOWN:
        slot.m_nStep2X = q;
        slot.m_nStep2Y = 0;
        slot.m_nStartX -= spread;
        break;
      case MOVEDIR_UP_LEFT:
      case MOVEDIR_DOWN_RIGHT:
        slot.m_nStep2X = kq;
        slot.m_nStep2Y = TruncToInt(-q * k);
        slot.m_nStartX -= kf;
        slot.m_nStartY += kf;
        break;
      default:  // down-left, up-right
        slot.m_nStep2X = kq;
        slot.m_nStep2Y = kq;
        slot.m_nStartX -= kf;
        slot.m_nStartY -= kf;
        break;
    }
  }
  AddOffset(slot);
  return true;
}

// The rows keep the direction layout; only their velocity turns by the slot's angle, with no aim.
bool LayoutLightningByAngle(FORMATIONSLOT& slot, const cEdShot& block, const cCharaBase& firer, const cGameObj& ref) {
  if (!LayoutLightningByDirection(slot, block, firer, ref)) return false;
  SetVelocityAtAngle(slot, slot.m_nAngle + DirAngle(slot.m_nDir));
  return true;
}

void FormStraightA(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const bool bPlaced = UsesAngleLayout(block, slot) ? LayoutLineByAngle(slot, block, firer)
                                                    : LayoutLineByDirection(slot, block, firer);
  if (bPlaced) PlaceLine(sink, block, slot);
}

void FormStraightB(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const bool bPlaced = UsesAngleLayout(block, slot) ? LayoutStackByAngle(slot, block, firer)
                                                    : LayoutStackByDirection(slot, block, firer);
  if (bPlaced) PlaceLine(sink, block, slot);
}

// A fan of count shots from one point, P1 degrees apart, centred on beta. Example: 4 shots with P1
// 10 at beta 180 give middle 1.5 and angles 165, 175, 185, 195; 3 shots give 170, 180, 190.
void FormSpread(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const bool bPlaced = UsesAngleLayout(block, slot) ? PlaceSpreadByAngle(slot, block, firer)
                                                    : PlaceSpreadByDirection(slot, block, firer);
  if (!bPlaced) return;
  const std::int32_t w = slot.m_nCellW;
  const std::int32_t h = slot.m_nCellH;
  // Aiming here may also rewrite the slot's speed (see AimAngle), and every shot of the fan uses
  // it.
  std::int32_t beta = block.m_bAimTarget != 0
                          ? AimAngle(slot.m_nStartX + (w >> 1), slot.m_nStartY + (h >> 1), firer, block, slot)
                          : DirAngle(slot.m_nDir);
  beta += slot.m_nAngle;
  const std::int32_t n = Count(block);
  const double middle = (n & 1) != 0 ? static_cast<double>(n >> 1) : (n >> 1) - 0.5;
  const std::int32_t p1 = P1(block);
  double theta = beta - p1 * middle;
  slot.m_nX = slot.m_nStartX;
  slot.m_nY = slot.m_nStartY;
  for (std::int32_t i = 0; i < n; ++i) {
    SetVelocityAtAngle(slot, theta);
    sink.Place(slot);
    theta += p1;
  }
}

// Places count rows of nCols columns each. Each row copies the slot, so the column steps move the
// copy and the row start keeps its own steps. Example: count 5 and 3 columns place 15 objects.
void FormLightning(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const cGameObj* ref = ReferenceObject(firer, block);
  if (ref == nullptr) return;
  const bool bPlaced = slot.m_nAngle != 0 ? LayoutLightningByAngle(slot, block, firer, *ref)
                                          : LayoutLightningByDirection(slot, block, firer, *ref);
  if (!bPlaced) return;
  const std::int32_t nCols = LightningColumns(block);
  slot.m_nX = slot.m_nStartX;
  slot.m_nY = slot.m_nStartY;
  for (std::int32_t row = 0; row < Count(block); ++row) {
    FORMATIONSLOT column = slot;
    for (std::int32_t c = 0; c < nCols; ++c) {
      sink.Place(column);
      column.m_nX += column.m_nStep2X;
      column.m_nY += column.m_nStep2Y;
    }
    slot.m_nX += slot.m_nStepX;
    slot.m_nY += slot.m_nStepY;
  }
}

// Count shots from the firer's centre at equal angles from its direction. Example: 4 shots facing
// left at angle 0 fly at 0, 90, 180 and 270.
void FormExplosion(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const std::int32_t n = Count(block);
  PlaceAtFirerCentre(slot, firer);
  // The start is set even when nothing is placed; the test also keeps 360 / n from dividing by
  // zero.
  if (n <= 0) return;
  double theta = DirAngle(slot.m_nDir) + slot.m_nAngle;
  const double step = 360.0 / n;
  slot.m_nX = slot.m_nStartX;
  slot.m_nY = slot.m_nStartY;
  for (std::int32_t i = 0; i < n; ++i) {
    SetVelocityAtAngle(slot, theta);
    sink.Place(slot);
    theta += step;
  }
}

// A ring of count shots at radius P1 × 16 around the reference's centre. Each flies at its own
// angle, toward the centre: at angle 0 it sits r dots right of the centre and flies left; at 90 it
// sits below and flies up.
void FormSurround(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  const cGameObj* ref = ReferenceObject(firer, block);
  if (ref == nullptr) return;
  const std::int32_t n = Count(block);
  if (n <= 0) return;
  const double X = NearView(ObjScrollX().m_dPos);
  const double Y = NearView(ObjScrollY().m_dPos);
  const std::int32_t xc = TruncToInt(Near(ref->m_rcScreen.left) + (ref->m_nCellW >> 1) + X -
                                     (slot.m_nCellW >> 1) + slot.m_nOffsetX);
  const std::int32_t yc = TruncToInt(Near(ref->m_rcScreen.top) + (ref->m_nCellH >> 1) + Y -
                                     (slot.m_nCellH >> 1) + slot.m_nOffsetY);
  const std::int32_t r = P1(block) * 16;
  double theta = DirAngle(slot.m_nDir) + slot.m_nAngle;
  const double step = 360.0 / n;
  for (std::int32_t i = 0; i < n; ++i) {
    const double rad = theta * kFormationsDegToRad;
    // The 0.5 rounds the ring position, so the dots stay symmetric around the centre.
    slot.m_nX = TruncToInt(r * std::cos(rad) + 0.5) + xc;
    slot.m_nY = TruncToInt(r * std::sin(rad) + 0.5) + yc;
    SetVelocityAtAngle(slot, theta);
    sink.Place(slot);
    theta += step;
  }
}

void RunFormation(cFormationSink& sink, cCharaBase& firer, const cEdShot& block, FORMATIONSLOT& slot) {
  using FormFn = void (*)(cFormationSink&, cCharaBase&, const cEdShot&, FORMATIONSLOT&);
  // Entry order is the formation number: 0 straight A, 1 straight B, 2 spread, 3 lightning, 4
  // explosion, 5 surround.
  static constexpr FormFn kFormations[kShotFormCount] = {FormStraightA, FormStraightB, FormSpread,
                                                         FormLightning, FormExplosion, FormSurround};
  const std::int32_t nForm = block.m_nFormation;
  // A formation number outside the table is reported and places nothing, instead of indexing past
  // it.
  if (nForm < 0 || nForm >= kShotFormCount) {
    ReportCheckedAccessFailure('V', nForm, kShotFormCount, sizeof(FormFn));
    return;
  }
  kFormations[nForm](sink, firer, block, slot);
}
