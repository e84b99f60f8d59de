#pragma once
// A headless engine with the renderer on a small virtual screen. Tests that need pixels skip
// (with the reason) only when this machine cannot make any OpenGL ES context.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/image.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_system.h"

namespace bf::testing {

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedWidth_ = Screen::width();
    savedHeight_ = Screen::height();
    Screen::SetSize(320, 240);
    engine_ = std::make_unique<Engine>();
    if (!RenderSystem::Get().available()) GTEST_SKIP() << "no OpenGL ES context: " << RenderSystem::Get().unavailableReason();
  }
  void TearDown() override {
    engine_.reset();
    Screen::SetSize(savedWidth_, savedHeight_);
  }

  Engine& engine() { return *engine_; }
  RenderSystem& renderer() { return RenderSystem::Get(); }

  // A camera at position looking at target.
  Camera* AddCamera(const Vector3& position, const Vector3& target, Color background = {0.1f, 0.1f, 0.1f, 1}) {
    GameObject* o = CreateGameObject("Main Camera");
    o->tag = "MainCamera";
    o->transform().setPosition(position);
    o->transform().LookAt(target);
    auto* camera = o->AddComponent<Camera>();
    camera->backgroundColor = background;
    return camera;
  }
  MeshRenderer* AddMesh(const char* mesh, const Vector3& position, Color color, const Vector3& scale = Vector3(1)) {
    GameObject* o = CreateGameObject(mesh);
    o->transform().setPosition(position);
    o->transform().setLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    return r;
  }
  DirectionalLight* AddSun(const Vector3& eulerDegrees) {
    GameObject* o = CreateGameObject("Sun");
    o->transform().setEulerAngles(eulerDegrees);
    return o->AddComponent<DirectionalLight>();
  }
  // The current frame. With BF_RENDER_TEST_SHOTS set to a folder, each one is also saved there
  // under the test's name, to look at.
  RgbaImage Frame() {
    RgbaImage image;
    EXPECT_TRUE(renderer().ReadFrame(image));
    Keep(image);
    return image;
  }
  static void Keep(const RgbaImage& image, const std::string& suffix = "") {
    const char* folder = std::getenv("BF_RENDER_TEST_SHOTS");
    if (!folder || !*folder) return;
    static int counter = 0;
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    WritePng(std::string(folder) + "/" + info->name() + suffix + "_" + std::to_string(counter++) + ".png", image, nullptr);
  }

 private:
  std::unique_ptr<Engine> engine_;
  int savedWidth_ = 0, savedHeight_ = 0;
};

// Mean colour (0–255 per channel) of a square of pixels around a point counted from the lower left.
inline Color MeanAround(const RgbaImage& image, int x, int yFromBottom, int half = 3) {
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = yFromBottom - half; y <= yFromBottom + half; ++y)
    for (int xx = x - half; xx <= x + half; ++xx) {
      if (xx < 0 || y < 0 || xx >= image.width || y >= image.height) continue;
      const uint8_t* p = image.atScreen(xx, y);
      sum.r += p[0];
      sum.g += p[1];
      sum.b += p[2];
      sum.a += p[3];
      ++n;
    }
  if (n == 0) return sum;
  return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
}

}  // namespace bf::testing
