/*
 * Builds, presents, restores and ends the game's display on one of two software back ends: a
 * Direct3D-like device (lpDTCon, lpDevice) or a DirectDraw-like one with primary, back and fade
 * surfaces (lpDDCon, lpDD). DDInit records its settings in globals, ends any display still running
 * and picks the path. Which container is non-null then decides what each later call does; most
 * return early when theirs is missing. Frames reach the window through HandOver, from DDPresent on
 * the device path or DDFlip and DDShowPrimary on the other. After a loss DDRestoreSurface or
 * DDRestore rebuild surfaces from their files or mark them lost, and full-screen message boxes are
 * routed through dialog mode.
 */
#include "media/draw/dd_display.h"

#include <cstring>

#include "app/bounded_format.h"
#include "app/main_window_handle.h"
#include "app/report_log.h"
#include "media/draw/dd_blit.h"
#include "media/draw/dd_colour.h"
#include "media/draw/display_report.h"
#include "media/draw/font.h"
#include "platform/display_window.h"
#include "platform/message_queue.h"
#include "platform/win_window.h"
#include "platform/message_box.h"
#include "platform/win_time.h"

// 1 from a successful DDInit until DDEnd or DDInitGlobals sets it back to 0.
int g_bDDReady = 0;
// Nonzero for a windowed display; it picks the windowed or full-screen branches, the cursor
// handling and whether dialog mode does anything.
int g_bWindow = 1;

namespace {

// The full-screen window was minimised for the device lost last.
bool g_bMinimisedForLoss = false;

}  // namespace

// Non-null only on the Direct3D-like path; functions here test it, and lpDDCon, to tell the two
// paths apart.
DTCONTAINER* lpDTCon = nullptr;
// Non-null only on the DirectDraw-like path, made in DDInit before the full-screen or windowed
// set-up runs.
DDCONTAINER* lpDDCon = nullptr;

int g_bDirect3D = 0;
int g_nScreenWidth = 640;
int g_nBpp = 32;
// nBpp / 8 as DDInit sets it: 32 gives 4, 16 gives 2.
int g_nBytesPerPixel = 4;
int g_bVSync = 0;
// The caller's array of fixed surfaces and its count; DDEnd releases and DDRestore restores the
// first g_nFixedSurfaceCount of them.
DDSURFACEDEF* g_lpFixedSurfaceDef = nullptr;
int g_nFixedSurfaceCount = 0;
RECT g_rcClient{0, 0, 0, 0};
DWORD g_dwTransmit = 0;
// Texture channel layout: taken from a fixed table on the Direct3D-like path, read off the primary
// by DDInitColorMasks on the other.
DDPIXELMASKS g_TexMasks{};

// Made by DDInitD3D (lpDevice) or by the full-screen and windowed set-ups (lpDD, lpDDPalette);
// freed by DDEnd.
cSoftDevice* lpDevice = nullptr;
cSoftDirectDraw* lpDD = nullptr;
cSoftDDPalette* lpDDPalette = nullptr;

namespace {

// What DDInit was given and found, kept for the display's own use. Written on the main
// thread by DDInit at start-up and DDEnd at the end.
HWND g_hDDWnd = nullptr;
int g_nScreenHeight = 480;
int g_nBackBufferCount = 1;
int g_nRefreshRate = 60;
int g_bSetRefreshRate = 0;
DDSURFACEDATA* g_lpFixedSurface = nullptr;
BYTE g_bDDInitialized = 0;
int g_nDesktopBpp = 32;
DDPIXELMASKS g_BackMasks{};
cSoftD3D* lpD3D = nullptr;
int g_DDClipper = 0;  // 1 while the windowed primary has its clipper

}  // namespace

// Used by both paths: on the Direct3D-like one it wraps the device's back buffer, on the other it
// holds a DirectDraw surface.
DDSURFACEDATA g_BackBuffer;
// The virtual back buffer and work surface are made only on the Direct3D-like path, the primary
// only on the other.
DDSURFACEDATA g_VirBackBuffer;
DDSURFACEDATA g_WorkSD;
DDSURFACEDATA g_PrimarySD;
DDSURFACEDATA g_FadeSD;

