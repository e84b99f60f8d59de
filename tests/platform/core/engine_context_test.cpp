// What the static services read (the random source, the screen, the pointer) belongs to the running
// engine: a nested engine (a tool's or a test's) works on its own and the outer one finds exactly
// what it left.
#include <gtest/gtest.h>

#include <vector>

#include "platform/app/cursor.h"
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
  bf::Engine outer(bf::EngineOptions{.seed = 7});
  bf::Screen::SetSize(1080, 1920);
  Draw(3);
  {
    bf::Engine nested(bf::EngineOptions{.seed = 99});
    EXPECT_EQ(bf::Screen::width(), 1080) << "a nested engine starts on the screen it found";
    bf::Screen::SetSize(320, 200);
    bf::Screen::SetDpi(480);
    bf::Cursor::SetVisible(false);
    bf::Cursor::SetLockState(bf::CursorLockMode::Confined);
    Draw(10);
    EXPECT_EQ(&bf::Engine::current(), &nested);
  }
  EXPECT_EQ(&bf::Engine::current(), &outer);
  EXPECT_EQ(Draw(5), expected) << "the nested engine's seed and draws did not touch the outer sequence";
  EXPECT_EQ(bf::Screen::width(), 1080);
  EXPECT_EQ(bf::Screen::height(), 1920);
  EXPECT_FLOAT_EQ(bf::Screen::dpi(), 160.0f);
  EXPECT_TRUE(bf::Cursor::visible());
  EXPECT_EQ(bf::Cursor::lockState(), bf::CursorLockMode::None);
}

TEST(EngineContext, WhatAnEngineChangesEndsWithIt) {
  const int width = bf::Screen::width();
  {
    bf::Engine engine;
    bf::Screen::SetSize(640, 480);
    bf::Cursor::SetVisible(false);
  }
  EXPECT_EQ(bf::Screen::width(), width) << "the screen outside every engine is the process's own";
  EXPECT_TRUE(bf::Cursor::visible());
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
