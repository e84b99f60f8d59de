#include "platform/app/cursor.h"

#include <SDL.h>

namespace bf {
namespace {

bool cursorVisible = true;
CursorLockMode cursorLock = CursorLockMode::None;

SDL_Window* FocusedWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  return SDL_GetMouseFocus();
}

}  // namespace

bool Cursor::visible() { return cursorVisible; }

void Cursor::SetVisible(bool visible) {
  cursorVisible = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

CursorLockMode Cursor::lockState() { return cursorLock; }

void Cursor::SetLockState(CursorLockMode mode) {
  cursorLock = mode;
  if (SDL_Window* window = FocusedWindow())
    SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

}  // namespace bf