namespace {

// Waited on by DDPresent only while vertical sync is off; null skips the wait.
FrameLimiterFn g_FrameLimiter = nullptr;

// Fixed channel layouts for the Direct3D-like path's 16- and 32-bit formats, chosen in DDInitD3D.
constexpr DDPIXELMASKS kMasksA1R5G5B5{10, 5, 0, 15, 31, 31, 31, 1};
constexpr DDPIXELMASKS kMasksR5G6B5{11, 5, 0, 16, 31, 63, 31, 0};
constexpr DDPIXELMASKS kMasksA8R8G8B8{16, 8, 0, 24, 255, 255, 255, 255};

// Counted on every DDSetDialogMode call, windowed ones included, before it decides whether to do
// anything.
int g_nDialogModeEntries = 0;
int g_nDialogModeExits = 0;

// The provider boxes went to before the display took them over; a box over the display is
// handed on to it, never back to MessageBoxA, which would route the box here again.
cMessageBoxProvider* g_pBoxesBeforeDisplay = nullptr;

// Brackets the box with dialog mode. If entering fails the box is only written to the error log
// and 0 is returned; otherwise it goes to the provider saved before routing, dialog mode is left
// again and 1 is returned.
int ShowOverDisplay(const MessageBoxRecord& box) {
  if (!DDSetDialogMode(1)) {
    WriteECf("DDMesBox 失敗! %s, %s", box.text.c_str(), box.caption.c_str());
    return 0;
  }
  ShowMessageBoxWith(g_pBoxesBeforeDisplay, box);
  DDSetDialogMode(0);
  return 1;
}

// While the display runs full screen every message box goes through here, so that the
// display is in dialog mode while the box shows.
class cFullScreenBoxes : public cMessageBoxProvider {
 public:
  int Show(const MessageBoxRecord& box) override { return ShowOverDisplay(box); }
};

// g_bRouted tells whether this is the current provider, so routing twice never saves it as its own
// predecessor.
cFullScreenBoxes g_FullScreenBoxes;
bool g_bRouted = false;

// Null copies as an empty name; the length is capped at MAX_PATH - 1 so the terminator always
// fits.
void CopyName(char (&dest)[MAX_PATH], const char* text) {
  if (text == nullptr) text = "";
  // Cut to the buffer, never inside a double-byte character.
  const std::size_t length = WholeCharLength(text, strnlen(text, MAX_PATH - 1));
  std::memcpy(dest, text, length);
  dest[length] = '\0';
}

void HideCursorFully() {
  // ShowCursor keeps a display counter; calling until it drops below 0 hides the cursor however
  // often it was shown before.
  while (ShowCursor(FALSE) >= 0) {
  }
}
void ShowCursorFully() {
  // The same counter raised until it reaches 0, so the cursor shows whatever hid it before.
  while (ShowCursor(TRUE) < 0) {
  }
}

// Only for the report line; an unlisted format gives an empty name.
const char* FormatName(D3DFORMAT format) {
  switch (format) {
    case D3DFMT_X8R8G8B8: return "X8R8G8B8";
    case D3DFMT_R5G6B5: return "R5G6B5";
    case D3DFMT_A1R5G5B5: return "A1R5G5B5";
    default: return "";
  }
}

// Vertical sync paces the game only on a display known to run at 60 Hz; on any other (or
// one that does not tell, like a virtual display) it is turned off, and the present waits
// for the frame limiter instead.
void ClearVSyncOffSixtyHertz() {
  // Example: a known 60 Hz display keeps g_bVSync; 75 Hz, or a rate the display does not tell,
  // clears it and writes the report.
  if (DisplayRefreshRateKnown() && DisplayRefreshRate() == 60) return;
  g_bVSync = 0;
  WriteReport("リフレッシュレートの変更に失敗しました！垂直同期が無効になります！");
}

// Opens the window the frames go to: the device's "creation". 1 on success.
int OpenWindowFor(bool bFullScreen) {
  // The window takes the screen size and vertical sync DDInit recorded, so those globals must be
  // set first.
  DisplayWindowOptions options;
  options.nWidth = g_nScreenWidth;
  options.nHeight = g_nScreenHeight;
  options.bFullScreen = bFullScreen;
  options.bVSync = g_bVSync != 0;
  if (OpenDisplayWindow(options)) return 1;
  WriteReport("%s", DisplayWindowError().c_str());
  return 0;
}

bool DDInitD3D(HWND, int nWidth, int nHeight, int nBpp) {
  // A driver level below 9 fails before anything is allocated.
  const int nDDI = GetDDIVersion();
  if (nDDI < 9) {
    WriteReport("ビデオカードのドライバがDirectX9をサポートしていません！ %d", nDDI);
    return false;
  }
  // From here lpD3D and lpDTCon exist even if a later step fails; the next DDInit sees them and
  // calls DDEnd first.
  lpD3D = new cSoftD3D();
  lpDTCon = new DTCONTAINER();
  DTCONTAINER& con = *lpDTCon;
  D3DPRESENT_PARAMETERS pp{};
  if (g_bWindow) {
    pp.Windowed = 1;
    if (g_bVSync) {
      // The desktop's rate cannot be changed from here: the test of a 60 Hz mode succeeds
      // only when the desktop already runs at 60 Hz.
      if (DisplayRefreshRate() != 60) WriteReport("ChangeDisplaySettings != DISP_CHANGE_SUCCESSFUL");
      lpD3D->nAdapterRefreshRate = DisplayRefreshRate();
      WriteReport("RefreshRate : %d", lpD3D->nAdapterRefreshRate);
      ClearVSyncOffSixtyHertz();
    }
  } else {
    pp.Windowed = 0;
    pp.BackBufferWidth = g_nScreenWidth;
    pp.BackBufferHeight = g_nScreenHeight;
    pp.FullScreen_RefreshRateInHz = 60;
    // Full screen keeps the desktop's mode, so its rate cannot be set to 60 Hz either.
    if (g_bVSync) {
      lpD3D->nAdapterRefreshRate = DisplayRefreshRate();
      WriteReport("RefreshRate : %d", lpD3D->nAdapterRefreshRate);
      ClearVSyncOffSixtyHertz();
    }
  }
  // Immediate presentation when vertical sync is off or was just turned off, so the frame limiter
  // paces the game instead.
  pp.PresentationInterval = g_bVSync ? D3DPRESENT_INTERVAL_DEFAULT : D3DPRESENT_INTERVAL_IMMEDIATE;
  con.nAdapter = 0;
  con.nDeviceType = 1;
  con.caps = g_SoftDeviceCaps;
  pp.SwapEffect = con.caps.bAlphaFullscreenFlipOrDiscard ? 1 : 3;
  con.bPow2 = con.caps.bPow2 ? 1 : 0;
  con.bSquareOnly = con.caps.bSquareOnly ? 1 : 0;
  con.bDynamicTex = con.caps.bDynamicTextures ? 1 : 0;
  // At 16 bits the windowed back buffer uses A1R5G5B5 and full screen R5G6B5, textures A1R5G5B5
  // either way; 32 bits leaves g_BackMasks as it was; any other depth fails.
  if (nBpp == 16) {
    con.nDispFormat = g_bWindow ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
    con.nTexFormat = D3DFMT_A1R5G5B5;
    g_BackMasks = g_bWindow ? kMasksA1R5G5B5 : kMasksR5G6B5;
    g_TexMasks = kMasksA1R5G5B5;
  } else if (nBpp == 32) {
    con.nDispFormat = D3DFMT_X8R8G8B8;
    con.nTexFormat = D3DFMT_A8R8G8B8;
    g_TexMasks = kMasksA8R8G8B8;
  } else {
    return false;
  }
  pp.BackBufferFormat = con.nDispFormat;
  pp.BackBufferCount = 1;
  pp.EnableAutoDepthStencil = 0;
  pp.AutoDepthStencilFormat = con.nDispFormat;
  pp.Flags = 1;
  // One software device: "hardware" vertex processing always works.
  if (!OpenWindowFor(g_bWindow == 0)) {
    WriteECText("CreateDevice Err");
    return false;
  }
  lpDevice = new cSoftDevice();
  lpDevice->caps = con.caps;
  lpDevice->bWindowed = g_bWindow != 0;
  lpDevice->bVSync = g_bVSync != 0;
  lpDevice->backBuffer.Create(nWidth, nHeight, PixelFormatOf(con.nDispFormat));
  // The device draws into its own back buffer until another target is set.
  lpDevice->SetRenderTarget(&lpDevice->backBuffer);
  WriteReport("Device HAL-HARD");
  WriteReport("%s", FormatName(con.nDispFormat));
  con.d3dpp = pp;
  con.nAdapterFormat = con.nDispFormat;

  DDSetDefaultRenderState();
  DDResetDiffuse();
  DDResetColorOp();
  DDResetAlphaOp();

  // g_BackBuffer's record points at the device's back buffer rather than a texture of its own,
  // marked as a render target with no colour key.
  DDAllocSurfaceData(&g_BackBuffer);
  g_BackBuffer.nWidth = g_BackBuffer.nTexWidth = nWidth;
  g_BackBuffer.nHeight = g_BackBuffer.nTexHeight = nHeight;
  g_BackBuffer.nDDMemType = 0;
  CopyName(g_BackBuffer.szName, "BackBuffer");
  g_BackBuffer.lpAlias = nullptr;
  g_BackBuffer.lpDT->bColorKey = 0;
  g_BackBuffer.lpDT->bRenderTarget = 1;
  g_BackBuffer.lpDT->nKey = 0;
  g_BackBuffer.lpDT->lpSurface = &lpDevice->backBuffer;
  g_BackBuffer.lpDT->desc = {con.nDispFormat, nWidth, nHeight};
  con.nTextureKey = 1;
  con.nFontCount = 0;

  DDAllocSurfaceData(&g_VirBackBuffer);
  // Turns the virtual mode off and points lpTarget at g_BackBuffer before the virtual surface is
  // made.
  DDSetVirtualBackBuffer(0);
  con.bCopyVirtual = 0;
  DDCreateSurface(&g_VirBackBuffer, nWidth, nHeight, 0, 0, 0, 0, 0);
  CopyName(g_VirBackBuffer.szName, "VirBackBuffer");
  DDCreateSurface(&g_WorkSD, nWidth, nHeight, 0, 0, 0, 0, 0);
  CopyName(g_WorkSD.szName, "WorkSD");
  // Target and device are set again after both surfaces are made, so drawing starts in the real
  // back buffer.
  con.lpTarget = &g_BackBuffer;
  lpDevice->SetRenderTarget(&lpDevice->backBuffer);

  // Full screen hides the cursor; windowed keeps it.
  if (!g_bWindow) HideCursorFully();
  return true;
}

PALETTEENTRY MakeEntry(int r, int g, int b, int flags) {
  return PALETTEENTRY{static_cast<BYTE>(r), static_cast<BYTE>(g), static_cast<BYTE>(b), static_cast<BYTE>(flags)};
}

// Makes the primary and gives g_PrimarySD its record.
bool CreatePrimary(int width, int height) {
  // Made outside system memory, so SimulateLoss can lose it.
  cSoftDDSurface* primary = nullptr;
  if (lpDD->CreateSurface(width, height, false, &primary) != DD_OK) return false;
  primary->bPrimary = true;
  DDAllocSurfaceData(&g_PrimarySD);
  g_PrimarySD.lpDDData->lpDDS = primary;
  CopyName(g_PrimarySD.szName, "Primary");
  // The file name "E" marks a surface with no file: IsFileSurface treats it as not reloadable.
  CopyName(g_PrimarySD.szFile, "E");
  return true;
}

int DDInitFullScreen(HWND, int nWidth, int nHeight, int nBpp, int nBackBufferCount) {
  // Returns 0 on success or a code from 2 to 6 that DDReportInitError turns into a log line.
  g_FadeSD.nDDMemType = 1;
  g_PrimarySD.nWidth = g_PrimarySD.nTexWidth = g_BackBuffer.nWidth = g_BackBuffer.nTexWidth = nWidth;
  g_PrimarySD.nHeight = g_PrimarySD.nTexHeight = g_BackBuffer.nHeight = g_BackBuffer.nTexHeight = nHeight;
  g_FadeSD.nWidth = g_FadeSD.nTexWidth = nWidth;
  g_FadeSD.nHeight = g_FadeSD.nTexHeight = nHeight;
  g_PrimarySD.nDDMemType = g_BackBuffer.nDDMemType = 0;

  lpDD = new cSoftDirectDraw();
  if (!OpenWindowFor(true)) {
    WriteReport("SetCooperativeLevel Err");
    return 2;
  }
  HRESULT hr = lpDD->SetDisplayMode(nWidth, nHeight, nBpp);
  if (hr != DD_OK) {
    WriteReport("SetDisplayMode Err");
    return 3;
  }
  if (!CreatePrimary(nWidth, nHeight)) {
    WriteReport("Primary CreateSurface Err");
    return 4;
  }
  (void)nBackBufferCount;  // one or two back buffers look the same here
  cSoftDDSurface* back = nullptr;
  // A second surface of the same size, which DDFlip swaps with the primary.
  if (lpDD->CreateSurface(nWidth, nHeight, false, &back) != DD_OK) {
    WriteReport("GetAttachedSurface Err");
    return 5;
  }
  DDAllocSurfaceData(&g_BackBuffer);
  g_BackBuffer.lpDDData->lpDDS = back;
  CopyName(g_BackBuffer.szName, "BackBuffer");
  CopyName(g_BackBuffer.szFile, "E");
  // A fade surface failure reuses code 4.
  if (!DDCreateSurface(&g_FadeSD, nWidth, nHeight, 0, 1, 0, 0, 0)) return 4;

  PALETTEENTRY entries[256];
  // A starting palette: entry i holds red i, green i, blue 0, except entry 0, pure blue.
  for (int i = 0; i < 256; ++i) entries[i] = MakeEntry(i, i, 0, PC_RESERVED);
  entries[0] = MakeEntry(0, 0, 255, PC_RESERVED);
  if (lpDD->CreatePalette(entries, &lpDDPalette) != DD_OK) {
    WriteReport("CreatePalette Err");
    return 6;
  }
  // Only depths above 8 have channel masks to read.
  if (nBpp > 8) DDInitColorMasks(&g_TexMasks);
  HideCursorFully();
  return 0;
}

// The client rectangle is the screen size DDInit recorded, so w and h equal g_nScreenWidth and
// g_nScreenHeight.
int DDInitWindowed(HWND) {
  g_rcClient = RECT{0, 0, g_nScreenWidth, g_nScreenHeight};
  const int w = g_rcClient.right - g_rcClient.left;
  const int h = g_rcClient.bottom - g_rcClient.top;
  g_PrimarySD.nWidth = g_PrimarySD.nTexWidth = w;
  g_PrimarySD.nHeight = g_PrimarySD.nTexHeight = h;
  g_BackBuffer.nDDMemType = 0;
  g_FadeSD.nDDMemType = 1;

  lpDD = new cSoftDirectDraw();
  if (!OpenWindowFor(false)) {
    WriteReport("SetCooperativeLevel Err");
    return 2;
  }
  g_nDesktopBpp = DesktopBitsPerPixel();
  // The mode takes the desktop's depth rather than the requested nBpp, and its result is not
  // checked.
  lpDD->SetDisplayMode(w, h, g_nDesktopBpp);
  if (!CreatePrimary(w, h)) {
    WriteReport("Primary CreateSurface Err");
    return 4;
  }
  // Unlike full screen, the back buffer is an ordinary surface made by DDCreateSurface with memory
  // type 0; the fade surface uses type 1 on both paths.
  if (!DDCreateSurface(&g_BackBuffer, w, h, 0, 0, 0, 0, 0) || !DDCreateSurface(&g_FadeSD, w, h, 0, 1, 0, 0, 0)) {
    WriteReport("Primary CreateSurface Err");
    return 4;
  }
  CopyName(g_BackBuffer.szName, "BackBuffer");
  PALETTEENTRY entries[256];
  for (int i = 0; i < 256; ++i)
    entries[i] = (i < 10 || i >= 246) ? MakeEntry(i, 0, 0, PC_EXPLICIT) : MakeEntry(i, i, 0, PC_RESERVED);
  if (lpDD->CreatePalette(entries, &lpDDPalette) != DD_OK) {
    WriteReport("CreatePalette Err");
    return 6;
  }
  if (g_nDesktopBpp > 8) DDInitColorMasks(&g_TexMasks);
  g_DDClipper = 1;
  ShowCursorFully();
  return 0;
}

// The frame being handed over; reused from frame to frame.
cDisplayFrame g_Frame;

// Copies the bytes into the reused g_Frame each frame; A1R5G5B5 is handed on as X1R5G5B5 and any
// format not listed as X8R8G8B8.
void HandOver(const cPixelBuffer& pixels, const cSoftDDPalette* palette) {
  // No window to show it in (a player closing, or a check that plays without one): the
  // copy and conversion would be thrown away.
  if (!IsDisplayWindowOpen()) return;
  g_Frame.nWidth = pixels.nWidth;
  g_Frame.nHeight = pixels.nHeight;
  g_Frame.nPitch = pixels.nPitch;
  switch (pixels.format) {
    case ePixelFormat::kP8: g_Frame.pixels = eFramePixels::kIndex8; break;
    case ePixelFormat::kR5G6B5: g_Frame.pixels = eFramePixels::kR5G6B5; break;
    case ePixelFormat::kA1R5G5B5: g_Frame.pixels = eFramePixels::kX1R5G5B5; break;
    default: g_Frame.pixels = eFramePixels::kX8R8G8B8; break;
  }
  g_Frame.bytes.assign(pixels.bytes.begin(), pixels.bytes.end());
  // Each entry packs to 0x00RRGGBB: red 255, green 128, blue 0 gives 0x00FF8000. Without a palette
  // g_Frame keeps the entries it last had.
  if (palette != nullptr)
    for (int i = 0; i < 256; ++i) {
      const PALETTEENTRY& e = palette->entries[i];
      g_Frame.palette[i] = (static_cast<std::uint32_t>(e.peRed) << 16) | (e.peGreen << 8) | e.peBlue;
    }
  HandOverFrame(g_Frame);
}

// True for a surface loaded from a file: a name that is neither empty nor "E".
bool IsFileSurface(const DDSURFACEDATA& sd) { return sd.szFile[0] != '\0' && std::strcmp(sd.szFile, "E") != 0; }

}  // namespace

