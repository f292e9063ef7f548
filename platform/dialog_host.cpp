/*
 * Carries Win32 modal dialogs on the host window registry. DialogBoxIndirectParamA makes a dialog
 * entry and one control entry per template item, sends WM_INITDIALOG, then lets a dialog script or
 * the on-screen runner drive the dialog until EndDialog marks it ended. Input arrives through the
 * Host* functions: each changes the control's state, sends the dialog procedure the WM_COMMAND
 * notification a real control would, then runs the messages posted to the dialog. Posts wait in
 * the dialog's own queue, while sends reach the window procedure at once. g_running holds the
 * nested dialogs, innermost last, and dialogs are refused off the main thread.
 */
#include "platform/dialog_host.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "platform/dialog_script.h"
#include "platform/modal_host.h"
#include "platform/virtual_keys.h"
#include "platform/window_registry.h"

using tovrel_platform::cHostWindow;
using tovrel_platform::eHostWindowType;
using tovrel_platform::FindHostWindow;

namespace {

// Text of the last failure, cleared as each dialog starts; DialogHostError reads it.
std::string g_error;
// The dialogs running, innermost last.
std::vector<HWND> g_running;
// The one keyboard hook procedure; HostKey calls it with each key before the dialog acts on it.
HOOKPROC g_hook = nullptr;
// The handle SetWindowsHookExA hands out and UnhookWindowsHookEx checks; it is only ever compared,
// never dereferenced.
HHOOK const kHookHandle = reinterpret_cast<HHOOK>(std::uintptr_t{0x200});

// Kinds that can take the focus and count as tab stops; any other kind, scroll bars among them,
// does not.
bool Takes(eDialogItemKind kind) {
  switch (kind) {
    case eDialogItemKind::kPushButton:
    case eDialogItemKind::kDefPushButton:
    case eDialogItemKind::kCheckBox:
    case eDialogItemKind::kRadioButton:
    case eDialogItemKind::kEdit:
      return true;
    default:
      return false;
  }
}

// FindHostWindow narrowed to controls: nullptr for unknown handles and for windows of other types,
// so callers may pass a stale or null handle.
cHostWindow* Control(HWND handle) {
  cHostWindow* window = FindHostWindow(handle);
  return window != nullptr && window->type == eHostWindowType::kControl ? window : nullptr;
}

cHostWindow* Dialog(HWND handle) {
  cHostWindow* window = FindHostWindow(handle);
  return window != nullptr && window->type == eHostWindowType::kDialog ? window : nullptr;
}

// The control messages the hosted controls answer, read from and written to their
// DialogControlState; any other message answers 0.
LRESULT SendToControl(cHostWindow& window, UINT msg, WPARAM wParam, LPARAM lParam) {
  DialogControlState& c = window.control;
  const int length = static_cast<int>(c.text.size());
  switch (msg) {
    case BM_GETCHECK: return c.nCheck;
    case BM_SETCHECK: c.nCheck = static_cast<int>(wParam); return 0;
    // The start and end go to the DWORDs wParam and lParam point to, when given, and also come
    // back packed in the low and high words, cut to 16 bits.
    case EM_GETSEL:
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(c.nSelStart);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(c.nSelEnd);
      return static_cast<LRESULT>(MAKELPARAM(static_cast<WORD>(c.nSelStart), static_cast<WORD>(c.nSelEnd)));
    case EM_SETSEL: {
      // -1 as the start removes the selection; an end of -1 means the end of the text.
      int start = static_cast<int>(static_cast<LONG>(wParam));
      int end = static_cast<int>(static_cast<LONG>(lParam));
      // Example: with 5 characters of text, EM_SETSEL(0, -1) gives end 5 and start 0, the whole
      // text; EM_SETSEL(-1, 2) gives start = end = 2, a caret at 2.
      if (end < 0) end = length;
      if (start < 0) start = end;
      c.nSelStart = std::clamp(start, 0, length);
      c.nSelEnd = std::clamp(end, 0, length);
      return 0;
    }
    case EM_LIMITTEXT: c.nLimit = static_cast<int>(wParam); return 0;
    case WM_SETTEXT: return SetWindowTextA(window.handle, reinterpret_cast<const char*>(lParam));
    case WM_GETTEXT: return GetWindowTextA(window.handle, reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_SETREDRAW: return 0;
    default: return 0;
  }
}

// Sends to any registered window reach its procedure at once; a handle the registry does not know
// answers 0.
LRESULT RouteSend(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  cHostWindow* window = FindHostWindow(hWnd);
  if (window == nullptr) return 0;
  return tovrel_platform::CallWindow(hWnd, msg, wParam, lParam);
}

// Only dialogs take posts: the message is queued on the dialog and runs in DrainPosted after the
// current handler returns; other targets get FALSE and lose the message.
BOOL RoutePost(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  cHostWindow* dialog = Dialog(hWnd);
  if (dialog == nullptr) return FALSE;
  dialog->posted.push_back(MSG{hWnd, msg, wParam, lParam});
  return TRUE;
}

// Built once, as a function static in DialogBoxIndirectParamA, so the routers are in place before
// the first dialog's procedure runs.
struct cRouterInstaller {
  cRouterInstaller() { SetOtherWindowRouter(&RouteSend, &RoutePost); }
};

// Notifications go straight into the dialog procedure, synchronously, with id and code packed into
// wParam as WM_COMMAND carries them.
void Command(cHostWindow& dialog, WORD id, WORD code, HWND control) {
  tovrel_platform::CallWindow(dialog.handle, WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
}

// Radio buttons form a group from one carrying WS_GROUP (or following another kind of
// control) up to the next such start.
void CheckRadioInGroup(cHostWindow& dialog, HWND picked) {
  const auto& list = dialog.controls;
  const auto at = std::find(list.begin(), list.end(), picked);
  if (at == list.end()) return;
  auto starts = [&](std::vector<HWND>::const_iterator it) {
    const cHostWindow* c = Control(*it);
    return c == nullptr || c->control.kind != eDialogItemKind::kRadioButton || (c->control.style & WS_GROUP) != 0;
  };
  // Example: with a text, radio A, radio B, radio C (WS_GROUP): picking B walks back past A to the
  // text, which starts a run, steps forward to A, then clears A, checks B and stops at C.
  auto first = at;
  while (first != list.begin() && !starts(first)) --first;
  // The walk may stop on a non-radio control that begins the run; stepping past it leaves only
  // radio buttons in the group.
  if (const cHostWindow* c = Control(*first); c == nullptr || c->control.kind != eDialogItemKind::kRadioButton)
    ++first;
  for (auto it = first; it != list.end(); ++it) {
    if (it != first && starts(it)) break;
    if (cHostWindow* c = Control(*it)) c->control.nCheck = *it == picked ? 1 : 0;
  }
}

}  // namespace

namespace tovrel_platform {

// The default procedure for controls: control messages act on the control's state; a handle that
// is not a control answers 0.
LRESULT DefaultControlProc(HWND handle, UINT msg, WPARAM wParam, LPARAM lParam) {
  cHostWindow* window = Control(handle);
  return window != nullptr ? SendToControl(*window, msg, wParam, lParam) : 0;
}

void SetHostError(const std::string& error) { g_error = error; }

void DrainPosted(cHostWindow& dialog) {
  // A message handled here may post more; each is taken in turn. A dialog that ends stops
  // taking them, as its window is gone.
  for (int guard = 0; guard < 10000 && !dialog.posted.empty() && !dialog.bEnded; ++guard) {
    const MSG msg = dialog.posted.front();
    dialog.posted.pop_front();
    CallWindow(dialog.handle, msg.message, msg.wParam, msg.lParam);
  }
}

// The first kDefPushButton in template order gives its id; with none, IDOK, which Return then
// clicks or sends.
int DefaultButtonId(const cHostWindow& dialog) {
  for (HWND handle : dialog.controls)
    if (const cHostWindow* c = Control(handle); c != nullptr && c->control.kind == eDialogItemKind::kDefPushButton)
      return c->control.nId;
  return IDOK;
}

void HostSetFocus(cHostWindow& dialog, HWND control) {
  if (dialog.focus == control) return;
  const HWND old = dialog.focus;
  dialog.focus = control;
  dialog.pushed = nullptr;  // a button that loses the focus comes up without a click
  // The old edit hears EN_KILLFOCUS before the new one hears EN_SETFOCUS, both after the focus
  // field has changed, so a handler calling GetFocus sees the new control.
  if (const cHostWindow* c = Control(old); c != nullptr && c->control.kind == eDialogItemKind::kEdit)
    Command(dialog, c->control.nId, EN_KILLFOCUS, old);
  if (const cHostWindow* c = Control(control); c != nullptr && c->control.kind == eDialogItemKind::kEdit)
    Command(dialog, c->control.nId, EN_SETFOCUS, control);
  DrainPosted(dialog);
}

// Disabled, hidden or unpressable controls and ended dialogs take no click. A check box flips, or
// a radio button is checked within its group, before BN_CLICKED goes out, so the handler reads the
// new state.
void HostClick(cHostWindow& dialog, HWND control) {
  cHostWindow* c = Control(control);
  if (c == nullptr || !c->bEnabled || !c->bVisible || dialog.bEnded) return;
  switch (c->control.kind) {
    case eDialogItemKind::kCheckBox: c->control.nCheck = c->control.nCheck != 0 ? 0 : 1; break;
    case eDialogItemKind::kRadioButton: CheckRadioInGroup(dialog, control); break;
    case eDialogItemKind::kPushButton:
    case eDialogItemKind::kDefPushButton: break;
    default: return;  // texts, frames and edits are not pressed
  }
  if (Takes(c->control.kind) && c->control.kind != eDialogItemKind::kEdit) dialog.focus = control;
  Command(dialog, c->control.nId, BN_CLICKED, control);
  DrainPosted(dialog);
}

// Text typed into an edit: read-only or disabled fields ignore it; the field takes the focus
// first, so an edit that had it hears EN_KILLFOCUS before this one's EN_UPDATE and EN_CHANGE.
void HostEditChanged(cHostWindow& dialog, HWND control, const std::string& text, int selStart, int selEnd) {
  cHostWindow* c = Control(control);
  if (c == nullptr || c->control.kind != eDialogItemKind::kEdit || !c->bEnabled || dialog.bEnded) return;
  if ((c->control.style & ES_READONLY) != 0) return;
  HostSetFocus(dialog, control);
  SetWindowTextA(control, text.c_str());
  // The selection is clamped to the text length read back after the text is set, so positions past
  // the end land on the end.
  const int length = static_cast<int>(c->control.text.size());
  c->control.nSelStart = std::clamp(selStart, 0, length);
  c->control.nSelEnd = std::clamp(selEnd, 0, length);
  Command(dialog, c->control.nId, EN_UPDATE, control);
  // EN_CHANGE is skipped when the EN_UPDATE handler ended the dialog.
  if (!dialog.bEnded) Command(dialog, c->control.nId, EN_CHANGE, control);
  DrainPosted(dialog);
}

void HostKey(cHostWindow& dialog, int vk, bool down, bool shift) {
  if (dialog.bEnded) return;
  // The hook sees every press and release first, with the key code in wParam; lParam is 1 for a
  // press and carries the release flags for a release. What it posts runs before the key acts.
  if (g_hook != nullptr) g_hook(HC_ACTION, static_cast<WPARAM>(vk), down ? 1 : static_cast<LPARAM>(0xC0000001u));
  DrainPosted(dialog);
  if (dialog.bEnded) return;
  if (!down) {
    // The space bar's release clicks the button its press pushed, if it still has the focus.
    if (vk == VK_SPACE && dialog.pushed != nullptr && std::exchange(dialog.pushed, nullptr) == dialog.focus)
      HostClick(dialog, dialog.focus);
    return;
  }
  // What the system's dialog manager does with the key besides.
  if (vk == VK_TAB) {
    std::vector<HWND> stops;
    for (HWND handle : dialog.controls)
      if (const cHostWindow* c = Control(handle); c != nullptr && Takes(c->control.kind) && c->bEnabled && c->bVisible)
        stops.push_back(handle);
    // With no enabled, visible tab stop, Tab moves nothing.
    if (stops.empty()) return;
    // Tab goes round the stops forward, Shift+Tab back; from no stop, to the first or last.
    const auto at = std::find(stops.begin(), stops.end(), dialog.focus);
    const std::size_t n = stops.size();
    std::size_t next = 0;
    // Example: three stops, focus on the first, Shift+Tab gives (0 + 2) % 3 = 2, the last; Tab
    // from the last gives (2 + 1) % 3 = 0.
    if (at == stops.end()) next = shift ? n - 1 : 0;
    else next = (static_cast<std::size_t>(at - stops.begin()) + (shift ? n - 1 : 1)) % n;
    // An edit field the keys bring the focus to comes with its whole text selected, so
    // that what is typed next replaces it, as the system's dialog manager does; a click
    // into the field places the caret instead, and SetFocus leaves the selection alone.
    if (const cHostWindow* c = Control(stops[next]); c != nullptr && c->control.kind == eDialogItemKind::kEdit)
      CallWindow(stops[next], EM_SETSEL, 0, static_cast<LPARAM>(-1));
    HostSetFocus(dialog, stops[next]);
  } else if (vk == VK_RETURN && dialog.composition.empty()) {
    // A push button with the focus is the one Return presses, as the system's dialog
    // manager makes it the default while it has the focus; elsewhere (an edit field, a
    // check box, no focus) the default button.
    const cHostWindow* focused = Control(dialog.focus);
    // Return and Space act only while no composition string is held, so a key meant for the
    // composition presses nothing.
    if (focused != nullptr && focused->bEnabled && focused->bVisible &&
        (focused->control.kind == eDialogItemKind::kPushButton ||
         focused->control.kind == eDialogItemKind::kDefPushButton)) {
      HostClick(dialog, dialog.focus);
    } else {
      // With no control of the default id, BN_CLICKED still goes out with no control handle, so
      // IDOK reaches the procedure even in a dialog without that button.
      const int id = DefaultButtonId(dialog);
      if (HWND button = GetDlgItem(dialog.handle, id)) HostClick(dialog, button);
      else Command(dialog, static_cast<WORD>(id), BN_CLICKED, nullptr);
    }
  } else if (vk == VK_SPACE && dialog.composition.empty()) {
    // Space pushes the button that has the focus and its release clicks it, as the
    // system's buttons do: a push button is pressed, a check box toggled, a radio button
    // picked, once a press however long the key is held and repeats. In an edit field it
    // is a typed space.
    const cHostWindow* focused = Control(dialog.focus);
    // A held Space repeats its press, and each repeat only sets pushed again, so the release
    // clicks once; moving the focus clears pushed, and the release then clicks nothing.
    if (focused != nullptr && focused->control.kind != eDialogItemKind::kEdit) dialog.pushed = dialog.focus;
  } else if (vk == VK_ESCAPE) {
    // Escape sends IDCANCEL whether or not the dialog has such a button.
    Command(dialog, IDCANCEL, BN_CLICKED, nullptr);
  }
  DrainPosted(dialog);
}

// A scroll bar's move is reported as one SB_THUMBTRACK at pos, cut to 16 bits, vertical or
// horizontal by SBS_VERT, with the bar's handle in lParam.
void HostScroll(cHostWindow& dialog, HWND control, int pos) {
  const cHostWindow* c = Control(control);
  if (c == nullptr || c->control.kind != eDialogItemKind::kScrollBar || !c->bEnabled || dialog.bEnded) return;
  const UINT msg = (c->control.style & SBS_VERT) != 0 ? WM_VSCROLL : WM_HSCROLL;
  CallWindow(dialog.handle, msg, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(control));
  DrainPosted(dialog);
}

// The right click goes to the control's own procedure, not to the dialog's.
void HostRightClick(cHostWindow& dialog, HWND control) {
  if (Control(control) == nullptr || dialog.bEnded) return;
  CallWindow(control, WM_RBUTTONUP, 0, 0);
  DrainPosted(dialog);
}

// WM_CLOSE goes to the dialog procedure; whether the dialog ends is up to it.
void HostClose(cHostWindow& dialog) {
  if (dialog.bEnded) return;
  CallWindow(dialog.handle, WM_CLOSE, 0, 0);
  DrainPosted(dialog);
}

}  // namespace tovrel_platform

namespace {

// Runs the actions in order until the dialog ends. kKey and kHold send nRepeats + 1 presses and
// one release, so nRepeats 2 gives three presses; kDown and kUp send one edge without Shift;
// kSetText leaves the caret at the end of the new text; kCompose only sets the string
// ImmGetCompositionStringA reports.
void ApplyScript(cHostWindow& dialog, const std::vector<DialogAction>& actions) {
  using eKind = DialogAction::eKind;
  for (const DialogAction& action : actions) {
    if (dialog.bEnded) return;
    switch (action.kind) {
      case eKind::kClick:
        tovrel_platform::HostClick(dialog, GetDlgItem(dialog.handle, action.nId));
        break;
      case eKind::kSetText: {
        const int end = static_cast<int>(action.text.size());
        tovrel_platform::HostEditChanged(dialog, GetDlgItem(dialog.handle, action.nId), action.text, end, end);
        break;
      }
      case eKind::kKey:
      case eKind::kHold:
        for (int press = 0; press <= action.nRepeats; ++press)
          tovrel_platform::HostKey(dialog, action.nValue, true, action.bShift);
        tovrel_platform::HostKey(dialog, action.nValue, false, action.bShift);
        break;
      case eKind::kDown:
      case eKind::kUp:
        tovrel_platform::HostKey(dialog, action.nValue, action.kind == eKind::kDown, false);
        break;
      case eKind::kCompose:
        dialog.composition = action.text;
        break;
      case eKind::kClose:
        tovrel_platform::HostClose(dialog);
        break;
    }
  }
}

// Copies of each control's state, in template order, for the record of what the dialog showed.
std::vector<DialogControlState> Snapshot(const cHostWindow& dialog) {
  std::vector<DialogControlState> states;
  for (HWND handle : dialog.controls)
    if (const cHostWindow* c = Control(handle)) states.push_back(c->control);
  return states;
}

// Records and prints the failure and gives -1, what a dialog that could not run returns.
INT_PTR Fail(const std::string& error) {
  g_error = error;
  std::fprintf(stderr, "%s\n", error.c_str());
  return -1;
}

}  // namespace

const std::string& DialogHostError() { return g_error; }

// Returns the value given to EndDialog, or -1 with DialogHostError set when the dialog cannot run
// or does not end.
INT_PTR DialogBoxIndirectParamA(HINSTANCE, const DialogTemplate* tpl, HWND parent, DLGPROC proc, LPARAM param) {
  static cRouterInstaller router;
  g_error.clear();
  if (tpl == nullptr || proc == nullptr) return Fail("dialog: no template or no procedure");
  if (!IsMainThread()) return Fail("dialog " + std::to_string(tpl->nResourceId) + ": not on the main thread");
  // With a script active, every dialog needs a scripted answer for its resource id; without one, a
  // visible dialog needs a screen, while a hidden one goes ahead.
  cDialogScript* script = ActiveDialogScript();
  std::vector<DialogAction> actions;
  if (script != nullptr) {
    if (!script->TakeDialog(tpl->nResourceId, actions))
      return Fail("dialog " + std::to_string(tpl->nResourceId) + ": no scripted answer");
  } else if (tpl->bVisible && !tovrel_platform::CanShowOnScreen()) {
    return Fail("dialog " + std::to_string(tpl->nResourceId) + ": no display to show it on");
  }

  cHostWindow dialog;
  dialog.type = eHostWindowType::kDialog;
  dialog.parent = parent;
  dialog.dlgProc = proc;
  dialog.dialog = tpl;
  dialog.style = WS_POPUP | WS_CAPTION | (tpl->bVisible ? WS_VISIBLE : 0);
  dialog.bVisible = tpl->bVisible;
  dialog.text = tpl->caption != nullptr ? tpl->caption : "";
  dialog.nClientW = DialogXToPixels(tpl->cx);
  dialog.nClientH = DialogYToPixels(tpl->cy);
  // Centred on the main window's client area (or the screen before it exists).
  RECT over{};
  if (!GetWindowRect(GetMainWindowHandle(), &over)) GetWindowRect(GetDesktopWindow(), &over);
  // Example: a main window spanning 0 to 640 and a dialog 300 pixels wide gives x = (640 - 300) /
  // 2 = 170; a dialog wider than the window gets a negative offset.
  const int x = over.left + (over.right - over.left - dialog.nClientW) / 2;
  const int y = over.top + (over.bottom - over.top - dialog.nClientH) / 2;
  dialog.rect = RECT{x, y, x + dialog.nClientW, y + dialog.nClientH};
  const HWND hDlg = tovrel_platform::AddHostWindow(dialog);
  cHostWindow* self = FindHostWindow(hDlg);
  for (int i = 0; i < tpl->nItems; ++i) {
    const DialogItemTemplate& item = tpl->items[i];
    cHostWindow control;
    control.type = eHostWindowType::kControl;
    control.parent = hDlg;
    control.text = item.text != nullptr ? item.text : "";
    control.bEnabled = (item.style & WS_DISABLED) == 0;
    control.control = DialogControlState{};
    control.control.nId = item.nId;
    control.control.kind = item.kind;
    control.control.text = control.text;
    control.control.style = item.style;
    control.control.bEnabled = control.bEnabled;
    const int left = DialogXToPixels(item.x), top = DialogYToPixels(item.y);
    control.control.rect = RECT{left, top, left + DialogXToPixels(item.cx), top + DialogYToPixels(item.cy)};
    const HWND handle = tovrel_platform::AddHostWindow(control);
    // The dialog is looked up again after each addition rather than keeping the pointer across
    // AddHostWindow.
    self = FindHostWindow(hDlg);
    self->controls.push_back(handle);
  }
  // The first enabled control that takes the focus gets it and goes to WM_INITDIALOG as wParam;
  // the procedure's answer is not read, so a SetFocus made during WM_INITDIALOG stands.
  HWND first = nullptr;
  for (HWND handle : self->controls)
    if (const cHostWindow* c = Control(handle); c != nullptr && Takes(c->control.kind) && c->bEnabled) {
      first = handle;
      break;
    }
  self->focus = first;
  g_running.push_back(hDlg);

  proc(hDlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  tovrel_platform::DrainPosted(*self);

  ShownDialog shown;
  shown.nResourceId = tpl->nResourceId;
  shown.caption = self->text;
  shown.atStart = Snapshot(*self);
  std::string error;
  INT_PTR result = -1;
  // A dialog ended during WM_INITDIALOG is not run at all. A scripted dialog still open after its
  // actions is closed, and is an error if even that does not end it; a hidden unscripted one has
  // nothing to answer it and fails.
  if (!self->bEnded) {
    if (script != nullptr) {
      ApplyScript(*self, actions);
      if (!self->bEnded) tovrel_platform::HostClose(*self);
      if (!self->bEnded) error = "dialog " + std::to_string(tpl->nResourceId) + ": did not end when closed";
    } else if (!self->bVisible) {
      error = "dialog " + std::to_string(tpl->nResourceId) + ": hidden and did not end";
    } else {
      tovrel_platform::RunDialogOnScreen(*self, error);
    }
  }
  if (self->bEnded) result = self->result;
  shown.atEnd = Snapshot(*self);
  shown.result = result;
  // The record goes to the script only while it is still the active one.
  if (script != nullptr && ActiveDialogScript() == script) script->dialogs.push_back(shown);

  // Every path past this point pops and destroys the dialog, errors included, before Fail reports
  // them.
  g_running.pop_back();
  DestroyWindow(hDlg);
  if (!error.empty()) return Fail(error);
  return result;
}

// Only marks the dialog; the script or the on-screen loop sees bEnded and stops, after the handler
// that called this returns.
BOOL EndDialog(HWND hDlg, INT_PTR result) {
  cHostWindow* dialog = Dialog(hDlg);
  if (dialog == nullptr) return FALSE;
  dialog->bEnded = true;
  dialog->result = result;
  return TRUE;
}

// Searches the dialog's own controls in order; the first whose id matches, compared as a WORD,
// wins.
HWND GetDlgItem(HWND hDlg, int id) {
  cHostWindow* dialog = Dialog(hDlg);
  if (dialog == nullptr) return nullptr;
  for (HWND handle : dialog->controls)
    if (const cHostWindow* c = Control(handle); c != nullptr && c->control.nId == static_cast<WORD>(id)) return handle;
  return nullptr;
}

int GetDlgCtrlID(HWND hCtl) {
  const cHostWindow* c = Control(hCtl);
  return c != nullptr ? c->control.nId : 0;
}

UINT GetDlgItemTextA(HWND hDlg, int id, char* buffer, int size) {
  // The buffer is emptied first, so it holds an empty string when the id has no control.
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  const HWND control = GetDlgItem(hDlg, id);
  if (control == nullptr) return 0;
  return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemTextA(HWND hDlg, int id, const char* text) {
  const HWND control = GetDlgItem(hDlg, id);
  return control != nullptr ? SetWindowTextA(control, text) : FALSE;
}

// The innermost running dialog, which GetFocus reads.
HWND GetActiveDialog() { return g_running.empty() ? nullptr : g_running.back(); }

// Adds a control after the template ones, so it comes last in the tab order, and it starts with
// empty text.
HWND CreateDialogControl(HWND hDlg, WORD id, eDialogItemKind kind, DWORD style, const RECT& rect) {
  if (Dialog(hDlg) == nullptr) return nullptr;
  cHostWindow control;
  control.type = eHostWindowType::kControl;
  control.parent = hDlg;
  control.bEnabled = (style & WS_DISABLED) == 0;
  control.control.nId = id;
  control.control.kind = kind;
  control.control.style = style;
  control.control.bEnabled = control.bEnabled;
  control.control.rect = rect;
  const HWND handle = tovrel_platform::AddHostWindow(control);
  Dialog(hDlg)->controls.push_back(handle);
  return handle;
}

// Only controls of a dialog can take the focus; returns the control that had it, or nullptr for
// any other handle.
HWND SetFocus(HWND hWnd) {
  const cHostWindow* c = Control(hWnd);
  cHostWindow* dialog = c != nullptr ? Dialog(c->parent) : nullptr;
  if (dialog == nullptr) return nullptr;
  const HWND old = dialog->focus;
  tovrel_platform::HostSetFocus(*dialog, hWnd);
  return old;
}

HWND GetFocus() {
  cHostWindow* dialog = Dialog(GetActiveDialog());
  return dialog != nullptr ? dialog->focus : nullptr;
}

// Only keyboard hooks are kept, one at a time: a second call replaces the first and returns the
// same handle.
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD) {
  if (kind != WH_KEYBOARD || proc == nullptr) return nullptr;
  g_hook = proc;
  return kHookHandle;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
  if (hook != kHookHandle || g_hook == nullptr) return FALSE;
  g_hook = nullptr;
  return TRUE;
}

// There is no chain of hooks, so passing a key on gives 0.
LRESULT CallNextHookEx(HHOOK, int, WPARAM, LPARAM) { return 0; }

// The dialog's own handle serves as its input context; other windows have none.
HIMC ImmGetContext(HWND hWnd) {
  return Dialog(hWnd) != nullptr ? reinterpret_cast<HIMC>(hWnd) : nullptr;
}

// Only the composition string is reported: up to size bytes are copied with no terminator, and the
// full length comes back either way, so size 0 asks for the length.
LONG ImmGetCompositionStringA(HIMC context, DWORD index, void* buffer, DWORD size) {
  const cHostWindow* dialog = Dialog(reinterpret_cast<HWND>(context));
  if (dialog == nullptr || index != GCS_COMPSTR) return 0;
  const DWORD n = static_cast<DWORD>(dialog->composition.size());
  if (buffer != nullptr && size > 0) std::copy_n(dialog->composition.data(), std::min(n, size), static_cast<char*>(buffer));
  return static_cast<LONG>(n);
}

// Nothing is held for a context, so there is nothing to release.
BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }
