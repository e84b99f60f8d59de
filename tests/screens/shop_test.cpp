// The real shop of the main menu, loaded headless: what a fresh install shows, buying with
// enough and too few coins, ad progress and unlocking, selection, tabs and the section layout.
#include "screens/shop_manager.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/event_manager.h"
#include "menu_world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "screens/menu.h"
#include "screens/message_dialog.h"
#include "screens/refused_cue.h"
#include "services/kiv_ad_manager.h"
#include "services/sdk/ad_network.h"

namespace {

// The shop's entries as the scene sets them: type name, id, price, ads.
struct Entry {
  const char* type;
  // Runs on across both types: 0 to 5 are wizards, 6 to 11 heroes. An id alone therefore names one
  // entry.
  int id;
  // In coins; 0 for the two starting units, which show no buy button.
  int cost;
  // Number of ads to watch for an unlock without coins, shown as the second half of texts such as
  // "0/2".
  int ads;
};
// Listed in id order, so that an entry's place in the table is also its id; the first test below
// relies on this.
constexpr Entry kEntries[] = {{"Wizard", 0, 0, 0},    {"Wizard", 1, 300, 2},  {"Wizard", 2, 500, 3},
                              {"Wizard", 3, 800, 4},  {"Wizard", 4, 1200, 5}, {"Wizard", 5, 1600, 6},
                              {"Hero", 6, 0, 0},      {"Hero", 7, 400, 3},    {"Hero", 8, 700, 4},
                              {"Hero", 9, 1000, 5},   {"Hero", 10, 1400, 6},  {"Hero", 11, 2000, 8}};

// Reaches into the loaded menu to read the shop's entries and the saved settings side by side, so
// a test can press a button and check both what is shown and what a restart would find.
class ShopTest : public menu_test::MenuWorld {
 protected:
  // Saved values a test depends on, such as the wallet, are set before this call, as an earlier
  // run would have left them. Half a second lets the panel finish sliding in, so that its buttons
  // can be pressed.
  void OpenShop() {
    Load("Menu");
    Press("Menu.ToggleShopPanel");
    Seconds(0.5f);
  }
  static ShopManager& Shop() { return *ShopManager::Instance; }
  static ShopItem& Item(int id) {
    for (auto& item : Shop().shopItems)
      if (item && item->id == id) return *item;
    // There is no entry to refer to, so it throws; GoogleTest reports the exception as a failure
    // of the running test.
    throw std::runtime_error("no shop entry " + std::to_string(id));
  }
  // A missing part counts as hidden. Only the object's own switch is read, not its parents', so
  // the answer is the same with the shop closed or another tab in front.
  static bool Shown(const bf::Component* part) { return part && part->gameObject().activeSelf(); }
  static bool Marked(int id) { return Shown(Item(id).selectionUI.get()); }
  // Owned and locked entries hang under different parents, so this tells which section an entry is
  // in.
  static bf::GameObject* ParentOf(const ShopItem& item) { return &item.transform().parent()->gameObject(); }
  // The fallback of -1 tells a key that was never written from one saved as 0.
  static int Saved(const std::string& key) { return bf::PlayerPrefs::GetInt(key, -1); }
  static int MarkersShown() {
    int n = 0;
    for (auto& item : Shop().shopItems) n += Marked(item->id);
    return n;
  }
};

TEST_F(ShopTest, HoldsTheTwelveUnitsInIdOrderMatchingTheirTemplates) {
  Load("Menu");
  ASSERT_EQ(Shop().shopItems.size(), 12u);
  for (size_t i = 0; i < 12; ++i) {
    const ShopItem& item = *Shop().shopItems[i];
    EXPECT_EQ(item.id, static_cast<int>(i));
    EXPECT_EQ(ItemTypeName(item.itemType), std::string(kEntries[i].type));
    EXPECT_TRUE(item.unitTemplate) << "entry " << i << " pictures no unit";
    // rfind with start position 0 can match only at the very beginning, so this tests for a prefix
    // without searching the rest of the name.
    EXPECT_EQ(item.unitTemplate.name.rfind(i < 6 ? "Wizards/" : "Heroes/", 0), 0u) << item.unitTemplate.name;
  }
}

TEST_F(ShopTest, AFreshInstallShowsTheStartingUnitsOwnedAndTheRestLocked) {
  Load("Menu");
  EXPECT_EQ(MarkersShown(), 1);
  EXPECT_TRUE(Marked(0));
  for (const Entry& e : kEntries) {
    SCOPED_TRACE("entry " + std::to_string(e.id));
    ShopItem& item = Item(e.id);
    // One starting unit per type: wizard 0 and hero 6.
    const bool starting = e.id == 0 || e.id == 6;
    EXPECT_EQ(item.isUnlocked, starting);
    EXPECT_EQ(item.selectionButton->interactable, starting);
    EXPECT_EQ(Shown(item.lockImage.get()), !starting);
    EXPECT_EQ(Shown(item.buyButton.get()), !starting && e.cost > 0);
    EXPECT_EQ(Shown(item.adButton.get()), !starting && e.ads > 0);
    EXPECT_EQ(item.adsCountText->text, "0/" + std::to_string(e.ads));
    EXPECT_EQ(item.costText->text, std::to_string(e.cost));
    // Being owned also decides the section, so the parent is checked along with the buttons and
    // the lock.
    EXPECT_EQ(ParentOf(item), starting ? Shop().UnlockedParent(item.itemType) : Shop().LockedParent(item.itemType));
  }
}

TEST_F(ShopTest, BuyingWithExactlyThePriceUnlocksSelectsAndEmptiesTheWallet) {
  SetWallet(300);
  OpenShop();
  int unlockedWizards = 0;
  // Subscribed after the shop is open, since the event manager comes with the loaded scene. Only
  // wizard events are counted, so an event sent with the wrong type shows up as 0.
  EventManager::Instance->OnShopItemUnlocked.Subscribe([&](ItemType t) { unlockedWizards += t == ItemType::Wizard; });
  Press("ShopItem.BuyItem");  // the first locked wizard: id 1
  EXPECT_TRUE(Item(1).isUnlocked);
  EXPECT_EQ(Saved("Wizard1"), 1);
  EXPECT_EQ(Saved("Coins"), 0);
  EXPECT_EQ(Menu::Instance->coinsText->text, "0");
  // The key "Hero" keeps the id of the selected unit of either type; here it is wizard 1.
  EXPECT_EQ(Saved("Hero"), 1);
  EXPECT_TRUE(Marked(1));
  EXPECT_EQ(MarkersShown(), 1);
  EXPECT_EQ(unlockedWizards, 1);
  EXPECT_EQ(ParentOf(Item(1)), Shop().UnlockedParent(ItemType::Wizard));
  EXPECT_FALSE(Shown(Item(1).buyButton.get()));
  EXPECT_FALSE(Shown(Item(1).adButton.get()));
  EXPECT_TRUE(Item(1).selectionButton->interactable);
}

// No dialog interrupts the shop, but the price button shakes and flashes red, then rests as it was.
TEST_F(ShopTest, TooFewCoinsRefuseThePurchaseWithABriefCue) {
  // One coin short of wizard 1's price of 300.
  SetWallet(299);
  OpenShop();
  bf::GameObject& buy = Item(1).buyButton->gameObject();
  // Colour and size are noted before the first press, because the cue changes both and has to
  // return to exactly these values.
  const bf::Color rest = buy.GetComponent<bf::Image>()->color;
  const bf::Vector3 scale = buy.transform().localScale();
  Press("ShopItem.BuyItem");
  EXPECT_FALSE(Item(1).isUnlocked);
  EXPECT_EQ(Saved("Wizard1"), -1);
  EXPECT_EQ(Saved("Coins"), 299);
  EXPECT_EQ(Saved("Hero"), -1);
  EXPECT_FALSE(MessageDialog::Instance->IsShowing());
  ASSERT_NE(buy.GetComponent<RefusedCue>(), nullptr);
  Frames(3);
  EXPECT_TRUE(buy.GetComponent<RefusedCue>()->playing());
  // Compares how far red stands above green, not red alone, so a button that merely grew brighter
  // would not pass.
  EXPECT_GT(buy.GetComponent<bf::Image>()->color.r - buy.GetComponent<bf::Image>()->color.g,
            rest.r - rest.g + 0.1f) << "the button flashes red";
  // A cue restarted halfway must not take the shaken, reddened state for the resting one; the two
  // equality checks below would catch that.
  Press("ShopItem.BuyItem");  // again, mid-cue
  Seconds(RefusedCue::kSeconds + 0.1f);
  EXPECT_FALSE(buy.GetComponent<RefusedCue>()->playing());
  EXPECT_EQ(buy.GetComponent<bf::Image>()->color, rest);
  EXPECT_EQ(buy.transform().localScale(), scale);
}

TEST_F(ShopTest, AnUnlockedUnitIsRememberedAfterARestart) {
  // An owned unit is saved as its type name plus id with the value 1, and the selected one by its
  // id under "Hero".
  bf::PlayerPrefs::SetInt("Wizard4", 1);
  bf::PlayerPrefs::SetInt("Hero", 4);
  Load("Menu");
  EXPECT_TRUE(Item(4).isUnlocked);
  EXPECT_TRUE(Marked(4));
  EXPECT_FALSE(Marked(0));
  EXPECT_EQ(ParentOf(Item(4)), Shop().UnlockedParent(ItemType::Wizard));
}

TEST_F(ShopTest, AdProgressSurvivesARestart) {
  // Two of the three ads needed: progress is kept under its own key, apart from ownership, and one
  // ad short does not unlock.
  bf::PlayerPrefs::SetInt("Wizard2ads", 2);
  Load("Menu");
  EXPECT_EQ(Item(2).adsWatched(), 2);
  EXPECT_EQ(Item(2).adsCountText->text, "2/3");
  EXPECT_FALSE(Item(2).isUnlocked);
}

TEST_F(ShopTest, WatchingWithoutAnAdServiceShowsNoAdsAndKeepsTheProgress) {
  OpenShop();
  // The menu was loaded directly, without the splash that starts the ad service. The first such
  // button belongs to wizard 1.
  Press("ShopItem.WatchAd");
  EXPECT_TRUE(MessageDialog::Instance->IsShowing());
  EXPECT_EQ(MessageDialog::Instance->title(), "No Ads");
  EXPECT_EQ(Item(1).adsWatched(), 0);
  // The key is not even written, so a refused ad leaves no trace in the saved settings.
  EXPECT_EQ(Saved("Wizard1ads"), -1);
}

TEST_F(ShopTest, SelectingAnOwnedUnitMovesTheOneMarker) {
  OpenShop();
  int changes = 0;
  EventManager::Instance->OnHeroChanged.Subscribe([&] { ++changes; });
  Press("ShopManager.OpenTab", 1);
  // Waits out the entries' pop-in, the last of which ends after 0.5 s, before pressing one of
  // them.
  Seconds(0.6f);
  Press("ShopItem.SelectItem");  // heroes: the starting hero, the only owned one
  EXPECT_EQ(Saved("Hero"), 6);
  EXPECT_TRUE(Marked(6));
  // The selection moves from a wizard to a hero, so this also shows that the two tabs share one
  // marker.
  EXPECT_EQ(MarkersShown(), 1);
  EXPECT_EQ(changes, 1);
}

TEST_F(ShopTest, ALockedUnitCannotBeSelected) {
  OpenShop();
  // Only the starting wizard is owned on its page, so only one selection can be pressed there.
  EXPECT_EQ(VisibleCount("ShopItem.SelectItem"), 1);
}

TEST_F(ShopTest, OpeningATabBringsItForwardAndPopsInOnlyItsEntries) {
  OpenShop();
  int opened = -1;
  EventManager::Instance->OnTabOpen.Subscribe([&](int i) { opened = i; });
  Press("ShopManager.OpenTab", 1);
  EXPECT_EQ(opened, 1);
  bf::GameObject& heroes = *Shop().tabs[1];
  bf::GameObject& wizards = *Shop().tabs[0];
  // Siblings later in the order are drawn over earlier ones, so the greater index puts the opened
  // tab in front.
  EXPECT_GT(heroes.transform().GetSiblingIndex(), wizards.transform().GetSiblingIndex());
  EXPECT_TRUE(Shop().tabButtonImages[1]->activeSelf());
  EXPECT_FALSE(Shop().tabButtonImages[0]->activeSelf());
  EXPECT_FLOAT_EQ(heroes.transform().Find("Button")->localPosition().y, 30.0f);
  EXPECT_FLOAT_EQ(wizards.transform().Find("Button")->localPosition().y, -5.0f);
  auto& content = bf::RectTransform::Of(*heroes.transform().Find("Layout Parent")->gameObject().GetComponent<bf::ScrollRect>()->content);
  EXPECT_FLOAT_EQ(content.anchoredPosition.y, -220.0f);
  // Entry 11, the last hero, is still growing one frame after the press, while wizard 3 on the
  // other tab keeps its full size.
  EXPECT_LT(Item(11).transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Item(3).transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Item(11).PopInSeconds(), 0.5f);
  // Just past the 0.5 s that entry 11 takes in all.
  Seconds(0.55f);
  EXPECT_FLOAT_EQ(Item(11).transform().localScale().x, 1.0f);
}

TEST_F(ShopTest, TheThirdOwnedWizardMovesTheDividerAndTheLockedSection) {
  // With wizard 0 this makes two owned, which still fit the one-row layout. Wizard 2, bought with
  // exactly 500 coins, is the third and calls for a second row.
  bf::PlayerPrefs::SetInt("Wizard1", 1);
  SetWallet(500);
  OpenShop();
  // Looked up before the purchase: afterwards wizard 2 hangs under the unlocked parent, and the
  // same path would lead to the wrong section.
  bf::GameObject* lockedSection = &ParentOf(Item(2))->transform().parent()->gameObject();
  bf::GameObject* divider = &Shop().UnlockedParent(ItemType::Wizard)->transform().parent()->parent()->Find("Partition")->gameObject();
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*lockedSection).anchorMax.y, Shop().anchorMax1Row);
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*divider).anchorMin.y, ShopManager::kPartition1Row);
  Press("ShopItem.BuyItem");  // id 2, the first locked wizard left
  ASSERT_TRUE(Item(2).isUnlocked);
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*lockedSection).anchorMax.y, Shop().anchorMax2Row);
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*divider).anchorMin.y, ShopManager::kPartition2Row);
  EXPECT_FLOAT_EQ(bf::RectTransform::Of(*divider).anchorMax.y, ShopManager::kPartition2Row);
}

TEST_F(ShopTest, TheShopSlidesOutOfReachAgain) {
  Load("Menu");
  // The buttons exist from the start but lie out of reach, so a count of 0 here means not
  // pressable, not absent.
  EXPECT_EQ(VisibleCount("ShopItem.BuyItem"), 0);
  Press("Menu.ToggleShopPanel");
  Seconds(0.5f);
  EXPECT_GT(VisibleCount("ShopItem.BuyItem"), 0);
  EXPECT_EQ(VisibleCount("Menu.Play"), 0);  // the shop covers the menu
  Press("Menu.ToggleShopPanel");  // the close button, the only one left of that action
  Seconds(0.5f);
  EXPECT_EQ(VisibleCount("ShopItem.BuyItem"), 0);
  EXPECT_EQ(VisibleCount("Menu.Play"), 1);
}

// Through the whole first run with the real ad service: the splash starts it and leads to the
// menu, then each ad watched to the end counts, one closed early counts nothing and says so.
class ShopAdTest : public ShopTest {
 protected:
  void StartWithAds() {
    // With these two values saved, the splash goes on to the menu without a button being pressed.
    bf::PlayerPrefs::SetInt("START_POLICY_SHOWN", 1);
    bf::PlayerPrefs::SetInt("HAS_CONSENT", 1);
    Load("Kiv_SplashScreen");
    // Waits up to 1200 frames, 20 seconds, for the change of scene; the assertion after it reports
    // a splash that got stuck.
    for (int i = 0; i < 1200 && ActiveScene() != "Menu"; ++i) Frames(1);
    ASSERT_EQ(ActiveScene(), "Menu");
    Frames(1);  // the menu's start-up
    Press("Menu.ToggleShopPanel");
    Seconds(3.0f);  // the rewarded ad loads meanwhile
    ASSERT_TRUE(KivAdManager::Instance);
  }
  // Asks for one ad on the first locked wizard and lets it play out.
  void WatchOne(sdk::RewardedOutcome outcome) {
    sdk::AdNetwork& network = sdk::AdNetwork::Get();
    // The outcome is set before the press, so that the ad about to be shown already ends this way.
    // The network is shared, and the setting stays until the next call.
    network.config.rewarded = outcome;
    // After one ad the next has to load first, so this gives it up to ten seconds.
    for (int i = 0; i < 600 && !KivAdManager::Instance->CanShowRewardedAd(); ++i) Frames(1);
    ASSERT_TRUE(KivAdManager::Instance->CanShowRewardedAd());
    Press("ShopItem.WatchAd");
    // Runs for the ad's full length and 1.5 s more, so the reward or the dialog has arrived when
    // the caller checks.
    Seconds(static_cast<float>(network.config.adSeconds) + 1.5f);
  }
};