// Null text or caption shows as empty; the box belongs to the window DDInit was given.
int DDMesBox(const char* text, const char* caption, UINT type) {
  return ShowOverDisplay(MessageBoxRecord{g_hDDWnd, text != nullptr ? text : "", caption != nullptr ? caption : "", type});
}

// g_bRouted makes a second on or a second off do nothing, so the saved provider is never
// overwritten by the full-screen one.
void DDRouteMessageBoxes(int bOn) {
  if (bOn && !g_bRouted) {
    g_pBoxesBeforeDisplay = SetMessageBoxProvider(&g_FullScreenBoxes);
    g_bRouted = true;
  } else if (!bOn && g_bRouted) {
    SetMessageBoxProvider(g_pBoxesBeforeDisplay);
    g_pBoxesBeforeDisplay = nullptr;
    g_bRouted = false;
  }
}

int DDDialogModeEntries() { return g_nDialogModeEntries; }
int DDDialogModeExits() { return g_nDialogModeExits; }

// The last parameter is not used.
bool DDInit(int bDirect3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindow,
            int nBackBufferCount, int nRefreshRate, int bSetRefreshRate, DDSURFACEDATA* lpFixedSurface,
            DDSURFACEDEF* lpFixedSurfaceDef, int nFixedSurfaceCount, int) {
  // A display still running (a failed first attempt, or a change of mode) ends before the
  // new one is built, so that nothing of the new one is freed with it.
  if (lpDTCon != nullptr || lpDDCon != nullptr || lpD3D != nullptr || lpDD != nullptr) DDEnd();
  g_bDirect3D = bDirect3D;
  g_hDDWnd = hWnd;
  g_nScreenWidth = nWidth;
  g_nScreenHeight = nHeight;
  g_nBpp = nBpp;
  g_nBytesPerPixel = nBpp / 8;
  g_bVSync = bVSync;
  g_bWindow = bWindow;
  g_nBackBufferCount = nBackBufferCount;
  g_nRefreshRate = nRefreshRate;
  g_bSetRefreshRate = bSetRefreshRate;
  g_lpFixedSurface = lpFixedSurface;
  g_lpFixedSurfaceDef = lpFixedSurfaceDef;
  g_nFixedSurfaceCount = nFixedSurfaceCount;
  WriteReport("VSync : %d", g_bVSync);
  // Either path's failure returns false with what was made so far still held; the next DDInit's
  // call to DDEnd frees it.
  if (bDirect3D) {
    if (!DDInitD3D(hWnd, nWidth, nHeight, nBpp)) return false;
  } else {
    lpDDCon = new DDCONTAINER();
    // lpDDCon is made before the window, so it exists even when the set-up fails.
    const int code =
        bWindow == 0 ? DDInitFullScreen(hWnd, nWidth, nHeight, nBpp, nBackBufferCount) : DDInitWindowed(hWnd);
    if (!DDReportInitError(code)) return false;
  }
  g_bDDReady = 1;
  g_bDDInitialized = 1;
  // Only a display that came up gets the file box hooks and, at full screen, the box routing;
  // after a failure boxes keep their old provider.
  DDInstallFileBoxHooks();
  if (!g_bWindow) DDRouteMessageBoxes(1);
  return true;
}

