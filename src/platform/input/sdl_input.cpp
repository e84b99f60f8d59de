/*
 * Translates SDL events into calls on Input. Positions become screen pixels with y up, SDL's
 * finger ids become small pointer numbers, and key symbols become KeyCodes. The finger table is
 * the only state kept here: a finger gets its number on going down, keeps it while moving and
 * gives it back on lifting. Losing the focus or going to the background empties the table and
 * releases everything in Input.
 */
#include "platform/input/sdl_input.h"

#include <SDL.h>

#include <map>

#include "platform/core/screen.h"
#include "platform/input/input.h"

namespace bf {
namespace {

// Window coordinates (y down, in window points) to screen pixels (y up, in drawable pixels).
Vector2 fromWindow(Uint32 windowId, int x, int y) {
  // The scale stays 1 when the window is unknown or has no size, which also avoids dividing by
  // zero.
  float sx = 1, sy = 1;
  if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    if (ww > 0 && wh > 0) {
      sx = static_cast<float>(Screen::width()) / static_cast<float>(ww);
      sy = static_cast<float>(Screen::height()) / static_cast<float>(wh);
    }
  }
  // With a 400 by 300 window on an 800 by 600 screen the scale is 2, so (100, 50) becomes (200,
  // 600 - 100) = (200, 500).
  return {static_cast<float>(x) * sx, static_cast<float>(Screen::height()) - static_cast<float>(y) * sy};
}

// Fingers arrive normalised to 0..1 with y down.
Vector2 fromTouch(float x, float y) {
  // On an 800 by 600 screen (0.25, 0.25) becomes (200, 450).
  return {x * static_cast<float>(Screen::width()), (1.0f - y) * static_cast<float>(Screen::height())};
}

// SDL's finger ids are large and arbitrary; the game's are small, 1 and up, reused once free.
std::map<SDL_FingerID, int>& fingers() {
  static std::map<SDL_FingerID, int> ids;
  return ids;
}

int fingerPointer(SDL_FingerID finger, bool allocate) {
  auto& ids = fingers();
  if (auto it = ids.find(finger); it != ids.end()) return it->second;
  // A finger that is not in the table gives -1, and the callers drop its motion or lift.
  if (!allocate) return -1;
  int next = 1;
  // Finds the smallest free number. The table is ordered by SDL's id, not by ours, so each raise
  // of next needs another pass: with 2 listed before 1, the first pass stops at 2, the second
  // raises it to 3 and the third finds 3 free.
  for (bool taken = true; taken;) {
    taken = false;
    for (const auto& entry : ids)
      if (entry.second == next) {
        taken = true;
        ++next;
      }
  }
  ids[finger] = next;
  return next;
}

void releaseFinger(SDL_FingerID finger) { fingers().erase(finger); }

KeyCode keyOf(const SDL_Keysym& keysym) {
  // The phone's back key is matched by its scancode too: a keymap may give it no key code.
  if (keysym.scancode == SDL_SCANCODE_AC_BACK) return KeyCode::Back;
  const SDL_Keycode k = keysym.sym;
  // Relies on the letters being consecutive in both SDL and KeyCode: SDLK_c - SDLK_a is 2, and A +
  // 2 is C. The digits below work the same way.
  if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
  if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
  switch (k) {
    case SDLK_SPACE: return KeyCode::Space;
    case SDLK_RETURN: return KeyCode::Return;
    case SDLK_ESCAPE: return KeyCode::Escape;
    case SDLK_AC_BACK: return KeyCode::Back;
    case SDLK_BACKSPACE: return KeyCode::Backspace;
    case SDLK_TAB: return KeyCode::Tab;
    case SDLK_LEFT: return KeyCode::LeftArrow;
    case SDLK_RIGHT: return KeyCode::RightArrow;
    case SDLK_UP: return KeyCode::UpArrow;
    case SDLK_DOWN: return KeyCode::DownArrow;
    case SDLK_LSHIFT: return KeyCode::LeftShift;
    case SDLK_RSHIFT: return KeyCode::RightShift;
    case SDLK_LCTRL: return KeyCode::LeftControl;
    case SDLK_RCTRL: return KeyCode::RightControl;
    default: return KeyCode::None;
  }
}

}  // namespace

bool HandleSdlEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      // Touches also arrive as mouse events; the finger events below carry them already.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return false;
      if (e.type == SDL_MOUSEBUTTONDOWN) Input::PointerDown(Input::kMousePointer, fromWindow(e.button.windowID, e.button.x, e.button.y));
      else Input::PointerUp(Input::kMousePointer, fromWindow(e.button.windowID, e.button.x, e.button.y));
      return true;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) return false;
      Input::PointerMove(Input::kMousePointer, fromWindow(e.motion.windowID, e.motion.x, e.motion.y));
      return true;
    case SDL_MOUSEWHEEL: {
      if (e.wheel.which == SDL_TOUCH_MOUSEID) return false;
      // A flipped wheel reports its notches with the opposite sign, and this turns them back.
      const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
      Input::Scroll({static_cast<float>(e.wheel.x) * flip, static_cast<float>(e.wheel.y) * flip});
      return true;
    }
    case SDL_FINGERDOWN:
      Input::PointerDown(fingerPointer(e.tfinger.fingerId, true), fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    case SDL_FINGERMOTION: {
      const int id = fingerPointer(e.tfinger.fingerId, false);
      if (id >= 0) Input::PointerMove(id, fromTouch(e.tfinger.x, e.tfinger.y));
      return true;
    }
    case SDL_FINGERUP: {
      const int id = fingerPointer(e.tfinger.fingerId, false);
      if (id >= 0) Input::PointerUp(id, fromTouch(e.tfinger.x, e.tfinger.y));
      // Given back only after PointerUp has used the number; the next finger to go down may then
      // receive it.
      releaseFinger(e.tfinger.fingerId);
      return true;
    }
    case SDL_KEYDOWN:
      // Key repeats count as handled but go no further.
      if (e.key.repeat) return true;
      Input::KeyDown(keyOf(e.key.keysym));
      return true;
    case SDL_KEYUP:
      // Keys that keyOf does not know arrive as KeyCode::None, which Input ignores, yet the event
      // still counts as input.
      Input::KeyUp(keyOf(e.key.keysym));
      return true;
    case SDL_WINDOWEVENT:
      if (e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) return false;
      // A finger still on the glass is now unknown, so its later motion and lift are ignored until
      // it goes down again.
      fingers().clear();
      Input::ReleaseEverything();
      return true;
    case SDL_APP_WILLENTERBACKGROUND:
      fingers().clear();
      Input::ReleaseEverything();
      return true;
    default: return false;
  }
}

}  // namespace bf
