#include "screens/cursor_lock_hide.h"

#include "platform/app/cursor.h"
#include "platform/assets/registry.h"

void CursorLockHide::Start() { bf::Cursor::SetVisible(false); }

// Every frame, because the window lets the pointer go whenever it loses focus.
void CursorLockHide::Update() { bf::Cursor::SetLockState(bf::CursorLockMode::Confined); }

BF_COMPONENT(CursorLockHide) {}