void DDEnd() {
  // Does nothing when boxes were never routed.
  DDRouteMessageBoxes(0);
  if (lpDD != nullptr) {
    // Fixed surfaces and the palette go before the three named surfaces, lpDD last: its Release
    // counts the surfaces still alive, and any left show an error box.
    for (int i = 0; i < g_nFixedSurfaceCount && g_lpFixedSurface != nullptr; ++i)
      DDReleaseSurface(&g_lpFixedSurface[i]);
    g_DDClipper = 0;
    if (lpDDPalette != nullptr) lpDDPalette->Release();
    lpDDPalette = nullptr;
    DDReleaseSurface(&g_BackBuffer);
    DDReleaseSurface(&g_PrimarySD);
    DDReleaseSurface(&g_FadeSD);
    const int remaining = lpDD->Release();
    lpDD = nullptr;
    if (remaining != 0) MessageBoxA(nullptr, "解放漏れがあります", "DirectDraw", MB_ICONERROR);
  }
  delete lpDDCon;
  lpDDCon = nullptr;
  if (lpD3D != nullptr) {
    for (int i = 0; i < g_nFixedSurfaceCount && g_lpFixedSurface != nullptr; ++i)
      DDReleaseSurface(&g_lpFixedSurface[i]);
    DDReleaseSurface(&g_WorkSD);
    DDReleaseSurface(&g_VirBackBuffer);
    DDReleaseSurface(&g_BackBuffer);
    // Surfaces still held elsewhere lose their textures with the device.
    for (DDSURFACEDATA* sd : g_SurfaceList)
      if (sd->lpDT != nullptr && sd->lpDT->lpTexture != nullptr) {
        // The list entries stay, with null texture and surface.
        lpDevice->ReleaseTexture(sd->lpDT->lpTexture);
        sd->lpDT->lpTexture = nullptr;
        sd->lpDT->lpSurface = nullptr;
      }
    delete lpDevice;
    lpDevice = nullptr;
    delete lpD3D;
    lpD3D = nullptr;
  } else if (lpDevice != nullptr) {
    delete lpDevice;
    lpDevice = nullptr;
  }
  delete lpDTCon;
  lpDTCon = nullptr;
  g_bDDReady = 0;
  // Cleared so the next display's first loss minimises the window again.
  g_bMinimisedForLoss = false;
}

