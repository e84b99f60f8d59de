/*
 * Converts between keys and their names through one table, built on first use and indexed by the
 * key's number.
 */
#include "platform/input/key_code.h"

#include <array>
#include <string>

namespace bf {
namespace {

const std::array<std::string, static_cast<size_t>(KeyCode::Count)>& names() {
  static const std::array<std::string, static_cast<size_t>(KeyCode::Count)> n = [] {
    std::array<std::string, static_cast<size_t>(KeyCode::Count)> a;
    a[0] = "None";
    for (int i = 0; i < 26; ++i) a[static_cast<size_t>(KeyCode::A) + static_cast<size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) a[static_cast<size_t>(KeyCode::Alpha0) + static_cast<size_t>(i)] = "Alpha" + std::to_string(i);
    // Placed by position from KeyCode::Space on, so this order must match the enum's; a key added
    // there needs its name at the same place here.
    const char* rest[] = {"Space", "Return", "Escape", "Backspace", "Tab", "LeftArrow", "RightArrow", "UpArrow",
                          "DownArrow", "LeftShift", "RightShift", "LeftControl", "RightControl", "Back"};
    size_t at = static_cast<size_t>(KeyCode::Space);
    for (const char* r : rest) a[at++] = r;
    return a;
  }();
  return n;
}

}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
  const auto& n = names();
  // Slot 0 is skipped because "None" gives KeyCode::None through the final return anyway.
  for (size_t i = 1; i < n.size(); ++i)
    if (n[i] == name) return static_cast<KeyCode>(i);
  return KeyCode::None;
}

const char* KeyCodeName(KeyCode key) {
  const auto i = static_cast<size_t>(key);
  // The pointer stays valid because the table is static and constant.
  return i < names().size() ? names()[i].c_str() : "None";
}

}  // namespace bf
