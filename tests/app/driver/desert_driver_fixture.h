#pragma once
// The real game on the Desert battle scene, headless, answered by the real driver: what the
// driver tests on the battle screen start from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../../platform/store/store_fixture.h"
#include "app/driver/driver_loop.h"
#include "app/launch.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"

namespace bftest {

class DesertDriver : public ::testing::Test {
 protected:
  using Json = bf::driver::Json;

  TempFolder folder;
  std::unique_ptr<bf::app::GameRun> run;
  std::unique_ptr<bf::driver::Session> session;

  // Starts the game on the Desert at that screen size; the session then stands in it.
  void StartDesert(int width, int height) {
    bf::Debug::SetEcho(false);
    bf::app::GameOptions options;
    options.assets = BF_SOURCE_ASSETS_DIR;
    options.dataDir = folder.path();
    options.headless = true;
    options.width = width;
    options.height = height;
    options.scene = "Desert";
    std::string error;
    run = bf::app::GameRun::Start(options, error);
    ASSERT_TRUE(run) << error;
    session = std::make_unique<bf::driver::Session>(*run);
  }
  void TearDown() override {
    session.reset();
    run.reset();
    bf::Screen::SetSize(1920, 1080);
    bf::Debug::SetEcho(true);
  }
  Json Send(const std::string& line) { return bf::driver::Answer(line, *session); }
  Json State() { return Send(R"({"op":"state"})"); }
};

}  // namespace bftest
