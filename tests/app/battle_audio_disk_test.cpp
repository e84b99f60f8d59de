// A battle heard for real: a windowed run on SDL's off-screen video driver and its disk audio
// driver, which writes what the mixer plays to a file in real time. From the battle scene's first
// frame on, the file must hold sound, not zeros.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "../support/temp_folder.h"
#include "app/driver/driver_loop.h"
#include "app/launch.h"
#include "platform/assets/scene_manager.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/store/store.h"
#include "run_binary.h"
#include "screens/sound_manager.h"

namespace {

using bf::driver::Json;

// The 16-bit samples the disk driver wrote from byte `from` on.
std::vector<int16_t> SamplesFrom(const std::filesystem::path& file, std::uintmax_t from) {
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<int16_t> samples;
  int16_t s = 0;
  while (in.read(reinterpret_cast<char*>(&s), sizeof s)) samples.push_back(s);
  return samples;
}

TEST(BattleAudio, ABattleOnTheDiskDriverWritesSoundFromTheSceneOn) {
  bftest::TempFolder folder{"bf_audio"};
  const std::filesystem::path raw = folder.path() / "battle.raw";
  bftest::ScopedEnv video{"SDL_VIDEODRIVER", "offscreen"};
  bftest::ScopedEnv audio{"SDL_AUDIODRIVER", "disk"};
  bftest::ScopedEnv file{"SDL_DISKAUDIOFILE", raw.c_str()};
  bf::Debug::SetEcho(false);

  bf::app::GameOptions options;
  options.assets = BF_SOURCE_ASSETS_DIR;
  options.dataDir = folder.path() / "data";
  options.width = 360;
  options.height = 640;
  options.sizeGiven = true;
  options.scene = "Desert";
  std::string error;
  auto run = bf::app::GameRun::Start(options, error);
  if (!run && error.find("cannot open a window") != std::string::npos) GTEST_SKIP() << error;
  ASSERT_TRUE(run) << error;
  ASSERT_TRUE(bf::AudioSystem::Get().audible()) << "SDL_mixer did not open SDL's disk audio driver";

  // Audio switched on as the menu's toggle leaves it, then the battle scene entered afresh.
  bf::PlayerPrefs::SetInt("EnableAudio", 1);
  bf::SceneManager::LoadScene("Desert");
  run->StepFrame();
  run->StepFrame();
  ASSERT_TRUE(SoundManager::Instance);
  ASSERT_TRUE(SoundManager::Instance->audioEnabled);
  std::error_code ignored;
  const std::uintmax_t sceneStart = std::filesystem::file_size(raw, ignored);

  bf::driver::Session session(*run);
  for (const char* line : {R"({"op":"press","action":"CharacterButton.SelectCharacter","index":0})",
                           R"({"op":"tap","cell":[0,0]})", R"({"op":"tap","cell":[1,1]})",
                           R"({"op":"press","action":"GameUIManager.StartBattle"})"}) {
    const Json reply = bf::driver::Answer(line, session);
    ASSERT_TRUE(reply["ok"]) << line << " → " << reply.dump();
  }
  // Two seconds of the fight, as the clock counts them: the disk driver writes in real time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until) run->StepFrame();
  run.reset();  // closes the device, so the file holds everything played

  const std::vector<int16_t> samples = SamplesFrom(raw, sceneStart);
  ASSERT_GT(samples.size(), 48000u) << "the driver wrote less than half a second";
  int peak = 0;
  for (int16_t s : samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
  EXPECT_GT(peak, 1000) << "the battle is silent: the loudest sample is " << peak;
  bf::Screen::SetSize(1920, 1080);
  bf::Debug::SetEcho(true);
}

}  // namespace
