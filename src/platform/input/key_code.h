#pragma once
// Keys of the keyboard that the game and the tools read.
#include <string_view>

namespace bf {

enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Space, Return, Escape, Backspace, Tab,
  LeftArrow, RightArrow, UpArrow, DownArrow,
  LeftShift, RightShift, LeftControl, RightControl,
  Back,  // the phone's back key (Android's AC_BACK)
  Count
};

// "A", "LeftArrow", "Escape"…; KeyCode::None for an unknown name.
KeyCode KeyCodeFromName(std::string_view name);
const char* KeyCodeName(KeyCode key);

}  // namespace bf
