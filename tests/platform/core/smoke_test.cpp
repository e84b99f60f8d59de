#include <gtest/gtest.h>
#include "platform/core/engine.h"
TEST(Smoke, Builds) { bf::Engine e; EXPECT_TRUE(bf::Engine::exists()); }