void DDRelease() { DDEnd(); }

// Returns 1 doing nothing on the DirectDraw-like path. Order: the virtual frame is copied in, the
// limiter waits (only without vertical sync), the scene ends, the device presents.
int DDPresent(int nFps) {
  if (lpDTCon == nullptr) return 1;
  if (lpDTCon->bVirtual) DDCopyVirtualToBack(&g_BackBuffer, &g_VirBackBuffer);
  if (!g_bVSync && g_FrameLimiter != nullptr)
    while (!g_FrameLimiter(nFps)) Sleep(1);
  DDEndScene();
  if (lpDevice->Present() == D3DERR_DEVICELOST) {
    // A full screen without its device gives the desktop back, without taking the focus,
    // until the game is activated again and restored. Once per loss: the frames that
    // follow fail the same way.
    if (!g_bWindow && !g_bMinimisedForLoss) {
      g_bMinimisedForLoss = true;
      RunOnMainThread([](void*) { ShowWindow(g_hWnd, SW_SHOWMINNOACTIVE); }, nullptr);
    }
    // 0 tells the caller the frame was not shown; the window stays minimised until
    // DDRestoreSurface.
    return 0;
  }
  // No palette: this path's back buffer is never 8-bit.
  HandOver(lpDevice->backBuffer, nullptr);
  return 1;
}

int DDFlip() {
  // Returns 0 on the Direct3D-like path, when either surface is missing or lost, or when their
  // sizes differ.
  if (lpDDCon == nullptr || g_PrimarySD.lpDDData == nullptr || g_BackBuffer.lpDDData == nullptr) return 0;
  cSoftDDSurface* primary = g_PrimarySD.lpDDData->lpDDS;
  cSoftDDSurface* back = g_BackBuffer.lpDDData->lpDDS;
  if (primary == nullptr || back == nullptr || primary->IsLost() != DD_OK || back->IsLost() != DD_OK) return 0;
  if (primary->pixels.nWidth != back->pixels.nWidth || primary->pixels.nHeight != back->pixels.nHeight) return 0;
  // Swapping the byte vectors leaves the previous frame in the back buffer.
  primary->pixels.bytes.swap(back->pixels.bytes);
  return DDShowPrimary();
}

int DDShowPrimary() {
  if (lpDDCon == nullptr || g_PrimarySD.lpDDData == nullptr || g_PrimarySD.lpDDData->lpDDS == nullptr) return 0;
  cSoftDDSurface* primary = g_PrimarySD.lpDDData->lpDDS;
  if (primary->IsLost() != DD_OK) return 0;
  // An 8-bit primary goes with lpDDPalette so its indices can be turned into colours.
  HandOver(primary->pixels, primary->pixels.format == ePixelFormat::kP8 ? lpDDPalette : nullptr);
  return 1;
}

// Returns 1 doing nothing on the DirectDraw-like path or when the device is fine, and 0 while it
// is lost but not yet resettable, so the caller can try again later.
int DDRestoreSurface() {
  WriteECText("Restore In");
  if (lpDTCon == nullptr) {
    WriteECText("DDではDDRestoreSurfaceは未対応");
    return 1;
  }
  // Whether anything was lost is asked first: a device that is fine keeps its textures.
  const HRESULT state = lpDevice->TestCooperativeLevel();
  if (state == D3D_OK) {
    WriteECText("Restore Out");
    return 1;
  }
  if (state != D3DERR_DEVICENOTRESET) {
    WriteECText("復旧失敗…リセット可能な状態ではありません…");
    return 0;
  }
  // Every texture outside system memory is released first, because Reset fails while a
  // render-target texture exists; system-memory textures survive the reset.
  for (DDSURFACEDATA* sd : g_SurfaceList) {
    DTTEXTUREDATA* dt = sd->lpDT;
    if (dt == nullptr || dt->nMemType == DTMEMORYTYPE_SYSTEM) continue;
    lpDevice->ReleaseTexture(dt->lpTexture);
    dt->lpTexture = nullptr;
    dt->lpSurface = nullptr;
  }
  // The back buffer's record points at the device's buffer rather than a texture; it is cleared
  // across the reset and pointed back after.
  if (g_BackBuffer.lpDT != nullptr) g_BackBuffer.lpDT->lpSurface = nullptr;
  if (lpDevice->Reset() != D3D_OK) return 0;
  DDSetDefaultRenderState();
  if (g_BackBuffer.lpDT != nullptr) g_BackBuffer.lpDT->lpSurface = &lpDevice->backBuffer;
  // Marked out of a scene, since the reset ended any scene open at the loss.
  lpDTCon->bInScene = 0;
  // Re-making a surface never adds to or removes from the list in restore mode.
  const std::vector<DDSURFACEDATA*> surfaces = g_SurfaceList;
  for (DDSURFACEDATA* sd : surfaces) {
    DTTEXTUREDATA* dt = sd->lpDT;
    if (dt == nullptr || dt->lpTexture != nullptr) continue;  // kept in system memory
    bool ok;
    if (IsFileSurface(*sd)) {
      // Index data is rebuilt for the surfaces that had it, so the effects that read it
      // keep working after a loss.
      const int bIndex = dt->lpIndex != nullptr ? 1 : 0;
      // Rebuilt from its file with the same colour key, memory types and mirror sizes.
      ok = DDCreateSurfaceFromFile(sd, sd->szFile, dt->bColorKey, g_nBpp, sd->nDDMemType, dt->nMemType, 0, bIndex,
                                   sd->nMirrorW, sd->nMirrorH, 1) == 0;
    } else {
      // Only size and format come back, so the surface is marked bLost, as DDRestore marks fixed
      // surfaces without a file.
      ok = DDCreateSurface(sd, sd->nWidth, sd->nHeight, dt->bColorKey, sd->nDDMemType, dt->nMemType, 0, 1);
      sd->bLost = 1;
    }
    // A failed surface is logged and the loop goes on; the restore still returns 1.
    if (!ok) WriteECText("Err");
  }
  // The saved target is set again, the virtual back buffer included, so drawing resumes where it
  // was.
  if (lpDTCon->lpTarget != nullptr) DDSetRenderTarget(0, lpDTCon->lpTarget);
  RestoreFonts();
  // Full screen brings back the window DDPresent minimised, and the next loss may minimise it
  // again.
  if (!g_bWindow) ShowWindow(g_hWnd, SW_SHOWNORMAL);
  g_bMinimisedForLoss = false;
  WriteECText("Restore Out");
  return 1;
}

// Always returns true; it restores only when the primary reports lost, and does nothing on the
// Direct3D-like path.
bool DDRestore() {
  if (lpDTCon != nullptr) {
    WriteECText("D3DではDDRestoreは未対応");
    return true;
  }
  if (lpDDCon == nullptr || g_PrimarySD.lpDDData == nullptr || g_PrimarySD.lpDDData->lpDDS == nullptr) return true;
  cSoftDDSurface* primary = g_PrimarySD.lpDDData->lpDDS;
  if (primary->IsLost() == DD_OK) return true;
  primary->Restore();
  if (g_BackBuffer.lpDDData != nullptr && g_BackBuffer.lpDDData->lpDDS != nullptr &&
      g_BackBuffer.lpDDData->lpDDS->IsLost() != DD_OK)
    g_BackBuffer.lpDDData->lpDDS->Restore();
  for (int i = 0; i < g_nFixedSurfaceCount && g_lpFixedSurface != nullptr; ++i) {
    DDSURFACEDATA& sd = g_lpFixedSurface[i];
    if (sd.lpDDData == nullptr || sd.lpDDData->lpDDS == nullptr || sd.lpDDData->lpDDS->IsLost() == DD_OK) continue;
    sd.lpDDData->lpDDS->Restore();
    // Type-0 surfaces have their content rebuilt: those with a file are reloaded, the rest marked
    // bLost.
    if (sd.nDDMemType == 0) {
      if (IsFileSurface(sd))
        DDReloadSurface(&sd, g_nBpp);
      else
        sd.bLost = 1;
    }
  }
  // At 8 bits the displayed palette is written back into the palette object.
  if (g_nBpp == 8 && lpDDPalette != nullptr) lpDDPalette->SetEntries(0, 256, g_DispPalette);
  RestoreFonts();
  return true;
}

// Turning the mode off copies the virtual frame into the back buffer first, so what was drawn
// there is kept; 0 only on the DirectDraw-like path.
int DDSetVirtualBackBuffer(int bOn) {
  if (lpDTCon == nullptr) return 0;
  if (lpDTCon->bVirtual && !bOn && DDSurfacePixels(&g_VirBackBuffer) != nullptr)
    DDCopyVirtualToBack(&g_BackBuffer, &g_VirBackBuffer);
  lpDTCon->bVirtual = bOn;
  // While the mode is on the frame is drawn into the virtual back buffer, so that is the
  // target between blits.
  lpDTCon->lpTarget = bOn ? &g_VirBackBuffer : &g_BackBuffer;
  if (DDSurfacePixels(lpDTCon->lpTarget) != nullptr) DDSetRenderTarget(0, lpDTCon->lpTarget);
  return 1;
}

int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD) {
  // Only with virtual mode on and only for g_BackBuffer is the caller's pointer swapped to the
  // virtual buffer and 1 returned; otherwise it is left alone and 0 returned.
  if (lpDTCon == nullptr || !lpDTCon->bVirtual || *lplpSD != &g_BackBuffer) return 0;
  *lplpSD = &g_VirBackBuffer;
  return 1;
}

void DDCopyVirtualToBack(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc) {
  if (lpDTCon == nullptr) return;
  // bCopyVirtual marks this one blit, and the alpha op is disabled for it and put back to its
  // default after.
  lpDTCon->bCopyVirtual = 1;
  DDSetAlphaOp(D3DTOP_DISABLE);
  DDBlt(lpDst, 0, 0, lpSrc->nWidth, lpSrc->nHeight, lpSrc, 0, 0, 0);
  DDResetAlphaOp();
  lpDTCon->bCopyVirtual = 0;
}

