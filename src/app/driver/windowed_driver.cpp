/*
 * Answers waiting command lines from a callback given to the window loop; its result turns false
 * once the session is ending or the input has ended.
 */
#include "app/driver/windowed_driver.h"

#include "app/driver/driver_loop.h"
#include "app/driver/line_reader.h"
#include "app/window_loop.h"

namespace bf::driver {

int RunDriverInWindow(app::GameRun& run, Session& session, int commandFd, std::FILE* replies) {
  LineReader reader(commandFd);
  return app::RunInWindow(run, [&] {
    for (const std::string& line : reader.TakeLines()) {
      // Lines queued behind the one that ended the session get no reply.
      if (session.ending()) break;
      if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
      WriteReply(Answer(line, session), replies);
    }
    return !session.ending() && !reader.ended();
  });
}

}  // namespace bf::driver
