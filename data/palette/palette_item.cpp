/*
 * Loads, saves and repairs one item entry of a palette: a fixed member layout, its inherit
 * conditions and its list of item commands. Read takes the body, converts older shot graphic
 * numbers, applies inheritance and then Normalize, so an entry comes out of a file already
 * repaired. Write calls Normalize before writing, so a saved entry is repaired the same way. The
 * command list is read into a plain vector and moved in; afterwards it is only reached through
 * WriteWith and RepairWith.
 */
#include "data/palette/palette_item.h"

#include <utility>
#include <vector>

#include "data/common/database_list_sizes.h"
#include "data/common/record_versions.h"
#include "data/flow/flow_equality.h"
#include "data/palette/cell_inherit_conds.h"
#include "data/palette/palette_lists.h"
#include "data/palette/shot_graphic_upgrade.h"

cPaletteItem::cPaletteItem() {
  Register(g_nDataVersion);
  Reset();
}

void cPaletteItem::RegisterMembers(int version) {
  (void)version;  // the same members in every version
  ClearMembers();
  AddMember(&m_nPaletteKind);
  AddMember(&m_nPaletteIndex);
  AddMember(&m_nCondMode);
  AddMember(&m_bCondLatch);
  AddMember(&m_nSetting1);
  AddMember(&m_nSetting2);
  AddMember(&m_nGraphic);
  AddMember(&m_nGraphicKind);
  AddMember(&m_nPattern);
  AddMember(&m_nSetting3);
  AddMember(&m_bHidden);
  AddMember(&m_nEmblemShow);
  AddMember(&m_nEmblem);
  AddMember(&m_bShowIcon);
  AddMember(&m_nTakeMode);
  AddMember(&m_nSize);
  AddMember(&m_nSound);
  AddString(&m_strName);
}

void cPaletteItem::Reset() {
  cDataRecord::Reset();
  m_nGraphicKind = PARTGRAPHIC_ITEM;
  m_nSetting3 = 6;
  m_bShowIcon = 1;
  m_nSize = kMinItemSize;
  // Every inherit group starts at 0, one flag for each of kItemInheritGroups.
  m_vInherit.assign(kItemInheritGroups, 0);
}

void cPaletteItem::Read(cDataReader& in) {
  cDataRecord::Read(in);
  ReadCellInheritConds(*this, in);
  std::vector<cFlowCmd> cmds;
  // The 1 selects item numbering: a command whose flag says 0 is switched to 1 and normalised
  // again, so its parameters fit the item kind that runs.
  ReadFlowCmdVector(cmds, in, 1);
  m_vItemCmd = std::move(cmds);

  // The graphic renumbering is applied to the values as read, before inheritance and the repairs
  // below see them.
  if (FileBelow(kShotGraphicRenumbered)) UpgradeShotGraphic(m_nGraphicKind, m_nGraphic);

  ApplyInherit();
  Normalize();
}

void cPaletteItem::Write(cDataWriter& out) {
  Normalize();
  cDataRecord::Write(out);
  WriteCellInheritConds(*this, out);
  m_vItemCmd.WriteWith([&out](std::vector<cFlowCmd>& cmds) { WriteFlowCmdVector(cmds, out); });
}

void cPaletteItem::Normalize() {
  RepairPaletteRef<cPaletteItem>(m_nPaletteKind, m_nPaletteIndex);
  // A size below the minimum is raised to it, e.g. 0 becomes kMinItemSize; larger sizes are kept.
  if (m_nSize < kMinItemSize) m_nSize = kMinItemSize;
  m_nSound = static_cast<std::int16_t>(RepairDatabaseIndex(DBKIND_SOUND, m_nSound, 0));
  m_vItemCmd.RepairWith(
      eListRepair::Database,
      [](std::vector<cFlowCmd>& cmds) {
        for (cFlowCmd& cmd : cmds) cmd.Normalize();
      },
      SameFlowCmds);
}

void cPaletteItem::Normalize2() {
  m_vItemCmd.RepairWith(
      eListRepair::Palette,
      [](std::vector<cFlowCmd>& cmds) {
        for (cFlowCmd& cmd : cmds) cmd.Normalize2();
      },
      SameFlowCmds);
}