int DDSetDialogMode(int bOn) {
  if (bOn)
    ++g_nDialogModeEntries;
  else
    ++g_nDialogModeExits;
  // Windowed, the counting is all there is to do.
  if (g_bWindow) return 1;
  if (lpDTCon != nullptr) {
    if (bOn) {
      // An open scene ends before the device enters dialog mode.
      DDEndScene();
      if (lpDevice->SetDialogBoxMode(TRUE) != D3D_OK) {
        WriteECText("D3D_OK != lpDevice->SetDialogBoxMode(TRUE)");
        return 0;
      }
      // Entering raises the cursor counter one step; leaving hides it fully, whatever count the
      // box left.
      ShowCursor(TRUE);
    } else {
      HideCursorFully();
      if (lpDevice->SetDialogBoxMode(FALSE) != D3D_OK) return 0;
    }
  } else if (lpDDCon != nullptr) {
    // The DirectDraw-like path only moves the cursor counter, one step each way.
    if (bOn) {
      // Flipping to the desktop's surface: the box shows over the last frame.
      ShowCursor(TRUE);
    } else {
      ShowCursor(FALSE);
    }
  }
  return 1;
}

// DirectDraw-like path with a primary only. A channel's shift counts the zero bits below its mask
// and its maximum is the mask shifted down: 0xF800 gives shift 11 and maximum 31; a zero mask
// gives 0 and 0.
void DDInitColorMasks(DDPIXELMASKS* lpMasks) {
  if (lpDTCon != nullptr || g_PrimarySD.lpDDData == nullptr || g_PrimarySD.lpDDData->lpDDS == nullptr) return;
  DWORD bits = 0, masks[3] = {0, 0, 0};
  g_PrimarySD.lpDDData->lpDDS->GetPixelFormat(bits, masks[0], masks[1], masks[2]);
  int shifts[3] = {0, 0, 0};
  int maxes[3] = {0, 0, 0};
  for (int c = 0; c < 3; ++c) {
    DWORD mask = masks[c];
    int shift = 0;
    while (mask != 0 && (mask & 1u) == 0 && shift < static_cast<int>(bits)) {
      mask >>= 1;
      ++shift;
    }
    shifts[c] = shift;
    maxes[c] = static_cast<int>(mask);
  }
  lpMasks->nRShift = shifts[0];
  lpMasks->nGShift = shifts[1];
  lpMasks->nBShift = shifts[2];
  lpMasks->nRMax = maxes[0];
  lpMasks->nGMax = maxes[1];
  lpMasks->nBMax = maxes[2];
}

// Culling off, no depth test, source-alpha blending, vertex colours, point sampling and
// wrap addressing: the only states the software device draws with.
void DDSetDefaultRenderState() {}

// Ignored without lpDTCon, as are the colour and alpha ops below.
void DDSetDiffuse(D3DCOLOR dwColor) {
  if (lpDTCon != nullptr) lpDTCon->dwDiffuse = dwColor;
}
// Opaque white, so modulating leaves texture colours unchanged.
void DDResetDiffuse() { DDSetDiffuse(0xFFFFFFFFu); }
void DDSetColorOp(int n) {
  if (lpDTCon != nullptr) lpDTCon->nColorOp = n;
}
void DDResetColorOp() { DDSetColorOp(D3DTOP_MODULATE); }
void DDSetAlphaOp(int n) {
  if (lpDTCon != nullptr) lpDTCon->nAlphaOp = n;
}
void DDResetAlphaOp() { DDSetAlphaOp(D3DTOP_SELECTARG1); }

// 0 and any unlisted code count as success; a listed one is logged by name and fails.
bool DDReportInitError(int nCode) {
  const char* text = nullptr;
  switch (nCode) {
    case 1: text = "CREATEEX_ERR"; break;
    case 2: text = "SETCOOPLEVEL_ERR"; break;
    case 3: text = "SETDISPLAYMODE_ERR"; break;
    case 4: text = "CREATESURFACE_ERR"; break;
    case 5: text = "GETATTACHEDSURFACE_ERR"; break;
    case 6: text = "CREATEPALETTE_ERR"; break;
    case 7: text = "SETPALETTE_ERR"; break;
    case 10: text = "CLIPPER_ERR"; break;
    case 11: text = "SETHWND_ERR"; break;
    case 12: text = "SETCLIPPER_ERR"; break;
    default: return true;
  }
  WriteECText(text);
  return false;
}

// Clears the pointers without freeing what they point at; DDReleaseContainers frees them.
void DDInitGlobals() {
  g_bDDReady = 0;
  lpDTCon = nullptr;
  lpDDCon = nullptr;
}

void DDReleaseContainers() {
  delete lpDTCon;
  delete lpDDCon;
  lpDTCon = nullptr;
  lpDDCon = nullptr;
}

void DDSetFrameLimiter(FrameLimiterFn limiter) { g_FrameLimiter = limiter; }

// Does nothing before the Direct3D-like device exists.
void DDSimulateDeviceLoss(bool bResettable) {
  if (lpDevice != nullptr) lpDevice->SimulateLoss(bResettable);
}

// Only surfaces outside system memory are lost; system-memory ones keep their content.
void DDSimulateSurfaceLoss() {
  if (lpDD != nullptr) lpDD->SimulateLoss();
}
