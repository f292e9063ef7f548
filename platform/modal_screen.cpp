// The on-screen half of the modal host: dialogs, message boxes and the file browser drawn
// with Dear ImGui over the last frame in the main window. Every change a person makes is
// applied between frames, never inside one, so that a dialog procedure may open another
// dialog or box from its handler.
#include <SDL.h>
#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_impl_sdl.h>
#include <imgui_impl_sdlrenderer.h>
#include <sys/stat.h>
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/box_font.h"
#include "platform/box_window_fit.h"
#include "platform/cp932.h"
#include "platform/cp932_caret.h"
#include "platform/current_directory.h"
#include "platform/display_window.h"
#include "platform/display_window_sdl.h"
#include "platform/file_box_keys.h"
#include "platform/file_browser.h"
#include "platform/held_keys.h"
#include "platform/host_files.h"
#include "platform/host_texts.h"
#include "platform/input_snapshot.h"
#include "platform/main_loop.h"
#include "platform/message_box_keys.h"
#include "platform/modal_host.h"
#include "platform/utf8.h"
#include "platform/video_start.h"
#include "platform/virtual_key_table.h"
#include "platform/virtual_keys.h"
#include "platform/x11_window.h"

namespace tovrel_platform {
namespace {

// ImGui takes UTF-8; the build turns plain literals into CP932, so the texts shown here
// come from the table of host texts, which holds them in UTF-8.
// Texts that stand in for the system's own are in the language of the user's locale.
const char* T(eHostText text) { return HostTextUtf8(text); }

SDL_Window* g_imguiWindow = nullptr;
SDL_Renderer* g_imguiRenderer = nullptr;
bool g_imguiContext = false;
int g_nDepth = 0;  // nested loops running

std::atomic<bool> g_bSeenPossible{false};

// Whether the environment names a display at all: without one, starting the video only
// finds that there is none.
bool DisplayAdvertised() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
    if (const char* value = std::getenv(name); value != nullptr && value[0] != '\0') return true;
  return false;
}

bool VideoShowsWindows() {
  if (!IsMainThread()) return false;
  // A box asked before the game's window exists (the second start's question) starts the
  // video itself where there is a display to show it on.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && DisplayAdvertised()) StartVideo();
  const char* driver = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  const bool shows = driver != nullptr && !DriverShowsNothing(driver);
  g_bSeenPossible.store(shows);
  return shows;
}

// The main window (made now when the game has not opened it yet) with ImGui on it. Before
// the game's window exists what is shown has the window to itself: the desktop names it by
// `ownTitle` (UTF-8), the caption of a box, say, from before it is shown. With `show`
// false a window that is not shown yet stays hidden: the caller shows it when it is ready.
bool EnsureScreen(const std::string& ownTitle = std::string(), bool show = true) {
  std::string title = ownTitle;
  const HWND main = GetMainWindowHandle();
  if (main != nullptr) {
    char buffer[256];
    GetWindowTextA(main, buffer, sizeof buffer);
    title = Cp932ToUtf8(buffer);
  }
  if (DisplaySdlWindow() == nullptr || DisplaySdlRenderer() == nullptr) {
    DisplayWindowOptions options;
    options.title = title.c_str();
    options.bHidden = !show;
    if (!OpenDisplayWindow(options)) return false;
  } else if (main == nullptr && !title.empty()) {
    SDL_SetWindowTitle(DisplaySdlWindow(), title.c_str());
  }
  SDL_Window* window = DisplaySdlWindow();
  SDL_Renderer* renderer = DisplaySdlRenderer();
  if (show) SDL_ShowWindow(window);
  if (!g_imguiContext) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    AddBoxFont(io.Fonts);
    ImGui::StyleColorsLight();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 0.0f;
    style.FrameBorderSize = 1.0f;
    g_imguiContext = true;
  }
  // The display may have made a new window or renderer since the last time.
  if (g_imguiWindow != window) {
    if (g_imguiWindow != nullptr) ImGui_ImplSDL2_Shutdown();
    ImGui_ImplSDL2_InitForSDLRenderer(window);
    g_imguiWindow = window;
  }
  if (g_imguiRenderer != renderer) {
    if (g_imguiRenderer != nullptr) ImGui_ImplSDLRenderer_Shutdown();
    ImGui_ImplSDLRenderer_Init(renderer);
    g_imguiRenderer = renderer;
  }
  return true;
}

int VirtualKeyOf(SDL_Scancode scancode) {
  for (const VirtualKeyScancode& pair : VirtualKeyScancodes())
    if (pair.scancode == static_cast<int>(scancode)) return pair.virtualKey;
  return 0;
}

// A box's own loop takes the events the main loop would otherwise have read, so the keys
// the game sees are as they were when the box came up: the key that asked for the box
// still reads as held once it closes, and a game that asks for a box while a key is held
// would ask again at once. The keyboard is read afresh before the box hands back, on the
// main thread, so that the thread waiting for the box's answer sees the keys as they are.
// As the last box closes, the main window takes the keyboard back: a key down now (the Esc
// that cancelled the box, held on) reaches it only once released and pressed again.
void PublishInputAfterBox() {
  SDL_PumpEvents();
  PublishInputFromSdl();
  if (g_nDepth == 0) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_DISABLE);
    MainWindowTakesKeyboard();
  }
}

// The keys held as the box that reads the events now took the keyboard; one for all boxes,
// as only the innermost reads.
cHeldKeyGate g_heldKeys;

// ImGui reads the keyboard only from the events a box's own loop takes; the game's loop
// takes the rest. A key released between two boxes, or in a box over another one, would
// read as held for ever, and a held Return repeats: the Return that confirmed one box
// would confirm the next as soon as its name field has the focus. Every box starts and
// ends with no key held and no character waiting (one typed into the box over it would
// reach its field), and a key still down as a box opens, or as the box over it closes, is
// held back from it until released (held_keys.h).
void ForgetKeysOfOtherLoops() {
  if (g_imguiContext) {
    ImGui::GetIO().ClearInputKeys();
    ImGui::GetIO().ClearInputCharacters();
  }
  // As the events read so far left it: reading more now would read keys typed ahead before
  // a text field has turned text input on, and they would type nothing. A key whose press
  // is still to be read is one the box reads as pressed.
  int count = 0;
  const Uint8* down = SDL_GetKeyboardState(&count);
  g_heldKeys.TakeKeyboard(down, count);
  // A key down in another window as the box's window takes the keyboard's focus is known
  // only from the display's own events (x11_window.h), read while a box runs.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

// What the display says of its keys, for the keys held since before the box's window had
// the keyboard's focus.
void ReadDisplayKeys(const SDL_Event& event) {
  const cDisplayKeyNotice notice = DisplayKeyNoticeOf(event);
  switch (notice.kind) {
    case cDisplayKeyNotice::eKind::kFocused: g_heldKeys.DisplayFocused(); break;
    case cDisplayKeyNotice::eKind::kKeysDown: g_heldKeys.DisplayKeysDown(notice.keys); break;
    case cDisplayKeyNotice::eKind::kKeyDown: g_heldKeys.DisplayKey(notice.code, true); break;
    case cDisplayKeyNotice::eKind::kKeyUp: g_heldKeys.DisplayKey(notice.code, false); break;
    case cDisplayKeyNotice::eKind::kNone: break;
  }
}

// A key as a box's loop hands it on: the virtual key, and for the file box's list what
// the key types and when.
struct cHostKey {
  int vk = 0;
  bool bDown = false;
  bool bShift = false;
  char letter = 0;  // the key's printable ASCII character, 0 for none
  std::uint32_t timeMs = 0;
};

// One pass of the loop: events in, a frame drawn by `draw`, out to the window. Events
// that a person makes are handed to `onEvent` first (keys, the close request).
// `terminate` ends the box whatever it holds (a request to end the program: nobody is
// there to answer); without one, `close` does.
struct cFrameHandlers {
  // True when the key is to take effect only once what was typed before it has reached
  // its field: the events after it wait for the next pass.
  std::function<bool(const cHostKey& key)> key;
  std::function<void()> close;
  std::function<void(const std::string& utf8)> composing;
  std::function<void()> terminate;
  // Whether key presses and typed text go to the UI's widgets (an edit field); unset: they
  // do. A release always goes, so that no key reads as held once the field has the focus.
  std::function<bool()> keysToUi;
};

void Terminate(const cFrameHandlers& handlers) {
  if (handlers.terminate)
    handlers.terminate();
  else if (handlers.close)
    handlers.close();
}

cHostKey HostKeyOf(const SDL_KeyboardEvent& key) {
  cHostKey out;
  out.vk = VirtualKeyOf(key.keysym.scancode);
  out.bDown = key.type == SDL_KEYDOWN;
  out.bShift = (key.keysym.mod & KMOD_SHIFT) != 0;
  if (key.keysym.sym >= 0x21 && key.keysym.sym < 0x7F) out.letter = static_cast<char>(key.keysym.sym);
  out.timeMs = key.timestamp;
  return out;
}

// Whether the UI is to see the event. Tab never reaches it: the hosts move the focus
// themselves, and the UI's own Tab would move it among its edit fields behind their backs.
bool ForTheUi(const SDL_Event& event, const cFrameHandlers& handlers) {
  switch (event.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Esc neither: it is the box's cancel, and the UI's own would put back the text its
      // field had when it took the keyboard and leave the field without the keyboard.
      if (event.key.keysym.scancode == SDL_SCANCODE_TAB || event.key.keysym.scancode == SDL_SCANCODE_ESCAPE) return false;
      // Shift, Ctrl, Alt and the system keys always: the field reads them as held later.
      if (event.key.keysym.scancode >= SDL_SCANCODE_LCTRL && event.key.keysym.scancode <= SDL_SCANCODE_RGUI) return true;
      return event.type == SDL_KEYUP || !handlers.keysToUi || handlers.keysToUi();
    case SDL_TEXTINPUT:
    case SDL_TEXTEDITING:
      return !handlers.keysToUi || handlers.keysToUi();
    default:
      return true;
  }
}

void PumpEvents(const cFrameHandlers& handlers) {
  // A request to end the program (SDL_QUIT, or SIGHUP, SIGINT or SIGTERM) closes this box
  // and every box opened after it, and the main loop then closes the program in order; a
  // box that swallowed it would leave the player running until it is killed without its
  // close steps.
  if (TerminationRequested()) {
    Terminate(handlers);
    return;
  }
  SDL_Event event;
  // Wait a little for the first event, so an idle dialog does not spin the processor.
  if (SDL_WaitEventTimeout(&event, 30) == 0) return;
  do {
    if (event.type == SDL_SYSWMEVENT) {
      ReadDisplayKeys(event);
      continue;
    }
    // A key held since before the box took the keyboard answers nothing here, nor does
    // what its presses type.
    if ((event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) &&
        !g_heldKeys.Passes(static_cast<int>(event.key.keysym.scancode), event.type == SDL_KEYDOWN))
      continue;
    if (event.type == SDL_TEXTEDITING) g_heldKeys.Composing();
    if (event.type == SDL_TEXTINPUT && !g_heldKeys.PassesText()) continue;
    if (ForTheUi(event, handlers)) ImGui_ImplSDL2_ProcessEvent(&event);
    switch (event.type) {
      case SDL_QUIT:
        RequestTermination();
        Terminate(handlers);
        break;
      case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE && handlers.close) handlers.close();
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (handlers.key) {
          const cHostKey key = HostKeyOf(event.key);
          if (key.vk != 0 && handlers.key(key)) return;
        }
        break;
      case SDL_TEXTEDITING:
        if (handlers.composing) handlers.composing(event.edit.text);
        break;
      case SDL_TEXTINPUT:
        if (handlers.composing) handlers.composing("");
        break;
      default:
        break;
    }
  } while (SDL_PollEvent(&event) != 0);
}

// Text input (and the input method) runs exactly while a text field has the focus, from
// before the first event a box reads: the host gives a key its character as it reads the
// key from the display, so a key read while text input is off has none. Turned off, it
// keeps the text already typed: SDL would drop it, and with it the keys typed ahead for the
// box beneath the one that turns it off (Return, "n" and a new name typed at once into
// the save box, the question between them reading no text).
void SetTextInput(bool on) {
  if (on && !SDL_IsTextInputActive()) {
    SDL_StartTextInput();
  } else if (!on && SDL_IsTextInputActive()) {
    // Taken out in one call and put back in the same order: SDL keeps what a display event
    // carries (SDL_SYSWMEVENT) only until its next call to take events.
    std::vector<SDL_Event> waiting(64);
    int count = 0;
    while ((count = SDL_PeepEvents(waiting.data(), static_cast<int>(waiting.size()), SDL_PEEKEVENT, SDL_FIRSTEVENT,
                                   SDL_LASTEVENT)) == static_cast<int>(waiting.size()))
      waiting.resize(waiting.size() * 2);
    count = count > 0 ? SDL_PeepEvents(waiting.data(), count, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) : 0;
    SDL_StopTextInput();
    if (count > 0) SDL_PeepEvents(waiting.data(), count, SDL_ADDEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
}

// Whether a box's loop reads events before its next frame. A field given the focus in a
// frame takes it as the next frame is drawn; until then a character typed would find no
// field to go to. So the first frame of a box is drawn before any event is read, and a
// frame that gave a field the focus is followed at once by one more, without reading.
class cEventGate {
 public:
  bool ReadEvents() const { return m_bRead; }
  void FrameDrawn(bool focusGiven) {
    m_bRead = !focusGiven || m_bHeld;
    m_bHeld = !m_bRead;
  }
  // The next frame is to give a field the focus (a refused choice gives it back to the name
  // field): the events wait until the field has it, as when the box opens, so that a name
  // typed ahead reaches it.
  void FocusToGive() { m_bRead = m_bHeld = false; }

 private:
  bool m_bRead = false;
  bool m_bHeld = false;
};

// `room`, when given, is the screen the UI lays itself out on in place of the window's: a
// box fitted to its window takes its size from its content alone, since ImGui keeps a
// window that fits itself within the screen.
void BeginFrame(ImVec2 room = ImVec2(0, 0)) {
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  if (room.x > 0 && room.y > 0) ImGui::GetIO().DisplaySize = room;
  ImGui::NewFrame();
}

void EndFrame() {
  ImGui::Render();
  SDL_Renderer* renderer = DisplaySdlRenderer();
  int logicalW = 0, logicalH = 0;
  SDL_RenderGetLogicalSize(renderer, &logicalW, &logicalH);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  // The last frame of the game, scaled as the game shows it; the UI at the window's pixels.
  if (SDL_Texture* frame = DisplaySdlTexture()) SDL_RenderCopy(renderer, frame, nullptr, nullptr);
  SDL_RenderSetLogicalSize(renderer, 0, 0);
  SDL_RenderSetScale(renderer, 1.0f, 1.0f);
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
  SDL_RenderPresent(renderer);
  if (logicalW > 0 && logicalH > 0) SDL_RenderSetLogicalSize(renderer, logicalW, logicalH);
}

// Where the main window's client area starts on the screen.
POINT MainOrigin() {
  RECT rect{};
  if (GetWindowRect(GetMainWindowHandle(), &rect)) return POINT{rect.left, rect.top};
  int x = 0, y = 0;
  if (SDL_Window* window = DisplaySdlWindow()) SDL_GetWindowPosition(window, &x, &y);
  return POINT{x, y};
}

// --- text of edit fields: CP932 with CR LF inside, UTF-8 with LF on screen ---

std::string Shown(const std::string& cp932) { return cCp932CaretMap(cp932).Utf8(); }

std::string Stored(const std::string& utf8) {
  std::string cp932;
  FieldTextToCp932(utf8, cp932);
  return cp932;
}

// Byte offset in the CP932 text of a field caret, and back; always on a character boundary.
int StoredOffset(const std::string& utf8, int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(utf8.size()));
  // Measured on the field's text up to the caret, so that a character CP932 cannot hold
  // (stored as "?") still moves the caret by its own length.
  return static_cast<int>(Stored(utf8.substr(0, static_cast<std::size_t>(caret))).size());
}

int ShownOffset(const std::string& cp932, int offset) {
  return static_cast<int>(cCp932CaretMap(cp932).ToUtf8(static_cast<std::size_t>(std::max(offset, 0))));
}

struct cEditSync {
  cHostWindow* control;
  bool rewrite;  // the control's text or selection changed behind the field
};

int EditCallback(ImGuiInputTextCallbackData* data) {
  auto* sync = static_cast<cEditSync*>(data->UserData);
  DialogControlState& c = sync->control->control;
  if (sync->rewrite) {
    const std::string shown = Shown(c.text);
    data->DeleteChars(0, data->BufTextLen);
    data->InsertChars(0, shown.c_str());
    data->SelectionStart = ShownOffset(c.text, c.nSelStart);
    data->SelectionEnd = data->CursorPos = ShownOffset(c.text, c.nSelEnd);
    sync->rewrite = false;
  } else {
    const std::string text(data->Buf, static_cast<std::size_t>(data->BufTextLen));
    c.nSelStart = StoredOffset(text, std::min(data->SelectionStart, data->SelectionEnd));
    c.nSelEnd = StoredOffset(text, std::max(data->SelectionStart, data->SelectionEnd));
    if (data->SelectionStart == data->SelectionEnd) c.nSelStart = c.nSelEnd = StoredOffset(text, data->CursorPos);
  }
  return 0;
}

// What a person did in this frame, applied once the frame is out.
struct cPending {
  HWND click = nullptr;
  HWND edited = nullptr;
  std::string editedText;  // CP932
  int selStart = 0, selEnd = 0;
  HWND scrolled = nullptr;
  int scrollPos = 0;
  HWND rightClicked = nullptr;
  bool close = false;
};

// The text each edit field showed last, to see changes made behind it.
struct cShownEdit {
  HWND control;
  std::string text;
  int selStart, selEnd;
  // The program gave the field the keyboard (SetFocus, Tab): as it takes it, the field is
  // given the control's text and selection. The UI keeps what the field held when it last
  // had the keyboard in this box, and would put that caret back instead: Tab away and back
  // would leave the caret where typing left it, not the text selected.
  bool bFocusGiven;
};
std::vector<cShownEdit> g_shownEdits;
// The edit field last given the keyboard focus: a focus the program moves (SetFocus, Tab)
// is handed to the field once.
HWND g_focusGiven = nullptr;
// Set when a frame gave a field the keyboard focus (it takes it in the next frame).
bool g_bFocusAsked = false;

// The depth of boxes a box's window was drawn at, which its name ends with ("###files2"),
// its parts' windows too; 0 for a window of no box.
int BoxDepthOf(const ImGuiWindow& window) {
  const std::string_view name = window.RootWindow != nullptr ? window.RootWindow->Name : window.Name;
  std::size_t digits = name.size();
  while (digits > 0 && name[digits - 1] >= '0' && name[digits - 1] <= '9') --digits;
  if (digits == name.size() || name.size() - digits > 4 || name.rfind("###") == std::string_view::npos) return 0;
  int depth = 0;
  for (std::size_t i = digits; i < name.size(); ++i) depth = depth * 10 + (name[i] - '0');
  return depth;
}

// The UI keeps, by the ids of the items, what the field with the keyboard holds (its
// text, caret, selection and undo), the item that has the keyboard or the mouse, a focus
// asked for and not yet given, and the drop-down lists open; and, by the names of the
// windows, where a list was scrolled. The ids and names repeat from one box to the next
// (each save box's name field and list, each name box's edit), so a box would take over
// what the box before left: the name typed into a cancelled save box, with its caret, in
// place of the name the new box proposes. Every box opens with none of it, and leaves none
// of it as it closes: its fields take their text from the box as they take the keyboard,
// the box under a closing one gives the keyboard to its field again, and its lists start
// at the top. Called with g_nDepth the boxes that stay open, before a box counts itself
// in and after it counted itself out.
void StartWidgetsAfresh() {
  g_focusGiven = nullptr;
  if (!g_imguiContext) return;
  ImGui::ClearActiveID();
  ImGui::FocusWindow(nullptr);
  ImGui::ClosePopupsOverWindow(nullptr, false);
  ImGuiContext& context = *ImGui::GetCurrentContext();
  // Emptied in place, not assigned a new one: the UI's vectors copy from a null buffer when
  // assigned an empty one. A field takes over the kept state only when it has the kept id;
  // under none, the next field to take the keyboard starts its text, caret and undo anew.
  ImGuiInputTextState& kept = context.InputTextState;
  kept.ClearFreeMemory();
  kept.ID = 0;
  kept.CurLenW = kept.CurLenA = 0;
  kept.Stb = ImStb::STB_TexteditState();
  for (ImGuiWindow* window : context.Windows)
    if (BoxDepthOf(*window) > g_nDepth) {
      window->Scroll = ImVec2(0, 0);
      window->ScrollTarget = ImVec2(FLT_MAX, FLT_MAX);
    }
}

// Whether the dialog's focus is on a field that takes text.
bool DialogTakesText(const cHostWindow& dialog) {
  const cHostWindow* c = FindHostWindow(dialog.focus);
  return c != nullptr && c->control.kind == eDialogItemKind::kEdit && c->control.bEnabled && c->control.bVisible &&
         (c->control.style & ES_READONLY) == 0;
}

// A frame of the keyboard's focus: four filled strips two pixels wide on whole pixels, its
// outer edge `outset` pixels outside the rectangle, the same on every renderer. A stroked
// rectangle would be an anti-aliased line drawn from the font texture, which each renderer
// samples and rounds its own way (one, two or three pixels wide).
void DrawFocusFrame(ImVec2 min, ImVec2 max, float outset) {
  constexpr float kWidth = 2.0f;
  const float left = std::floor(min.x) - outset, top = std::floor(min.y) - outset;
  const float right = std::ceil(max.x) + outset, bottom = std::ceil(max.y) + outset;
  ImDrawList* draw = ImGui::GetWindowDrawList();
  const ImU32 colour = ImGui::GetColorU32(ImGuiCol_NavHighlight);
  draw->AddRectFilled(ImVec2(left, top), ImVec2(right, top + kWidth), colour);
  draw->AddRectFilled(ImVec2(left, bottom - kWidth), ImVec2(right, bottom), colour);
  draw->AddRectFilled(ImVec2(left, top + kWidth), ImVec2(left + kWidth, bottom - kWidth), colour);
  draw->AddRectFilled(ImVec2(right - kWidth, top + kWidth), ImVec2(right, bottom - kWidth), colour);
}

// The focus frame around the item last drawn, in the colour the file box frames its
// focused part with.
void FrameFocus() { DrawFocusFrame(ImGui::GetItemRectMin(), ImGui::GetItemRectMax(), 3.0f); }

// A message box's button last drawn: its accelerator letter underlined, as the system
// marks it, and the focus frame when it has the focus.
void DrawButtonMarks(const cButtonLabel& label, bool focused) {
  const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
  if (label.accelerator != 0) {
    // The button centres its label; the letter is one byte, ASCII.
    const ImVec2 whole = ImGui::CalcTextSize(label.text.c_str());
    const float before = ImGui::CalcTextSize(label.text.c_str(), label.text.c_str() + label.at).x;
    const float width = ImGui::CalcTextSize(label.text.c_str() + label.at, label.text.c_str() + label.at + 1).x;
    const float x = (min.x + max.x - whole.x) / 2 + before;
    const float y = (min.y + max.y + whole.y) / 2;
    // A filled strip on whole pixels, as the focus frame, so that every renderer draws it alike.
    ImGui::GetWindowDrawList()->AddRectFilled(ImVec2(std::floor(x), std::floor(y)), ImVec2(std::floor(x + width), std::floor(y) + 1),
                                              ImGui::GetColorU32(ImGuiCol_Text));
  }
  if (focused) FrameFocus();
}

void DrawControl(cHostWindow& dialog, cHostWindow& window, ImVec2 origin, cPending& pending) {
  DialogControlState& c = window.control;
  if (!c.bVisible) return;
  const ImVec2 pos(origin.x + static_cast<float>(c.rect.left), origin.y + static_cast<float>(c.rect.top));
  const ImVec2 size(static_cast<float>(c.rect.right - c.rect.left), static_cast<float>(c.rect.bottom - c.rect.top));
  const std::string label = Shown(c.text) + "##" + std::to_string(c.nId);
  ImGui::SetCursorScreenPos(pos);
  ImGui::BeginDisabled(!c.bEnabled);
  switch (c.kind) {
    case eDialogItemKind::kStatic:
      ImGui::PushTextWrapPos(pos.x + size.x - ImGui::GetWindowPos().x);
      ImGui::TextUnformatted(Shown(c.text).c_str());
      ImGui::PopTextWrapPos();
      break;
    case eDialogItemKind::kGroupBox: {
      ImDrawList* draw = ImGui::GetWindowDrawList();
      const float half = ImGui::GetTextLineHeight() / 2;
      draw->AddRect(ImVec2(pos.x, pos.y + half), ImVec2(pos.x + size.x, pos.y + size.y), ImGui::GetColorU32(ImGuiCol_Border));
      ImGui::SetCursorScreenPos(ImVec2(pos.x + 6, pos.y));
      ImGui::TextUnformatted(Shown(c.text).c_str());
      break;
    }
    case eDialogItemKind::kPushButton:
    case eDialogItemKind::kDefPushButton: {
      const bool isDefault = c.kind == eDialogItemKind::kDefPushButton;
      if (isDefault) ImGui::PushStyleVar(ImGuiStyleVar_FrameBorderSize, 2.0f);
      if (ImGui::Button(label.c_str(), size)) pending.click = window.handle;
      if (isDefault) ImGui::PopStyleVar();
      if (dialog.focus == window.handle) FrameFocus();
      break;
    }
    case eDialogItemKind::kCheckBox: {
      bool checked = c.nCheck != 0;
      if (ImGui::Checkbox(label.c_str(), &checked)) pending.click = window.handle;
      if (dialog.focus == window.handle) FrameFocus();
      break;
    }
    case eDialogItemKind::kRadioButton:
      if (ImGui::RadioButton(label.c_str(), c.nCheck != 0)) pending.click = window.handle;
      if (dialog.focus == window.handle) FrameFocus();
      break;
    case eDialogItemKind::kEdit: {
      auto shownIt = std::find_if(g_shownEdits.begin(), g_shownEdits.end(),
                                  [&](const cShownEdit& e) { return e.control == window.handle; });
      if (shownIt == g_shownEdits.end()) {
        g_shownEdits.push_back({window.handle, "\x01", -1, -1, false});  // never equal: the first frame writes it
        shownIt = g_shownEdits.end() - 1;
      }
      std::string buffer = Shown(c.text);
      buffer.resize(std::max<std::size_t>(buffer.size() * 2 + 64, 5120 * 3), '\0');
      ImGuiInputTextFlags flags = ImGuiInputTextFlags_CallbackAlways;
      if ((c.style & ES_READONLY) != 0) flags |= ImGuiInputTextFlags_ReadOnly;
      ImGui::PushItemWidth(size.x);
      if (dialog.focus == window.handle && g_focusGiven != window.handle && c.bEnabled) {
        ImGui::SetKeyboardFocusHere();
        g_focusGiven = window.handle;
        g_bFocusAsked = true;
        shownIt->bFocusGiven = true;
      }
      cEditSync sync{&window, shownIt->bFocusGiven || shownIt->text != c.text || shownIt->selStart != c.nSelStart ||
                                  shownIt->selEnd != c.nSelEnd};
      const std::string id = "##edit" + std::to_string(c.nId);
      bool changed = false;
      if ((c.style & ES_MULTILINE) != 0)
        changed = ImGui::InputTextMultiline(id.c_str(), buffer.data(), buffer.size(), size, flags, &EditCallback, &sync);
      else
        changed = ImGui::InputText(id.c_str(), buffer.data(), buffer.size(), flags, &EditCallback, &sync);
      ImGui::PopItemWidth();
      // Active, the field has run the callback, which wrote the control into it.
      if (ImGui::IsItemActive()) shownIt->bFocusGiven = false;
      // A click takes the focus to the field; a focus moved on (Tab, SetFocus) takes it away.
      if (ImGui::IsItemActivated()) dialog.focus = g_focusGiven = window.handle;
      else if (ImGui::IsItemActive() && dialog.focus != window.handle) ImGui::ClearActiveID();
      if (g_focusGiven == window.handle && dialog.focus != window.handle) g_focusGiven = nullptr;
      if (changed) {
        pending.edited = window.handle;
        pending.editedText = Stored(std::string(buffer.c_str()));
        pending.selStart = c.nSelStart;
        pending.selEnd = c.nSelEnd;
      }
      shownIt->text = changed ? pending.editedText : c.text;
      shownIt->selStart = c.nSelStart;
      shownIt->selEnd = c.nSelEnd;
      // The open composition is shown under the field until it is committed.
      if (ImGui::IsItemActive() && !dialog.composition.empty()) {
        ImGui::SetCursorScreenPos(ImVec2(pos.x, pos.y + size.y + 2));
        ImGui::TextColored(ImVec4(0.1f, 0.1f, 0.6f, 1.0f), "%s", Cp932ToUtf8(dialog.composition).c_str());
      }
      const SDL_Rect where{static_cast<int>(pos.x), static_cast<int>(pos.y), static_cast<int>(size.x), static_cast<int>(size.y)};
      if (ImGui::IsItemActive()) SDL_SetTextInputRect(&where);
      break;
    }
    case eDialogItemKind::kIcon:
      break;
    case eDialogItemKind::kScrollBar: {
      // Drawn as a slider over the bar's positions; a drag is the thumb's track.
      const SCROLLINFO& bar = window.scroll[SB_CTL];
      const int last = std::max(bar.nMin, bar.nMax - std::max(static_cast<int>(bar.nPage) - 1, 0));
      int pos = bar.nPos;
      const std::string id = "##scroll" + std::to_string(c.nId);
      bool moved = false;
      if ((c.style & SBS_VERT) != 0) {
        moved = ImGui::VSliderInt(id.c_str(), size, &pos, bar.nMin, last);
      } else {
        ImGui::PushItemWidth(size.x);
        moved = ImGui::SliderInt(id.c_str(), &pos, bar.nMin, last);
        ImGui::PopItemWidth();
      }
      if (moved) {
        pending.scrolled = window.handle;
        pending.scrollPos = pos;
      }
      if (ImGui::IsItemHovered() && ImGui::IsMouseReleased(ImGuiMouseButton_Right)) pending.rightClicked = window.handle;
      break;
    }
  }
  ImGui::EndDisabled();
}

constexpr ImGuiWindowFlags kBoxFlags =
    ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoMove;

}  // namespace

bool CanShowOnScreen() { return VideoShowsWindows(); }
bool OnScreenSeenPossible() { return g_bSeenPossible.load(); }

INT_PTR RunDialogOnScreen(cHostWindow& dialog, std::string& error) {
  if (!VideoShowsWindows() || !EnsureScreen()) {
    error = "no display to show the dialog on";
    return -1;
  }
  ForgetKeysOfOtherLoops();
  StartWidgetsAfresh();
  ++g_nDepth;
  cFrameHandlers handlers;
  // The keys the dialog manager acts on (Tab, Return, Escape) wait until the text typed
  // before them is in its field: "JRN" and Return read in one pass keep "JRN".
  int managed = 0;
  bool managedShift = false;
  handlers.key = [&](const cHostKey& key) {
    if (key.bDown && (key.vk == VK_TAB || key.vk == VK_RETURN || key.vk == VK_ESCAPE)) {
      managed = key.vk;
      managedShift = key.bShift;
      return true;
    }
    HostKey(dialog, key.vk, key.bDown);
    return false;
  };
  handlers.close = [&] { HostClose(dialog); };
  handlers.terminate = [&] {
    HostClose(dialog);
    if (!dialog.bEnded) EndDialog(dialog.handle, IDCANCEL);
  };
  handlers.composing = [&](const std::string& utf8) { dialog.composition = Utf8ToCp932(utf8); };
  cEventGate gate;
  while (!dialog.bEnded) {
    SetTextInput(DialogTakesText(dialog));
    if (gate.ReadEvents()) PumpEvents(handlers);
    if (dialog.bEnded) break;
    g_bFocusAsked = false;
    BeginFrame();
    cPending pending;
    const POINT origin = MainOrigin();
    const float titleHeight = ImGui::GetFontSize() + ImGui::GetStyle().FramePadding.y * 2;
    ImGui::SetNextWindowPos(ImVec2(static_cast<float>(dialog.rect.left - origin.x),
                                   static_cast<float>(dialog.rect.top - origin.y)));
    ImGui::SetNextWindowSize(ImVec2(static_cast<float>(dialog.nClientW), static_cast<float>(dialog.nClientH) + titleHeight));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    bool open = true;
    const std::string caption = Shown(dialog.text) + "###dialog" + std::to_string(g_nDepth);
    if (ImGui::Begin(caption.c_str(), &open, kBoxFlags)) {
      const ImVec2 client(ImGui::GetWindowPos().x, ImGui::GetWindowPos().y + titleHeight);
      for (HWND handle : dialog.controls)
        if (cHostWindow* control = FindHostWindow(handle)) DrawControl(dialog, *control, client, pending);
    }
    ImGui::End();
    ImGui::PopStyleVar();
    EndFrame();
    gate.FrameDrawn(g_bFocusAsked);
    if (!open) pending.close = true;
    if (pending.edited != nullptr)
      HostEditChanged(dialog, pending.edited, pending.editedText, pending.selStart, pending.selEnd);
    if (pending.click != nullptr) HostClick(dialog, pending.click);
    if (pending.scrolled != nullptr) HostScroll(dialog, pending.scrolled, pending.scrollPos);
    if (pending.rightClicked != nullptr) HostRightClick(dialog, pending.rightClicked);
    if (pending.close) HostClose(dialog);
    if (managed != 0) HostKey(dialog, std::exchange(managed, 0), true, managedShift);
  }
  --g_nDepth;
  StartWidgetsAfresh();
  std::erase_if(g_shownEdits, [&](const cShownEdit& e) {
    return std::find(dialog.controls.begin(), dialog.controls.end(), e.control) != dialog.controls.end();
  });
  SetTextInput(false);
  ForgetKeysOfOtherLoops();
  PublishInputAfterBox();
  return dialog.result;
}

bool ShowMessageBoxOnScreen(const MessageBoxRecord& box, int& answer) {
  if (!VideoShowsWindows()) return false;
  // Before the game's window is shown the box is a window of its own size.
  cBoxWindowFit fit;
  if (!EnsureScreen(Cp932ToUtf8(box.caption), !fit.Fits())) return false;
  fit.Took(DisplaySdlWindow());
  cMessageBoxKeys keys(box.type);
  std::vector<cButtonLabel> labels;
  for (const cMessageBoxButton& button : keys.Buttons()) labels.push_back(SplitAccelerator(T(button.label)));
  answer = 0;
  ForgetKeysOfOtherLoops();
  StartWidgetsAfresh();
  ++g_nDepth;
  cFrameHandlers handlers;
  handlers.key = [&](const cHostKey& key) {
    answer = keys.Press(cMessageBoxKey{key.vk, key.bShift, key.letter, key.bDown});
    return answer != 0;
  };
  // The close request answers as Esc does; a box without a cancelling button stays.
  handlers.close = [&] { answer = keys.Cancel(); };
  handlers.terminate = [&] { answer = keys.Unattended(); };
  const std::string caption = Cp932ToUtf8(box.caption) + "###box" + std::to_string(g_nDepth);
  const std::string text = Cp932ToUtf8(box.text);
  while (answer == 0) {
    SetTextInput(false);
    PumpEvents(handlers);
    if (answer != 0) break;
    // A box fitted to its window fills it from its corner; its size comes from its text
    // and buttons alone, laid out as on the desktop, never from the window it fits.
    ImVec2 desktop(0, 0);
    if (fit.Fits()) {
      int width = 0, height = 0;
      fit.Desktop(width, height);
      desktop = ImVec2(static_cast<float>(width), static_cast<float>(height));
    }
    BeginFrame(desktop);
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    if (fit.Fits())
      ImGui::SetNextWindowPos(ImVec2(0, 0), ImGuiCond_Always);
    else
      ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::SetNextWindowSizeConstraints(ImVec2(200, 0), ImVec2(std::max(200.0f, display.x - 20), display.y - 20));
    ImVec2 drawn(0, 0);
    if (ImGui::Begin(caption.c_str(), nullptr, kBoxFlags | ImGuiWindowFlags_AlwaysAutoResize)) {
      ImGui::PushTextWrapPos(std::min(560.0f, display.x - 40));
      ImGui::TextUnformatted(text.c_str());
      ImGui::PopTextWrapPos();
      ImGui::Spacing();
      for (std::size_t i = 0; i < labels.size(); ++i) {
        if (i > 0) ImGui::SameLine();
        const std::string id = labels[i].text + "##button" + std::to_string(i);
        if (ImGui::Button(id.c_str(), ImVec2(96, 0))) answer = keys.Buttons()[i].id;
        DrawButtonMarks(labels[i], static_cast<int>(i) == keys.Focus());
      }
    }
    drawn = ImGui::GetWindowSize();
    ImGui::End();
    EndFrame();
    if (fit.Fits()) fit.SizeTo(drawn.x, drawn.y);
  }
  --g_nDepth;
  StartWidgetsAfresh();
  ForgetKeysOfOtherLoops();
  PublishInputAfterBox();
  return true;
}

// --- the file browser ---

namespace {

struct cEntry {
  std::string name;  // as on disk (UTF-8, or raw bytes)
  bool bFolder;
};

std::vector<cEntry> ListFolder(const std::string& folder, const std::string& patterns) {
  std::vector<cEntry> entries;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      struct stat info {};
      if (stat((folder + "/" + name).c_str(), &info) != 0) continue;
      const bool isFolder = S_ISDIR(info.st_mode);
      if (!isFolder && !patterns.empty() && !MatchesFilePatterns(name, patterns)) continue;
      entries.push_back({name, isFolder});
    }
    closedir(dir);
  }
  std::sort(entries.begin(), entries.end(), [](const cEntry& a, const cEntry& b) {
    if (a.bFolder != b.bFolder) return a.bFolder;
    return a.name < b.name;
  });
  return entries;
}

const FileBrowserRequest* g_pBrowsing = nullptr;

int AskOverwriteOnScreen(const std::string& hostPath) {
  const std::size_t slash = hostPath.rfind('/');
  const std::string name = Utf8ToCp932(slash == std::string::npos ? hostPath : hostPath.substr(slash + 1));
  const std::string text = HostTextCp932(eHostText::kReplaceQuestion, name);
  return MessageBoxA(GetActiveWindow(), text.c_str(), g_pBrowsing != nullptr ? g_pBrowsing->title.c_str() : "",
                     MB_YESNO) == IDYES
             ? 1
             : 0;
}

// Where a part of the box was drawn, for the mouse to take the focus to it.
struct cPartRect {
  eFileBoxPart part;
  ImVec2 min, max;
};

// The open and save box on screen. Each pass of its loop reads the events (the keys go to
// the keyboard's state, cFileBoxKeys), draws a frame, and takes the choice when one was
// confirmed; each part of the frame is a step of its own.
class cFileBoxScreen {
 public:
  explicit cFileBoxScreen(const FileBrowserRequest& request);
  // 1 chosen (the paths in `result`), 0 cancelled.
  int Run(FileBrowserResult& result);

 private:
  cFrameHandlers Handlers();
  bool OnKey(const cHostKey& key);
  void Obey(eFileBoxCommand command);
  void ListFolderNow();
  void DrawFrame();
  void FocusWhereClicked();
  void DrawFolderRow();
  void DrawEntries();
  void DrawNameField();
  void DrawTypeAndButtons();
  void MarkPart(eFileBoxPart part, ImVec2 min, ImVec2 max);
  void TakeChoice(FileBrowserResult& result);

  const FileBrowserRequest& m_Request;
  cFileBoxKeys m_Keys;
  const std::string m_Caption;
  cEventGate m_Gate;
  std::vector<cPartRect> m_Parts;  // as the last frame drew them
  std::string m_Status;
  int m_nOutcome = -1;  // -1 running, 0 cancelled, 1 chosen
  bool m_bConfirm = false;
  bool m_bComposing = false;
  bool m_bNameActive = false;  // the name field took the keys in the last frame
  bool m_bFocusAsked = false;  // this frame gave the name field the focus
  char m_NameBuffer[1024] = {};
};

cFileBoxScreen::cFileBoxScreen(const FileBrowserRequest& request)
    : m_Request(request),
      m_Keys(FileBrowserStartFolder(request), Cp932ToUtf8(request.proposedName), static_cast<int>(request.filters.size()),
             request.bMultiSelect),
      m_Caption(Cp932ToUtf8(request.title) + "###files" + std::to_string(g_nDepth)) {}

int cFileBoxScreen::Run(FileBrowserResult& result) {
  const cFrameHandlers handlers = Handlers();
  ListFolderNow();
  while (m_nOutcome < 0) {
    SetTextInput(m_Keys.Focus() == eFileBoxPart::kName);
    if (m_Gate.ReadEvents()) PumpEvents(handlers);
    if (m_nOutcome >= 0) break;
    DrawFrame();
    if (m_bConfirm) TakeChoice(result);
  }
  return m_nOutcome;
}

cFrameHandlers cFileBoxScreen::Handlers() {
  cFrameHandlers handlers;
  handlers.key = [this](const cHostKey& key) { return OnKey(key); };
  handlers.close = [this] { m_nOutcome = 0; };
  handlers.composing = [this](const std::string& utf8) { m_bComposing = !utf8.empty(); };
  // The name field sees the keys only while it has the focus: elsewhere they move the
  // list's cursor, go up a folder or press a button.
  handlers.keysToUi = [this] { return m_Keys.Focus() == eFileBoxPart::kName; };
  return handlers;
}

bool cFileBoxScreen::OnKey(const cHostKey& key) {
  // While an input-method composition is open the keys belong to it (Return commits it).
  if (m_bComposing) return false;
  Obey(m_Keys.Press(cFileBoxKey{key.vk, key.bShift, key.letter, key.timeMs, key.bDown}));
  // The choice is taken with what was typed before the key, and nothing typed after it.
  return m_bConfirm;
}

void cFileBoxScreen::Obey(eFileBoxCommand command) {
  switch (command) {
    case eFileBoxCommand::kConfirm: m_bConfirm = true; break;
    case eFileBoxCommand::kCancel: m_nOutcome = 0; break;
    // At once, so that a letter read with the key that changed the folder finds its names.
    case eFileBoxCommand::kList: ListFolderNow(); break;
    case eFileBoxCommand::kNone: break;
  }
}

void cFileBoxScreen::ListFolderNow() {
  const std::string patterns = m_Request.filters.empty()
                                   ? std::string()
                                   : Cp932ToUtf8(m_Request.filters[static_cast<std::size_t>(m_Keys.Type())].second);
  std::vector<cFileBoxEntry> entries;
  for (const cEntry& entry : ListFolder(m_Keys.Folder(), patterns))
    entries.push_back(cFileBoxEntry{entry.name, ShownFileNameIn(m_Keys.Folder(), entry.name), entry.bFolder});
  m_Keys.SetEntries(std::move(entries));
}

void cFileBoxScreen::DrawFrame() {
  BeginFrame();
  m_bFocusAsked = false;
  FocusWhereClicked();
  m_Parts.clear();
  const ImVec2 display = ImGui::GetIO().DisplaySize;
  ImGui::SetNextWindowPos(ImVec2(display.x / 2, display.y / 2), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(600.0f, display.x - 10), std::min(420.0f, display.y - 10)));
  // A question box shown over this one took the focus with it.
  if (m_Keys.m_bFocusName) ImGui::SetNextWindowFocus();
  if (ImGui::Begin(m_Caption.c_str(), nullptr, kBoxFlags)) {
    DrawFolderRow();
    DrawEntries();
    DrawNameField();
    DrawTypeAndButtons();
    if (!m_Status.empty()) ImGui::TextColored(ImVec4(0.7f, 0.0f, 0.0f, 1.0f), "%s", m_Status.c_str());
  }
  ImGui::End();
  EndFrame();
  m_Gate.FrameDrawn(m_bFocusAsked);
}

// The first mouse button takes the keyboard's focus to the part it is pressed on, where
// the last frame drew it (an open drop-down list lies over the parts and keeps it).
void cFileBoxScreen::FocusWhereClicked() {
  if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left) || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId)) return;
  const ImVec2 at = ImGui::GetIO().MousePos;
  for (const cPartRect& part : m_Parts)
    if (at.x >= part.min.x && at.x < part.max.x && at.y >= part.min.y && at.y < part.max.y) {
      m_Keys.FocusBy(part.part);
      return;
    }
}

// Remembers where a part was drawn and frames it while it has the keyboard's focus.
void cFileBoxScreen::MarkPart(eFileBoxPart part, ImVec2 min, ImVec2 max) {
  m_Parts.push_back(cPartRect{part, min, max});
  if (m_Keys.Focus() != part || part == eFileBoxPart::kName) return;
  DrawFocusFrame(min, max, 2.0f);
}

void cFileBoxScreen::DrawFolderRow() {
  if (ImGui::Button("..")) Obey(m_Keys.GoUp());
  MarkPart(eFileBoxPart::kUp, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImGui::SameLine();
  ImGui::TextUnformatted(ShownFolderPath(m_Keys.Folder()).c_str());
}

void cFileBoxScreen::DrawEntries() {
  const float listHeight = ImGui::GetContentRegionAvail().y - ImGui::GetFrameHeightWithSpacing() * 3;
  int clicked = -1;
  bool twice = false;
  if (ImGui::BeginChild("##entries", ImVec2(0, listHeight), true)) {
    const float rowHeight = ImGui::GetTextLineHeightWithSpacing();
    m_Keys.m_nPageRows = std::max(1, static_cast<int>(ImGui::GetContentRegionAvail().y / rowHeight));
    const std::vector<cFileBoxEntry>& entries = m_Keys.Entries();
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
      const cFileBoxEntry& entry = entries[static_cast<std::size_t>(i)];
      const std::string label = entry.bFolder ? "[" + entry.shown + "]" : entry.shown;
      ImGui::PushID(i);
      if (ImGui::Selectable(label.c_str(), m_Keys.IsSelected(i), ImGuiSelectableFlags_AllowDoubleClick)) {
        clicked = i;
        twice = ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left);
      }
      ImGui::PopID();
      // The row the keys moved to scrolls into view, no further than needed.
      if (i == m_Keys.Cursor() && m_Keys.m_bShowCursor) {
        const ImRect& clip = ImGui::GetCurrentWindow()->InnerClipRect;
        if (ImGui::GetItemRectMin().y < clip.Min.y) ImGui::SetScrollHereY(0.0f);
        else if (ImGui::GetItemRectMax().y > clip.Max.y) ImGui::SetScrollHereY(1.0f);
        m_Keys.m_bShowCursor = false;
      }
    }
  }
  ImGui::EndChild();
  MarkPart(eFileBoxPart::kList, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  // Taken once the list is drawn: a folder opened by the click lists other entries.
  if (clicked >= 0) Obey(m_Keys.Click(clicked, m_Request.bMultiSelect && ImGui::GetIO().KeyCtrl, twice));
}

// The name field takes the keyboard focus when the box opens, when Tab brings it there,
// and again when a choice was refused or the overwrite question said No, with its text
// selected: as in the system's box, typing at once replaces the name and Return confirms.
void cFileBoxScreen::DrawNameField() {
  ImGui::TextUnformatted(T(eHostText::kFileName));
  ImGui::SameLine();
  ImGui::PushItemWidth(-1);
  const bool focused = m_Keys.Focus() == eFileBoxPart::kName;
  ImGuiInputTextFlags flags = ImGuiInputTextFlags_EnterReturnsTrue;
  // The text is selected as the field becomes active, so the flag stays until it is.
  if (m_Keys.m_bFocusName) flags |= ImGuiInputTextFlags_AutoSelectAll;
  if (focused && (m_Keys.m_bFocusName || !m_bNameActive)) {
    // The request takes effect when the field is drawn next.
    ImGui::SetKeyboardFocusHere();
    m_bFocusAsked = true;
  }
  const std::string& name = m_Keys.Name();
  const std::size_t length = std::min(name.size(), sizeof m_NameBuffer - 1);
  std::memcpy(m_NameBuffer, name.data(), length);
  m_NameBuffer[length] = '\0';
  if (ImGui::InputText("##name", m_NameBuffer, sizeof m_NameBuffer, flags)) m_bConfirm = true;
  m_bNameActive = ImGui::IsItemActive();
  if (m_bNameActive && focused) m_Keys.m_bFocusName = false;
  // The focus moved on (Tab): the field lets the keys go.
  if (m_bNameActive && !focused) {
    ImGui::ClearActiveID();
    m_bNameActive = false;
  }
  m_Keys.Name() = m_NameBuffer;
  MarkPart(eFileBoxPart::kName, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImGui::PopItemWidth();
}

void cFileBoxScreen::DrawTypeAndButtons() {
  if (!m_Request.filters.empty()) {
    const float width = ImGui::GetContentRegionAvail().x - 220;
    ImGui::PushItemWidth(width);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const std::string current = Cp932ToUtf8(m_Request.filters[static_cast<std::size_t>(m_Keys.Type())].first);
    if (ImGui::BeginCombo("##filter", current.c_str())) {
      for (std::size_t i = 0; i < m_Request.filters.size(); ++i)
        if (ImGui::Selectable(Cp932ToUtf8(m_Request.filters[i].first).c_str(), static_cast<int>(i) == m_Keys.Type()))
          Obey(m_Keys.ChooseType(static_cast<int>(i)));
      ImGui::EndCombo();
    }
    // Measured from where it starts: once open, the last item drawn is its drop-down list.
    MarkPart(eFileBoxPart::kType, at, ImVec2(at.x + width, at.y + ImGui::GetFrameHeight()));
    ImGui::PopItemWidth();
    ImGui::SameLine();
  }
  if (ImGui::Button(T(m_Request.bSave ? eHostText::kSave : eHostText::kOpen), ImVec2(100, 0))) m_bConfirm = true;
  MarkPart(eFileBoxPart::kConfirm, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  ImGui::SameLine();
  if (ImGui::Button(T(eHostText::kCancel), ImVec2(100, 0))) m_nOutcome = 0;
  MarkPart(eFileBoxPart::kCancel, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
}

// The choice, checked as the program will need it: every path must be a program path.
void cFileBoxScreen::TakeChoice(FileBrowserResult& result) {
  m_bConfirm = false;
  const std::vector<std::string>& selected = m_Keys.Selected();
  const std::vector<std::string> names = selected.size() > 1 ? selected : std::vector<std::string>{m_Keys.Name()};
  std::vector<std::string> paths;
  std::string why;
  g_pBrowsing = &m_Request;
  for (const std::string& name : names) {
    std::string path = ResolveTypedFileName(m_Request, m_Keys.Folder(), name, &AskOverwriteOnScreen, why);
    std::string program;
    if (!path.empty() && !HostPathToProgramPath(path, program, why)) path.clear();
    if (path.empty()) {
      paths.clear();
      break;
    }
    paths.push_back(path);
  }
  g_pBrowsing = nullptr;
  m_Status = Cp932ToUtf8(why);
  if (!paths.empty()) {
    result.hostPaths = paths;
    m_nOutcome = 1;
  } else {
    m_Keys.Refused();
    m_Gate.FocusToGive();
  }
}

}  // namespace

int RunFileBrowserOnScreen(const FileBrowserRequest& request, FileBrowserResult& result, std::string& error) {
  if (!VideoShowsWindows() || !EnsureScreen()) {
    error = "no display to show the file box on";
    return 0;
  }
  ForgetKeysOfOtherLoops();
  StartWidgetsAfresh();
  ++g_nDepth;
  cFileBoxScreen box(request);
  const int outcome = box.Run(result);
  --g_nDepth;
  StartWidgetsAfresh();
  SetTextInput(false);
  ForgetKeysOfOtherLoops();
  PublishInputAfterBox();
  return outcome;
}

}  // namespace tovrel_platform

void QueueHostKeyPress(int vk) {
  for (const tovrel_platform::VirtualKeyScancode& pair : tovrel_platform::VirtualKeyScancodes()) {
    if (pair.virtualKey != vk) continue;
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.state = SDL_PRESSED;
    event.key.keysym.scancode = static_cast<SDL_Scancode>(pair.scancode);
    event.key.keysym.sym = SDL_GetKeyFromScancode(event.key.keysym.scancode);
    SDL_PushEvent(&event);
    event.type = SDL_KEYUP;
    event.key.state = SDL_RELEASED;
    SDL_PushEvent(&event);
    return;
  }
}
