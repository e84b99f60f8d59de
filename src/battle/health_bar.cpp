#include "battle/health_bar.h"

#include <algorithm>

#include "battle/character.h"
#include "platform/assets/registry.h"
#include "platform/core/engine.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/physics/capsule_collider.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"

BF_COMPONENT(HealthBar) {}

namespace {

constexpr bf::Color kBack{0.08f, 0.08f, 0.1f, 1};
constexpr bf::Color kPlayerFill{0.35f, 0.78f, 1.0f, 1};
constexpr bf::Color kEnemyFill{1.0f, 0.25f, 0.2f, 1};

bf::GameObject* Quad(const char* name, bf::Transform& parent, const bf::Color& color) {
  bf::GameObject* part = bf::CreateGameObject(name, &parent);
  auto* r = part->AddComponent<bf::MeshRenderer>();
  r->mesh = "quad";
  r->material.color = color;
  r->material.unlit = true;
  r->castShadows = false;
  r->receiveShadows = false;
  return part;
}

// The camera is looked up once a frame for all the bars, not once per bar, also when there is
// none (a battle fought headless); again within the frame only if the one found was destroyed.
bf::Camera* FrameCamera() {
  static long frame = -1;
  static bf::Handle<bf::Camera> camera;
  static bool found = false;
  static const bf::Engine* engine = nullptr;
  if (frame != bf::Time::frameCount() || engine != &bf::Engine::current() || (found && !camera)) {
    frame = bf::Time::frameCount();
    engine = &bf::Engine::current();
    camera.reset(bf::Camera::main());
    found = camera.get() != nullptr;
  }
  return camera.get();
}

}  // namespace

void HealthBar::Watch(Character& unit) {
  unit_.reset(&unit);
  fullLives = unit.lives;
  if (auto* capsule = unit.gameObject().GetComponent<bf::CapsuleCollider>())
    height = (capsule->center.y + capsule->height / 2) * 1.2f + 0.3f;
}

bool HealthBar::shown() const { return bar_ && bar_->activeSelf(); }

void HealthBar::LateUpdate() {
  if (!unit_) return;
  const bool wounded = !unit_->dead && unit_->lives < fullLives;
  if (!wounded) {
    if (bar_ && bar_->activeSelf()) bar_->SetActive(false);
    return;
  }
  if (!bar_) build();
  if (!bar_->activeSelf()) bar_->SetActive(true);
  fill_ = fullLives > 0 ? std::clamp(unit_->lives / fullLives, 0.0f, 1.0f) : 0.0f;
  bf::Transform& t = bar_->transform();
  t.setPosition(transform().position() + bf::Vector3(0, height, 0));
  if (bf::Camera* camera = FrameCamera()) t.setRotation(camera->transform().rotation());
  // The fill keeps its left end where the back's is; it sits a little nearer the camera.
  bf::Transform& f = fillPart_->transform();
  f.setLocalScale({kWidth * fill_, kThickness, 1});
  f.setLocalPosition({-kWidth * (1 - fill_) / 2, 0, -0.01f});
}

void HealthBar::build() {
  bar_.reset(bf::CreateGameObject("HealthBar", &transform()));
  Quad("Back", bar_->transform(), kBack)->transform().setLocalScale({kWidth + 2 * kBorder, kThickness + 2 * kBorder, 1});
  const bool enemy = unit_->faction == CharacterFaction::Enemy;
  fillPart_.reset(Quad("Fill", bar_->transform(), enemy ? kEnemyFill : kPlayerFill));
}
