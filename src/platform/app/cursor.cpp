/*
 * Keeps the pointer settings in the current EngineContext and mirrors them to SDL when its video
 * is up. The stored values are written first and do not depend on a window, so Reapply can hand
 * them over again later.
 */
#include "platform/app/cursor.h"

#include <SDL.h>

#include "platform/core/engine_context.h"

namespace bf {
namespace {

// Keyboard focus wins over mouse focus; null without SDL video or a focused window, and then only
// the stored setting changes.
SDL_Window* FocusedWindow() {
  if (!SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  return SDL_GetMouseFocus();
}

}  // namespace

bool Cursor::visible() { return EngineContext::current().cursorVisible; }

void Cursor::SetVisible(bool visible) {
  EngineContext::current().cursorVisible = visible;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

CursorLockMode Cursor::lockState() {
  return EngineContext::current().cursorConfined ? CursorLockMode::Confined : CursorLockMode::None;
}

void Cursor::SetLockState(CursorLockMode mode) {
  EngineContext::current().cursorConfined = mode == CursorLockMode::Confined;
  if (SDL_Window* window = FocusedWindow())
    SDL_SetWindowGrab(window, mode == CursorLockMode::Confined ? SDL_TRUE : SDL_FALSE);
}

void Cursor::Reapply() {
  SetVisible(visible());
  SetLockState(lockState());
}

}  // namespace bf
