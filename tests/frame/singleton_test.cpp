#include "frame/singleton.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "frame/currency_manager.h"
#include "frame/event_manager.h"
#include "frame/game_state_manager.h"
#include "frame/object_pools_manager.h"
#include "frame/player_prefs_manager.h"
#include "frame_test_support.h"
#include "platform/assets/scene_manager.h"
#include "platform/core/engine.h"
#include "screens/game_ui_manager.h"

namespace {

// Each manager of the frame, with the slot it registers in.
struct Manager {
  const char* type;
  std::function<const bf::Component*()> registered;
  // What a second copy in one scene does: false when the first keeps the slot.
  bool newcomerTakesTheSlot;
  // Whether the second copy's scene object survives its creation.
  bool newcomerObjectSurvives;
};

const std::vector<Manager>& Managers() {
  static const std::vector<Manager> all = {
      {"EventManager", [] { return EventManager::Instance.get(); }, false, true},
      {"GameStateManager", [] { return GameStateManager::Instance.get(); }, false, true},
      {"GameUIManager", [] { return GameUIManager::Instance.get(); }, false, true},
      {"CurrencyManager", [] { return CurrencyManager::Instance.get(); }, false, false},
      {"ObjectPoolsManager", [] { return ObjectPoolsManager::Instance.get(); }, true, true},
      {"PlayerPrefsManager", [] { return PlayerPrefsManager::instance.get(); }, true, true},
  };
  return all;
}

// One object per manager, named after it with the given suffix.
std::string ManagerObjects(const std::string& suffix) {
  std::string objects;
  for (const Manager& m : Managers()) {
    if (!objects.empty()) objects += ",";
    objects +=
        std::string(R"({"name":")") + m.type + suffix + R"(","components":[{"type":")" + m.type + R"("}]})";
  }
  return objects;
}

const bf::Component* ComponentOn(const std::string& objectName, const char* type) {
  bf::GameObject* object = bf::GameObject::Find(objectName);
  if (!object) return nullptr;
  for (const auto& c : object->components())
    if (c->typeName() == type) return c.get();
  return nullptr;
}

class SingletonRules : public ::testing::Test {
 protected:
  SingletonRules() {
    assets.Write("scenes/A.json", R"({"objects":[)" + ManagerObjects(" A") + "]}");
    assets.Write("scenes/B.json",
                 R"({"objects":[)" + ManagerObjects(" A") + "," + ManagerObjects(" B") + "]}");
    assets.Install();
  }
  frame_test::FreshStore store;
  frame_test::TempAssets assets;
  bf::Engine engine;
};

TEST_F(SingletonRules, SecondCopyInOneSceneFollowsItsManagersRule) {
  bf::SceneManager::LoadSceneNow("B");
  engine.Step(frame_test::kFrame);  // destruction asked for at creation happens at the end of the frame
  for (const Manager& m : Managers()) {
    SCOPED_TRACE(m.type);
    const std::string first = std::string(m.type) + " A";
    const std::string second = std::string(m.type) + " B";
    ASSERT_NE(ComponentOn(first, m.type), nullptr);
    EXPECT_EQ(m.registered(), ComponentOn(m.newcomerTakesTheSlot ? second : first, m.type));
    EXPECT_EQ(bf::GameObject::Find(second) != nullptr, m.newcomerObjectSurvives);
  }
}

TEST_F(SingletonRules, NextScenesManagersTakeTheSlotsOver) {
  bf::SceneManager::LoadSceneNow("A");
  std::vector<const bf::Component*> before;
  for (const Manager& m : Managers()) before.push_back(m.registered());

  bf::SceneManager::LoadScene("A");  // a restart: the same scene, fresh managers
  engine.Step(frame_test::kFrame);
  engine.RunPendingStarts();
  for (size_t i = 0; i < Managers().size(); ++i) {
    const Manager& m = Managers()[i];
    SCOPED_TRACE(m.type);
    const bf::Component* now = m.registered();
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now, ComponentOn(std::string(m.type) + " A", m.type));
    EXPECT_NE(static_cast<const void*>(now), static_cast<const void*>(before[i]));
  }
  // The new scene's flags are fresh and follow the new hub only.
  EXPECT_FALSE(GameStateManager::Instance->battleStarted);
  EventManager::Instance->OnBattleStart.Raise();
  EXPECT_TRUE(GameStateManager::Instance->battleStarted);
}

TEST_F(SingletonRules, RegistrationEndsWithItsComponent) {
  bf::SceneManager::LoadSceneNow("A");
  for (const Manager& m : Managers()) bf::Destroy(bf::GameObject::Find(std::string(m.type) + " A"));
  engine.Step(frame_test::kFrame);
  for (const Manager& m : Managers()) EXPECT_EQ(m.registered(), nullptr) << m.type;
}

// The replacing rule, for managers whose newest copy wins and whose older copy must go.
struct Replacing : bf::Component {
  static inline bf::Handle<Replacing> Instance;
  void Awake() override { singleton::Replace(Instance, *this); }
};

TEST(SingletonReplace, NewcomerDestroysTheRegisteredComponentButNotItsObject) {
  bf::Engine engine;
  bf::GameObject* oldObject = bf::CreateGameObject("Old");
  bf::Handle<Replacing> old = oldObject->AddComponent<Replacing>();
  auto* newcomer = bf::CreateGameObject("New")->AddComponent<Replacing>();
  EXPECT_EQ(Replacing::Instance.get(), newcomer);
  engine.Step(frame_test::kFrame);
  EXPECT_FALSE(old);
  EXPECT_EQ(bf::GameObject::Find("Old"), oldObject);
  EXPECT_EQ(Replacing::Instance.get(), newcomer);
}

}  // namespace
