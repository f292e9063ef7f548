#include "platform/box_window_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/display_window_sdl.h"
#include "platform/message_queue.h"
#include "platform/win_window.h"

namespace {

// The desktop's size when it does not tell it.
constexpr int kFallbackWidth = 640;
constexpr int kFallbackHeight = 480;

}  // namespace

cBoxWindowFit::cBoxWindowFit() {
  const HWND main = GetMainWindowHandle();
  m_bFits = main == nullptr || !IsWindowVisible(main);
  if (SDL_Window* window = DisplaySdlWindow()) m_bWasShown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

void cBoxWindowFit::Took(SDL_Window* window) {
  if (!m_bFits || window == nullptr) return;
  m_pWindow = window;
  SDL_GetWindowPosition(window, &m_nX, &m_nY);
  SDL_GetWindowSize(window, &m_nWidth, &m_nHeight);
  m_bShown = (SDL_GetWindowFlags(window) & SDL_WINDOW_SHOWN) != 0;
}

cBoxWindowFit::~cBoxWindowFit() {
  // The display may have made another window meanwhile; that one is not ours to change.
  if (m_pWindow == nullptr || m_pWindow != DisplaySdlWindow()) return;
  if (!m_bWasShown) SDL_HideWindow(m_pWindow);
  SDL_SetWindowSize(m_pWindow, m_nWidth, m_nHeight);
  SDL_SetWindowPosition(m_pWindow, m_nX, m_nY);
  // SDL learns where the window is from the display's notices of the moves, and a window
  // it makes anew (a renderer of another kind) goes where the last notice it read said:
  // read now, they put it back where it was, not where the box stood.
  SDL_PumpEvents();
}

void cBoxWindowFit::Desktop(int& width, int& height) const {
  SDL_Rect usable{0, 0, kFallbackWidth, kFallbackHeight};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    usable = SDL_Rect{0, 0, kFallbackWidth, kFallbackHeight};
  width = usable.w;
  height = usable.h;
}

void cBoxWindowFit::SizeTo(float width, float height) {
  if (m_pWindow == nullptr || m_pWindow != DisplaySdlWindow()) return;
  const int w = std::max(static_cast<int>(std::ceil(width)), 1);
  const int h = std::max(static_cast<int>(std::ceil(height)), 1);
  int nowW = 0, nowH = 0;
  SDL_GetWindowSize(m_pWindow, &nowW, &nowH);
  if (nowW != w || nowH != h) {
    SDL_SetWindowSize(m_pWindow, w, h);
    SDL_SetWindowPosition(m_pWindow, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    return;
  }
  if (!m_bShown) {
    SDL_ShowWindow(m_pWindow);
    m_bShown = true;
  }
}
