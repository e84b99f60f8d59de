// The driver's back key: {"op":"back"} presses the phone's back key for one frame, as a player's
// press would arrive, lets that frame run and replies with the state it leaves behind.
#include "app/driver/session.h"
#include "platform/input/input.h"

namespace bf::driver {
namespace {

Json Back(const Json&, Session& session) {
  Input::KeyDown(KeyCode::Back);
  session.Wait(app::GameRun::kFrameSeconds);
  // Released after the frame: the next frame sees the release, not a second press.
  Input::KeyUp(KeyCode::Back);
  return CurrentState();
}

const CommandRegistration kBack("back", Back);

}  // namespace
}  // namespace bf::driver
