// The sandbox as a player reaches it: from the menu's button into the sandbox, blocks dropped on
// both halves with the finger, the battle started and sped up, its end showing the survivors,
// and back to the menu, all through the real scenes and the driver's pointer path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../support/temp_folder.h"
#include "drive_script.h"

namespace {

TEST(SandboxSession, FromTheMenuThroughABattleToItsSurvivorsAndBack) {
  const bftest::TempFolder folder("bf_sandbox_session");
  const std::vector<nlohmann::json> replies = bftest::PlayDriveScript("sandbox.jsonl", folder.path() / "data");
  ASSERT_FALSE(replies.empty());

  const nlohmann::json* fielded = nullptr;
  const nlohmann::json* end = nullptr;
  for (const auto& r : replies) {
    if (!r.contains("sandbox") || !r["sandbox"].is_object()) continue;
    if (r["sandbox"]["phase"] == "setup" && r["sandbox"]["fielded"].get<int>() > 0) fielded = &r;
    if (r["sandbox"]["phase"] == "end") end = &r;
  }
  ASSERT_NE(fielded, nullptr) << "no state was taken with units on the field";
  EXPECT_EQ((*fielded)["players"], 30) << "two blocks of swordsmen and one of bowmen, ten each";
  EXPECT_EQ((*fielded)["enemies"], 10);
  EXPECT_EQ((*fielded)["labels"]["playersText"], "Blue 30");
  EXPECT_EQ((*fielded)["labels"]["enemiesText"], "Orcs 10");

  ASSERT_NE(end, nullptr) << "the battle never showed its end";
  EXPECT_EQ((*end)["battleOver"], true);
  int survivors = 0;
  for (const auto& side : {"player", "enemy"})
    for (const auto& [kind, n] : (*end)["sandbox"]["survivors"][side].items()) survivors += n.get<int>();
  EXPECT_EQ(survivors, (*end)["players"].get<int>() + (*end)["enemies"].get<int>());
  const std::string told = (*end)["labels"]["survivorsText"];
  EXPECT_EQ(told.rfind("Blue survivors: ", 0), 0u) << told;
  EXPECT_NE(told.find("\nOrc survivors: "), std::string::npos) << told;

  ASSERT_GE(replies.size(), 2u);
  EXPECT_EQ(replies[replies.size() - 2]["scene"], "Menu");
  EXPECT_EQ(replies[replies.size() - 2]["timeScale"], 1.0);
}

}  // namespace
