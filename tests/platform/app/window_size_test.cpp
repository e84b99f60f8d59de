/*
 * Checks that ParseWindowSize either fills in both sides and returns true, or returns false with a
 * message quoting the text.
 */
#include "platform/app/window_size.h"

#include <gtest/gtest.h>

namespace bf {
namespace {

TEST(WindowSize, ReadsPortraitAndLandscapeSizes) {
  struct Case {
    const char* text;
    int width, height;
  };
  // The last case shows that a capital X separates the sides too.
  for (const Case c : {Case{"1080x1920", 1080, 1920}, Case{"1920x1080", 1920, 1080}, Case{"640X480", 640, 480}}) {
    WindowSize size;
    std::string error;
    ASSERT_TRUE(ParseWindowSize(c.text, size, &error)) << c.text << ": " << error;
    EXPECT_EQ(size.width, c.width);
    EXPECT_EQ(size.height, c.height);
  }
}

TEST(WindowSize, RefusesAnythingElseNamingTheValueAndKeepsTheOldSize) {
  for (const char* text : {"", "1080", "x1920", "1080x", "-5x100", "10x10", "1080x1920x3", "1e3x100", "100000x100",
                           " 1080x1920", "abcxdef"}) {
    // No text spells 7 by 9, so even a half-finished write, such as the width of "1080x", would
    // show.
    WindowSize size{7, 9};
    std::string error;
    EXPECT_FALSE(ParseWindowSize(text, size, &error)) << text;
    EXPECT_NE(error.find(std::string("\"") + text + "\""), std::string::npos) << error;
    EXPECT_EQ(size.width, 7);
    EXPECT_EQ(size.height, 9);
  }
}

}  // namespace
}  // namespace bf