TEST_F(ShopAdTest, WatchedAdsCountUpAndTheLastOneUnlocks) {
  StartWithAds();
  WatchOne(sdk::RewardedOutcome::Watch);
  EXPECT_EQ(Item(1).adsWatched(), 1);
  EXPECT_EQ(Item(1).adsCountText->text, "1/2");
  EXPECT_EQ(Saved("Wizard1ads"), 1);
  EXPECT_FALSE(Item(1).isUnlocked);

  // An ad closed early between two watched ones: the count has to stay at 1, neither growing nor
  // starting again.
  WatchOne(sdk::RewardedOutcome::Close);
  EXPECT_EQ(Item(1).adsWatched(), 1);
  EXPECT_EQ(MessageDialog::Instance->title(), "No Ads");
  // Dismissed here so that the last check of the test speaks only about the final ad.
  Press("MessageDialog.Ok");

  // The second of two ads completes wizard 1, which then ends up as a purchase would leave it:
  // saved as owned, selected and moved to the unlocked section.
  WatchOne(sdk::RewardedOutcome::Watch);
  EXPECT_EQ(Saved("Wizard1ads"), 2);
  EXPECT_TRUE(Item(1).isUnlocked);
  EXPECT_EQ(Saved("Wizard1"), 1);
  EXPECT_EQ(Saved("Hero"), 1);
  EXPECT_EQ(ParentOf(Item(1)), Shop().UnlockedParent(ItemType::Wizard));
  EXPECT_FALSE(MessageDialog::Instance->IsShowing());
}

}  // namespace
