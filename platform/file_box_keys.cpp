#include "platform/file_box_keys.h"

#include <algorithm>
#include <utility>

#include "platform/virtual_keys.h"

namespace tovrel_platform {
namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool BeginsWith(const std::string& text, const std::string& prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(text[i]) != Lower(prefix[i])) return false;
  return true;
}

std::string Join(const std::string& folder, const std::string& name) {
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool IsButton(eFileBoxPart part) {
  return part == eFileBoxPart::kConfirm || part == eFileBoxPart::kCancel || part == eFileBoxPart::kUp;
}

}  // namespace

std::string ParentFolder(const std::string& folder) {
  const std::size_t slash = folder.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return folder.substr(0, slash);
}

cFileBoxKeys::cFileBoxKeys(std::string folder, std::string name, int types, bool multiSelect)
    : m_Folder(std::move(folder)), m_Name(std::move(name)), m_nTypes(types), m_bMulti(multiSelect) {}

eFileBoxCommand cFileBoxKeys::Press(const cFileBoxKey& key) {
  if (!key.bDown) {
    // The space bar's release presses the button its press pushed, if that still has the
    // focus: once a press, however long the key was held. Another key let go meanwhile
    // leaves the button pushed.
    if (key.vk != VK_SPACE) return eFileBoxCommand::kNone;
    const bool pushed = std::exchange(m_bSpacePushed, false);
    return pushed && m_SpacePushedOn == m_Focus ? PressButton() : eFileBoxCommand::kNone;
  }
  if (key.vk == VK_SPACE && IsButton(m_Focus)) {
    m_bSpacePushed = true;
    m_SpacePushedOn = m_Focus;
    return eFileBoxCommand::kNone;
  }
  if (key.vk == VK_TAB) {
    MoveFocus(key.bShift);
    return eFileBoxCommand::kNone;
  }
  if (key.vk == VK_ESCAPE) return eFileBoxCommand::kCancel;
  switch (m_Focus) {
    case eFileBoxPart::kName:
      // Every other key edits the field.
      return key.vk == VK_RETURN ? eFileBoxCommand::kConfirm : eFileBoxCommand::kNone;
    case eFileBoxPart::kList:
      return ListKey(key);
    case eFileBoxPart::kType:
      if (key.vk == VK_UP) return ChooseType(m_nType - 1);
      if (key.vk == VK_DOWN) return ChooseType(m_nType + 1);
      return key.vk == VK_RETURN ? eFileBoxCommand::kConfirm : eFileBoxCommand::kNone;
    case eFileBoxPart::kConfirm:
    case eFileBoxPart::kCancel:
    case eFileBoxPart::kUp:
      // Return presses the focused button, as the default one.
      return key.vk == VK_RETURN ? PressButton() : eFileBoxCommand::kNone;
  }
  return eFileBoxCommand::kNone;
}

eFileBoxCommand cFileBoxKeys::PressButton() {
  switch (m_Focus) {
    case eFileBoxPart::kConfirm: return eFileBoxCommand::kConfirm;
    case eFileBoxPart::kCancel: return eFileBoxCommand::kCancel;
    case eFileBoxPart::kUp: return GoUp();
    default: return eFileBoxCommand::kNone;
  }
}

eFileBoxCommand cFileBoxKeys::ListKey(const cFileBoxKey& key) {
  const int last = static_cast<int>(m_Entries.size()) - 1;
  // A page is the rows in view less one, so that the row last in view stays in view.
  const int page = std::max(m_nPageRows - 1, 1);
  // With no row under the cursor yet, every move starts at the first row.
  const int at = m_nCursor;
  if (key.vk == VK_BACK) return GoUp();
  if (key.vk == VK_RETURN) {
    if (at >= 0 && at <= last && m_Entries[static_cast<std::size_t>(at)].bFolder)
      return EnterFolder(Join(m_Folder, m_Entries[static_cast<std::size_t>(at)].name));
    return eFileBoxCommand::kConfirm;
  }
  if (last < 0) return eFileBoxCommand::kNone;
  switch (key.vk) {
    case VK_UP: Point(at < 0 ? 0 : std::max(at - 1, 0)); break;
    case VK_DOWN: Point(at < 0 ? 0 : std::min(at + 1, last)); break;
    case VK_HOME: Point(0); break;
    case VK_END: Point(last); break;
    case VK_PRIOR: Point(at < 0 ? 0 : std::max(at - page, 0)); break;
    case VK_NEXT: Point(at < 0 ? 0 : std::min(at + page, last)); break;
    default:
      if (key.letter != 0) TypeAhead(key.letter, key.timeMs);
      break;
  }
  return eFileBoxCommand::kNone;
}

void cFileBoxKeys::TypeAhead(char letter, std::uint32_t timeMs) {
  // The difference of two readings of a wrapping clock is right across the wrap.
  if (timeMs - m_nLastLetterMs > kTypeAheadMs) m_TypedPrefix.clear();
  m_TypedPrefix += letter;
  m_nLastLetterMs = timeMs;
  // No name begins so: the cursor stays where it is.
  for (std::size_t i = 0; i < m_Entries.size(); ++i)
    if (BeginsWith(m_Entries[i].shown, m_TypedPrefix)) {
      Point(static_cast<int>(i));
      return;
    }
}

void cFileBoxKeys::Point(int index) {
  m_nCursor = index;
  m_bShowCursor = true;
  const cFileBoxEntry& entry = m_Entries[static_cast<std::size_t>(index)];
  if (entry.bFolder) {
    m_Selected.clear();
    return;
  }
  m_Selected = {entry.name};
  m_Name = entry.shown;
}

void cFileBoxKeys::MoveFocus(bool back) {
  std::vector<eFileBoxPart> order = {eFileBoxPart::kName, eFileBoxPart::kType, eFileBoxPart::kConfirm,
                                     eFileBoxPart::kCancel, eFileBoxPart::kUp, eFileBoxPart::kList};
  // The type list is there only when the box has types to offer.
  if (m_nTypes <= 0) std::erase(order, eFileBoxPart::kType);
  const auto at = std::find(order.begin(), order.end(), m_Focus);
  const int n = static_cast<int>(order.size());
  const int index = at == order.end() ? 0 : static_cast<int>(at - order.begin());
  m_Focus = order[static_cast<std::size_t>((index + (back ? n - 1 : 1)) % n)];
  // The system's dialogs select an edit field's text as Tab brings the focus to it.
  if (m_Focus == eFileBoxPart::kName) m_bFocusName = true;
}

eFileBoxCommand cFileBoxKeys::Click(int index, bool toggle, bool twice) {
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return eFileBoxCommand::kNone;
  m_Focus = eFileBoxPart::kList;
  m_nCursor = index;
  const cFileBoxEntry& entry = m_Entries[static_cast<std::size_t>(index)];
  if (entry.bFolder) {
    m_Selected.clear();
    return twice ? EnterFolder(Join(m_Folder, entry.name)) : eFileBoxCommand::kNone;
  }
  if (m_bMulti && toggle) {
    if (std::erase(m_Selected, entry.name) == 0) m_Selected.push_back(entry.name);
    return eFileBoxCommand::kNone;
  }
  m_Selected = {entry.name};
  m_Name = entry.shown;
  return twice ? eFileBoxCommand::kConfirm : eFileBoxCommand::kNone;
}

bool cFileBoxKeys::IsSelected(int index) const {
  if (index < 0 || index >= static_cast<int>(m_Entries.size())) return false;
  const cFileBoxEntry& entry = m_Entries[static_cast<std::size_t>(index)];
  if (entry.bFolder) return index == m_nCursor;
  return std::find(m_Selected.begin(), m_Selected.end(), entry.name) != m_Selected.end();
}

void cFileBoxKeys::SetEntries(std::vector<cFileBoxEntry> entries) {
  m_Entries = std::move(entries);
  m_Selected.clear();
  m_nCursor = -1;
}

eFileBoxCommand cFileBoxKeys::EnterFolder(const std::string& folder) {
  m_Folder = folder;
  m_Entries.clear();
  m_Selected.clear();
  m_nCursor = -1;
  m_TypedPrefix.clear();
  return eFileBoxCommand::kList;
}

eFileBoxCommand cFileBoxKeys::GoUp() {
  const std::string parent = ParentFolder(m_Folder);
  return parent == m_Folder ? eFileBoxCommand::kNone : EnterFolder(parent);
}

eFileBoxCommand cFileBoxKeys::ChooseType(int type) {
  type = std::clamp(type, 0, std::max(m_nTypes - 1, 0));
  if (type == m_nType || m_nTypes <= 0) return eFileBoxCommand::kNone;
  m_nType = type;
  return eFileBoxCommand::kList;
}

void cFileBoxKeys::Refused() {
  m_Focus = eFileBoxPart::kName;
  m_bFocusName = true;
}

}  // namespace tovrel_platform
