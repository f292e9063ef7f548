#pragma once
// The keyboard of the on-screen file box, apart from its drawing: which part of the box
// holds the focus, the list's cursor and selection, the name field's text and the folder
// shown, as the keys a person presses change them in the system's own box. Tab and
// Shift+Tab go round the parts; in the list the arrows, Home, End, Page Up and Page Down
// move the cursor and put a file's name into the name field, Return opens a folder or
// takes the file, Backspace goes up a folder and letters jump to the first name that
// begins with them. Return presses a focused button, and so does the space bar as it
// comes up, once a press however long it is held. The drawing reads the state back and asks for a listing when told to.
#include <cstdint>
#include <string>
#include <vector>

namespace tovrel_platform {

// The parts that take the keyboard focus, in the order Tab visits them from the name
// field: the type list, the confirming and the cancelling button, the button that goes up
// a folder, the list of the folder's entries, and the name field again.
enum class eFileBoxPart { kName, kType, kConfirm, kCancel, kUp, kList };

struct cFileBoxEntry {
  std::string name;   // as on disk
  std::string shown;  // as the list shows it (UTF-8), without a folder's brackets
  bool bFolder = false;
};

// A key pressed while the box has the keyboard.
struct cFileBoxKey {
  int vk = 0;
  bool bShift = false;
  char letter = 0;           // the key's printable character (ASCII), 0 for none
  std::uint32_t timeMs = 0;  // when it was pressed, in milliseconds of any steady clock
  bool bDown = true;         // false: the key came up
};

// What a key, a click or a change of folder asks of the box besides its own state.
enum class eFileBoxCommand {
  kNone,
  kConfirm,  // take the choice: the selection of several files, else the name field
  kCancel,
  kList,     // the folder or the type changed: list the folder again
};

class cFileBoxKeys {
 public:
  // Letters typed with no more than this between them extend the name being looked for;
  // after a longer pause a letter starts a new one. The system's lists wait about a
  // second (twice the double-click time of its desktop) before they start afresh.
  static constexpr std::uint32_t kTypeAheadMs = 1000;

  // The box opens in `folder` (a host path without a closing separator) with `name` in its
  // name field, which has the focus, its text selected; `types` entries in the type list.
  cFileBoxKeys(std::string folder, std::string name, int types, bool multiSelect);

  // A key's press or release.
  eFileBoxCommand Press(const cFileBoxKey& key);
  // The first mouse button on entry `index`: `toggle` with Ctrl held, `twice` for a
  // double click.
  eFileBoxCommand Click(int index, bool toggle, bool twice);
  // The folder's entries as listed anew, in the list's order: nothing is selected.
  void SetEntries(std::vector<cFileBoxEntry> entries);
  eFileBoxCommand EnterFolder(const std::string& folder);
  eFileBoxCommand GoUp();
  eFileBoxCommand ChooseType(int type);
  // The choice was refused (a name not found, No to the question whether to replace a
  // file): the name field takes the focus with its text selected, so that typing at once
  // replaces it.
  void Refused();
  // The person put the focus somewhere with the mouse.
  void FocusBy(eFileBoxPart part) { m_Focus = part; }

  const std::string& Folder() const { return m_Folder; }
  const std::vector<cFileBoxEntry>& Entries() const { return m_Entries; }
  eFileBoxPart Focus() const { return m_Focus; }
  // The list's keyboard row (-1 none) and the files chosen, by name.
  int Cursor() const { return m_nCursor; }
  const std::vector<std::string>& Selected() const { return m_Selected; }
  bool IsSelected(int index) const;
  int Type() const { return m_nType; }
  // The name field's text (UTF-8, or a name's bytes as on disk), edited by the field itself.
  std::string& Name() { return m_Name; }
  const std::string& Name() const { return m_Name; }

  // Set when the name field is to take the focus with its text selected; the drawing
  // clears it once the field has it.
  bool m_bFocusName = true;
  // Set when the cursor moved by a key: the list scrolls it into view.
  bool m_bShowCursor = false;
  // The rows the list shows at once; Page Up and Page Down move by one fewer.
  int m_nPageRows = 10;

 private:
  void MoveFocus(bool back);
  eFileBoxCommand PressButton();
  void Point(int index);
  eFileBoxCommand ListKey(const cFileBoxKey& key);
  void TypeAhead(char letter, std::uint32_t timeMs);

  std::string m_Folder;
  std::vector<cFileBoxEntry> m_Entries;
  std::string m_Name;
  std::vector<std::string> m_Selected;
  int m_nCursor = -1;
  eFileBoxPart m_Focus = eFileBoxPart::kName;
  int m_nTypes = 0;
  int m_nType = 0;
  bool m_bMulti = false;
  bool m_bSpacePushed = false;  // the space bar is down on the button m_SpacePushedOn
  eFileBoxPart m_SpacePushedOn = eFileBoxPart::kName;
  std::string m_TypedPrefix;
  std::uint32_t m_nLastLetterMs = 0;
};

// The folder above `folder` (a host path); "/" stays "/".
std::string ParentFolder(const std::string& folder);

}  // namespace tovrel_platform
