#pragma once
// The display: which back end runs, their state records, set-up and end, the end of a
// frame, recovery after losses, the virtual back buffer and the dialog mode of message
// boxes over a full screen. Both back ends are software devices (dd_device.h); a finished
// frame goes to the window through the platform's hand-over.
#include <string>

#include "media/draw/dd_surface.h"
#include "media/draw/display_state.h"

struct D3DPRESENT_PARAMETERS {
  int BackBufferWidth;
  int BackBufferHeight;
  D3DFORMAT BackBufferFormat;
  int BackBufferCount;
  int Windowed;
  int SwapEffect;            // 1 discard, 3 copy
  int EnableAutoDepthStencil;
  D3DFORMAT AutoDepthStencilFormat;
  int Flags;                 // 1: lockable back buffer
  int FullScreen_RefreshRateInHz;
  int PresentationInterval;  // 0 default (vertical sync), else immediate
};
constexpr int D3DPRESENT_INTERVAL_DEFAULT = 0;
constexpr int D3DPRESENT_INTERVAL_IMMEDIATE = static_cast<int>(0x80000000u);

// Direct3D state record.
struct DTCONTAINER {
  D3DFORMAT nDispFormat = D3DFMT_UNKNOWN;
  D3DFORMAT nTexFormat = D3DFMT_UNKNOWN;
  D3DPRESENT_PARAMETERS d3dpp{};
  DWORD nAdapter = 0;
  DWORD nDeviceType = 1;
  D3DFORMAT nAdapterFormat = D3DFMT_UNKNOWN;
  cSoftDeviceCaps caps;
  int bPow2 = 0;
  int bSquareOnly = 0;
  int bDynamicTex = 0;
  int bVirtual = 0;
  DDSURFACEDATA* lpTarget = nullptr;
  int bCopyVirtual = 0;
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbTransmit16{};
  DWORD dwTransmit = 0;
  D3DCOLOR argbTransmit = 0;
  WORD wTransmit = 0;
  WORD wTransmit_16 = 0;
  int bInScene = 0;
  D3DCOLOR dwDiffuse = 0xFFFFFFFFu;
  int nColorOp = D3DTOP_MODULATE;
  int nAlphaOp = D3DTOP_MODULATE;
  int nTextureKey = 0;
  int nFontCount = 0;
  std::string strError;
};

// DirectDraw state record. The key colours start defined (black) rather than as whatever
// the memory held.
struct DDCONTAINER {
  RGBTRIPLE rgbTransmit{};
  RGBTRIPLE rgbTransmit16{};
  int nFontCount = 0;
};

// The display's state, below down to g_FadeSD, is set up on the main thread by DDInit at
// start-up and taken down by DDEnd at the end, after the worker threads have ended; in
// between the pointers and settings are only read. What they point to, and the surfaces'
// pixels, are drawn into by the thread that draws: the game thread, or a sub-loop standing
// in for it while it waits. Exceptions are noted at their declarations.
//
// Direct3D's state record (scene, blend and target state change as frames are drawn), and
// DirectDraw's (its key colour changes with the start-up's colour set-up, its font count
// as fonts are made).
extern DTCONTAINER* lpDTCon;
extern DDCONTAINER* lpDDCon;

// The Direct3D object: it exists between a successful creation and the end.
struct cSoftD3D {
  int nAdapterRefreshRate = 60;
};

// What DDInit was given and chose (main thread, start-up).
extern int g_bDirect3D;
extern int g_nScreenWidth;
extern int g_nBpp;
extern int g_nBytesPerPixel;
extern int g_bVSync;
extern DDSURFACEDEF* g_lpFixedSurfaceDef;
extern int g_nFixedSurfaceCount;
// The client area on the screen: also written on the main thread on every WM_MOVE.
extern RECT g_rcClient;
// The key colour as a pixel value: written with the colours' set-up at start-up.
extern DWORD g_dwTransmit;
extern DDPIXELMASKS g_TexMasks;

// The device is reset by the restore after a loss, on the main thread serving the game
// thread's request (WM_GAME_RESTORE), while the game thread waits.
extern cSoftDevice* lpDevice;
extern cSoftDirectDraw* lpDD;
extern cSoftDDPalette* lpDDPalette;

extern DDSURFACEDATA g_BackBuffer;
extern DDSURFACEDATA g_VirBackBuffer;
extern DDSURFACEDATA g_WorkSD;
extern DDSURFACEDATA g_PrimarySD;
extern DDSURFACEDATA g_FadeSD;

bool DDInit(int bDirect3D, HWND hWnd, int nWidth, int nHeight, int nBpp, int bVSync, int bWindow,
            int nBackBufferCount, int nRefreshRate, int bSetRefreshRate, DDSURFACEDATA* lpFixedSurface,
            DDSURFACEDEF* lpFixedSurfaceDef, int nFixedSurfaceCount, int reserved);
void DDEnd();
void DDRelease();
int DDPresent(int nFps);
int DDRestoreSurface();
bool DDRestore();
int DDSetVirtualBackBuffer(int bOn);
int DDRedirectBackBuffer(DDSURFACEDATA** lplpSD);
void DDCopyVirtualToBack(DDSURFACEDATA* lpDst, DDSURFACEDATA* lpSrc);
void DDInitColorMasks(DDPIXELMASKS* lpMasks);
void DDSetDefaultRenderState();
void DDSetDiffuse(D3DCOLOR dwColor);
void DDResetDiffuse();
void DDSetColorOp(int n);
void DDResetColorOp();
void DDSetAlphaOp(int n);
void DDResetAlphaOp();
bool DDReportInitError(int nCode);
void DDInitGlobals();
void DDReleaseContainers();

// DirectDraw: shows the frame. Flip exchanges the back buffer with the primary and shows
// it; DDShowPrimary shows the primary as it is (after the back buffer was copied onto it).
// 1 on success, 0 when a surface is lost or DirectDraw does not run.
int DDFlip();
int DDShowPrimary();

// The frame limiter the Direct3D present waits on while vertical sync is off: true when
// the frame is due. Without one every frame is due.
using FrameLimiterFn = bool (*)(int nFps);
void DDSetFrameLimiter(FrameLimiterFn limiter);

// Test seams: the Direct3D device is lost (resettable or not yet); every DirectDraw
// surface in video memory is lost.
void DDSimulateDeviceLoss(bool bResettable);
void DDSimulateSurfaceLoss();
