// The whole first session as a player meets it, through the driver from an empty data folder:
// splash, the privacy question, the menu, the first battle won, the interstitial, the next level.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>

#include "../support/temp_folder.h"
#include "drive_script.h"

namespace {

TEST(FirstVictory, FromAnEmptyDataFolderToTheSecondLevel) {
  const bftest::TempFolder folder("bf_first_victory");
  const auto data = folder.path() / "data";  // made by the game itself
  const std::vector<nlohmann::json> replies = bftest::PlayDriveScript("first_victory.jsonl", data);
  ASSERT_FALSE(replies.empty());

  // The three saved counters read before Next: the first level was won and paid.
  const size_t n = replies.size();
  ASSERT_GE(n, 7u);
  const auto& currentLevel = replies[n - 7];
  const auto& level = replies[n - 6];
  const auto& coins = replies[n - 5];
  EXPECT_EQ(currentLevel["value"], 1);
  EXPECT_EQ(level["value"], 1);
  EXPECT_EQ(coins["value"], 30);  // three enemies at ten coins each

  const auto& after = replies[n - 2];  // the state on the second level
  EXPECT_EQ(after["scene"], "Desert");
  EXPECT_EQ(after["labels"]["levelsTextTmp"], "Level 2");
  EXPECT_EQ(after["wallet"], 30);
  EXPECT_EQ(after["battleStarted"], false);
  EXPECT_EQ(after["earned"], 0);
  std::filesystem::remove_all(data);
}

}  // namespace
