#pragma once
// The real game, headless, on shipped assets and a throwaway data folder, kept for the whole
// fuzzing process: starting it for every input would cost more than the input itself.
#include <memory>
#include <string>

#include "app/driver/session.h"
#include "app/launch.h"

namespace bf::fuzz {

class LiveGame {
 public:
  // The game standing in `scene` (started, or brought back there when an input left it or quit).
  static LiveGame& In(const std::string& scene);

  app::GameRun& run() { return *run_; }
  driver::Session& session() { return *session_; }
  void Step(int frames);
  ~LiveGame() {
    session_.reset();
    run_.reset();
  }

 private:
  void Restart(const std::string& scene);
  std::unique_ptr<app::GameRun> run_;
  std::unique_ptr<driver::Session> session_;
};

}  // namespace bf::fuzz

namespace bf::fuzz {
// Ends the live game, if one was started (the test suite does, before other tests make engines).
void EndLiveGame();
}  // namespace bf::fuzz
