// The end of the ladder as a player meets it: from a save on the last level, the battle won, Next
// leads to the end screen, which tells that every level is won, shows the wallet, and leads back
// to a menu that still works.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "drive_script.h"

namespace {

// The number of levels the shipped catalogue holds.
size_t CatalogueSize() {
  std::ifstream in(std::string(BF_SOURCE_ASSETS_DIR) + "/resources/Level data.json");
  return nlohmann::json::parse(in)["levels"].size();
}

TEST(LastLevel, TheEndScreenLeadsBackToAWorkingMenu) {
  const bftest::TempFolder folder("bf_last_level");
  const std::vector<nlohmann::json> replies = bftest::PlayDriveScript("last_level.jsonl", folder.path() / "data");
  ASSERT_FALSE(replies.empty());

  // The state taken on the end screen, the one after it on the way out.
  const nlohmann::json* end = nullptr;
  for (const auto& r : replies)
    if (r.value("scene", "") == "End screen") end = &r;
  ASSERT_NE(end, nullptr) << "the end screen never came";
  const int wallet = (*end)["wallet"].get<int>();
  EXPECT_GT(wallet, 500) << "the last victory was paid before the end screen";
  EXPECT_EQ((*end)["labels"]["Levels"], "All " + std::to_string(CatalogueSize()) + " levels won");
  EXPECT_EQ((*end)["labels"]["Amount"], std::to_string(wallet));

  const size_t n = replies.size();
  ASSERT_GE(n, 4u);
  EXPECT_EQ(replies[n - 2]["scene"], "Menu");
  EXPECT_EQ(replies[n - 2]["wallet"], wallet) << "nothing was lost on the way";
  EXPECT_EQ(replies[n - 5]["value"], 1) << "the menu's audio switch turned sound on";
}

}  // namespace
