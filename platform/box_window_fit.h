#pragma once
// The window of a message box shown before the game's window is on the screen. Such a box
// has the display window to itself, and the window is the size of the box, as the
// system's own boxes are: a black 640 x 480 window around it would stand over whatever
// runs there (the very game the second start asks about). Platform layer only; main
// thread only.
#include <SDL.h>

class cBoxWindowFit {
 public:
  // Decides, before the box opens the display window, whether the box has it to itself:
  // while the main window does not exist or is not shown.
  cBoxWindowFit();
  // Gives the window back as the box found it: its size, its place, hidden when it was.
  ~cBoxWindowFit();
  cBoxWindowFit(const cBoxWindowFit&) = delete;
  cBoxWindowFit& operator=(const cBoxWindowFit&) = delete;

  bool Fits() const { return m_bFits; }
  // Once the display window is open: what is to be given back.
  void Took(SDL_Window* window);
  // The desktop's usable area, which a fitted box is laid out on.
  void Desktop(int& width, int& height) const;
  // The box was drawn at this size: the window takes it, centred on the desktop, and is
  // shown once a frame has drawn the box at the size it has (never at another size first).
  void SizeTo(float width, float height);

 private:
  bool m_bFits = false;
  SDL_Window* m_pWindow = nullptr;
  bool m_bWasShown = false;
  int m_nX = 0, m_nY = 0, m_nWidth = 0, m_nHeight = 0;
  bool m_bShown = false;
};
