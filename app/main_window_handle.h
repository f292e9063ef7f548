#pragma once
// The main window's handle; null until the window exists. Written on the main thread: at
// start-up, once the window exists, and on WM_DESTROY (null again). Every thread reads it
// to post or send to the main window.
#include "platform/win_types.h"

extern HWND g_hWnd;
