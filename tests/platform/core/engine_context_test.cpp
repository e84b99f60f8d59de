// What a run keeps process-wide (the random source, the screen) belongs to its engine: a nested
// engine (a tool's or a test's) takes its own and hands back exactly what it found.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/engine.h"
#include "platform/core/random.h"
#include "platform/core/screen.h"

namespace {

std::vector<uint64_t> Draw(int n) {
  std::vector<uint64_t> out;
  for (int i = 0; i < n; ++i) out.push_back(bf::Random::NextBits());
  return out;
}

TEST(EngineContext, ANestedEngineLeavesTheOuterRandomSequenceAndScreenAsTheyWere) {
  // The sequence the outer run would draw with no nested engine.
  std::vector<uint64_t> expected;
  {
    bf::Engine outer(bf::EngineOptions{.seed = 7});
    Draw(3);
    expected = Draw(5);
  }
  struct KeepScreen {
    bf::Screen::State before = bf::Screen::Save();
    ~KeepScreen() { bf::Screen::Restore(before); }
  } keep;
  bf::Screen::SetSize(1080, 1920);
  bf::Engine outer(bf::EngineOptions{.seed = 7});
  Draw(3);
  {
    bf::Engine nested(bf::EngineOptions{.seed = 99});
    bf::Screen::SetSize(320, 200);
    bf::Screen::SetDpi(480);
    Draw(10);
    EXPECT_EQ(&bf::Engine::current(), &nested);
  }
  EXPECT_EQ(&bf::Engine::current(), &outer);
  EXPECT_EQ(Draw(5), expected) << "the nested engine's seed and draws did not touch the outer sequence";
  EXPECT_EQ(bf::Screen::width(), 1080);
  EXPECT_EQ(bf::Screen::height(), 1920);
  EXPECT_FLOAT_EQ(bf::Screen::dpi(), 160.0f);
}

TEST(EngineContext, TheSameSeedGivesTheSameSequenceWhateverRanBefore) {
  std::vector<uint64_t> first;
  {
    bf::Engine engine(bf::EngineOptions{.seed = 3});
    first = Draw(4);
  }
  Draw(17);  // whatever drew between the two runs
  bf::Engine engine(bf::EngineOptions{.seed = 3});
  EXPECT_EQ(Draw(4), first);
}

}  // namespace
