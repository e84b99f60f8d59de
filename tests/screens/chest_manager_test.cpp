// The chest panel as a victory offers it: the first press grants a hero not owned yet and shows
// it on the card, the second closes the panel; a chest with nothing left to grant hides itself.
#include "screens/chest_manager.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "frame/event_manager.h"
#include "menu_world.h"
#include "platform/render/render_system.h"
#include "screens/chest_card.h"

namespace {

// Loading is left to Open instead of SetUp, so a test can first store owned heroes in PlayerPrefs
// and have the panel start with them.
class ChestTest : public menu_test::MenuWorld {
 protected:
  void SetUp() override {
    // The hub stands beside the panel because the five-chest test raises OnNextLevel through
    // EventManager::Instance.
    WriteFile("scenes/Chest Test.json", R"({"objects": [{"name": "Hub", "components": [{"type": "EventManager"}]},
                                                        {"prefab": "Dialogs/Chest Panel", "name": "Chest Panel"}]})");
  }
  // A failed ASSERT_NE leaves only this helper, not the test that called it, so panel and chest
  // would still be null there.
  void Open() {
    Load("Chest Test");
    panel = bf::GameObject::Find("Chest Panel");
    // If Find returns nothing, the lookup falls back to a search by ChestManager component that
    // takes in inactive objects too.
    if (!panel) panel = FindInactive("Chest Panel");
    ASSERT_NE(panel, nullptr);
    chest = panel->GetComponent<ChestManager>();
    panel->SetActive(true);
    Frames(1);
  }
  static bf::GameObject* FindInactive(const std::string& name) {
    for (auto* m : bf::Engine::current().FindObjectsOfType<ChestManager>(true))
      if (m->gameObject().name == name) return &m->gameObject();
    return nullptr;
  }
  std::string Caption() const { return chest->button->gameObject().GetComponentInChildren<bf::Text>()->text; }
  std::string CardName() const { return chest->chestCard->GetComponent<ChestCard>()->itemName->text; }
  int Available() const {
    int n = 0;
    // The flag adds 0 or 1, so n ends as the number of heroes marked available.
    for (auto& r : chest->herosData) n += r->isAvailable;
    return n;
  }

  bf::GameObject* panel = nullptr;
  ChestManager* chest = nullptr;
};

TEST_F(ChestTest, OpensOnTheFirstPressAndClosesOnTheSecond) {
  Open();
  EXPECT_EQ(Caption(), "Tap to open");
  EXPECT_FALSE(chest->chestCard->activeSelf());
  Press("ChestManager.OpenChest");
  EXPECT_FALSE(chest->chest->activeSelf());
  EXPECT_TRUE(chest->chestCard->activeSelf());
  EXPECT_EQ(Caption(), "Tap to continue");
  const std::string granted = CardName();
  EXPECT_NE(granted, "Paladin");  // the starting hero is owned already
  // The saved key is the name on the card followed by "Available", such as "TitanAvailable". The
  // default of 0 makes a key that was never written fail the check.
  EXPECT_EQ(bf::PlayerPrefs::GetInt(granted + "Available", 0), 1);
  // The starting Paladin and the hero just granted make 2.
  EXPECT_EQ(Available(), 2);
  Press("ChestManager.CloseChestPanel");
  EXPECT_FALSE(panel->activeSelf());
}

TEST_F(ChestTest, EveryChestGrantsAHeroNotOwnedUntilNoneIsLeft) {
  Open();
  std::set<std::string> granted;
  // Five rounds match the five heroes that can be granted: Ranger, Berserker, Warden, Duelist and
  // Titan.
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("chest " + std::to_string(round));
    ASSERT_TRUE(panel->activeSelf());
    Press("ChestManager.OpenChest");
    // The set's insert reports false in second for a name it already holds, which exposes a
    // repeated grant.
    EXPECT_TRUE(granted.insert(CardName()).second) << CardName() << " granted twice";
    Press("ChestManager.CloseChestPanel");
    // Closing left the panel inactive, so it is switched on again and told of the next level
    // before another round. After the fifth round the same steps must leave it hidden.
    panel->SetActive(true);
    EventManager::Instance->OnNextLevel.Raise();
    Frames(1);
  }
  EXPECT_EQ(granted.size(), 5u);
  EXPECT_FALSE(granted.count("Paladin"));
  EXPECT_FALSE(chest->HasUnavailableHero());
  EXPECT_FALSE(panel->activeSelf());  // nothing left to grant: the panel hid itself
}

TEST_F(ChestTest, HeroesGrantedInAnEarlierRunAreNotDrawnAgain) {
  // With the Paladin owned from the start, these four leave Titan as the sole candidate, so the
  // result is certain even though heroes are drawn.
  for (const char* name : {"Ranger", "Berserker", "Warden", "Duelist"}) bf::PlayerPrefs::SetInt(std::string(name) + "Available", 1);
  Open();
  Press("ChestManager.OpenChest");
  EXPECT_EQ(CardName(), "Titan");
}

TEST_F(ChestTest, AChestWithEveryHeroOwnedHidesItself) {
  for (const char* name : {"Ranger", "Berserker", "Warden", "Duelist", "Titan"})
    bf::PlayerPrefs::SetInt(std::string(name) + "Available", 1);
  Open();
  // Open has just activated the panel, so finding it inactive here means it switched itself off.
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(chest->HasUnavailableHero());
}

// The card shows the granted hero drawn from its template, not a flat tile.
TEST_F(ChestTest, TheCardShowsAPortraitOfTheGrantedHero) {
  // The portrait has to be rendered, so a machine without a usable renderer skips the test instead
  // of failing it.
  if (!bf::RenderSystem::Get().available()) GTEST_SKIP() << bf::RenderSystem::Get().unavailableReason();
  Open();
  Press("ChestManager.OpenChest");
  const bf::Image& picture = *chest->chestCard->GetComponent<ChestCard>()->itemImage;
  // This must stop the test, since the size check below reads through the sprite.
  ASSERT_TRUE(picture.sprite) << "the card has no picture";
  EXPECT_EQ(picture.sprite.name, "portrait/Heroes/" + CardName());
  EXPECT_GT(picture.sprite->size.x, 0);
  EXPECT_EQ(picture.color, (bf::Color{1, 1, 1, 1})) << "the portrait is shown untinted";
}

}  // namespace
