// Which sun lights the scene: the first enabled one on an active object, in the order the lights
// woke; the next one takes over when it is switched off, hidden or destroyed.
#include "platform/render/directional_light.h"

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace bf {
namespace {

DirectionalLight* MakeSun(const char* name) { return CreateGameObject(name)->AddComponent<DirectionalLight>(); }

TEST(SunChoice, TheFirstLightThatShinesLightsTheScene) {
  Engine engine;
  EXPECT_EQ(DirectionalLight::main(), nullptr);
  DirectionalLight* first = MakeSun("First");
  DirectionalLight* second = MakeSun("Second");
  EXPECT_EQ(DirectionalLight::main(), first);

  first->setEnabled(false);
  EXPECT_EQ(DirectionalLight::main(), second);
  first->setEnabled(true);
  first->gameObject().SetActive(false);
  EXPECT_EQ(DirectionalLight::main(), second);
  first->gameObject().SetActive(true);
  EXPECT_EQ(DirectionalLight::main(), first);

  Destroy(&first->gameObject());
  EXPECT_EQ(DirectionalLight::main(), second) << "a light on its way out no longer lights";
  engine.Step(1.0f / 60);
  Destroy(&second->gameObject());
  engine.Step(1.0f / 60);
  EXPECT_EQ(DirectionalLight::main(), nullptr);
  DirectionalLight* late = MakeSun("Late");
  EXPECT_EQ(DirectionalLight::main(), late);
}

}  // namespace
}  // namespace bf
