#include "screens/placement_framing.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "army/enemy_manager.h"
#include "army/grid_cell.h"
#include "army/grid_manager.h"
#include "frame/game_state_manager.h"
#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/core/screen.h"
#include "platform/core/transform.h"
#include "platform/render/camera.h"
#include "platform/ui/driver_queries.h"

namespace {

constexpr float kStandingHeight = 1.8f;  // a soldier's head above the cell or the ground
constexpr float kPitchStep = 2.0f;
constexpr float kNearest = 4.0f, kFarthest = 200.0f;

float PixelsPerDp() { return bf::Screen::dpi() / 160.0f; }

bool Inside(const bf::Rect& r, float x, float y) {
  return x >= r.x && x <= r.x + r.width && y >= r.y && y <= r.y + r.height;
}

bool Placing() { return !GameStateManager::Instance || !GameStateManager::Instance->battleStarted; }

}  // namespace

struct PlacementFraming::Scene {
  bf::Camera* camera = nullptr;
  std::vector<bf::Vector3> cells;   // centres of every cell, hero cells too
  std::vector<bf::Vector3> seen;    // every point that must be in sight: cells, heads, enemies
  bf::Vector3 across{0, 0, 1};      // one cell's step across the screen, on the ground
  std::vector<bf::Rect> controls;   // the buttons a cell must not lie under
  bf::Rect free;                    // the screen above the banner and below the top bar
  std::vector<float> centres;       // where across the screen the view may put its middle
};

void PlacementFraming::Start() {
  const bf::Vector3 angles = transform().eulerAngles();
  ownPitch_ = angles.x > 180 ? angles.x - 360 : angles.x;
  yaw_ = angles.y;
  if (bf::Camera* camera = gameObject().GetComponent<bf::Camera>()) fieldOfView_ = camera->fieldOfView;
  started_ = true;
}

uint64_t PlacementFraming::Signature() const {
  // Everything a framing depends on, folded into one number.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](double v) {
    uint64_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    h = (h ^ bits) * 1099511628211ull;
  };
  mix(bf::Screen::width());
  mix(bf::Screen::height());
  mix(bf::Screen::dpi());
  if (const bf::Camera* camera = gameObject().GetComponent<bf::Camera>()) {
    mix(camera->coveredBottom);
    mix(camera->coveredTop);
  }
  if (GridManager::Instance) {
    mix(GridManager::Instance->gridX);
    mix(GridManager::Instance->gridZ);
    mix(static_cast<double>(GridManager::Instance->heroCells.size()));
    if (bf::GameObject* first = GridManager::Instance->CellAt(0, 0)) {
      const bf::Vector3 p = first->transform().position();
      mix(p.x);
      mix(p.z);
    }
  }
  if (EnemyManager::Instance) {
    mix(static_cast<double>(EnemyManager::Instance->enemies.size()));
    for (const auto& enemy : EnemyManager::Instance->enemies)
      if (enemy) {
        const bf::Vector3 p = enemy->transform().position();
        mix(std::round(p.x * 4));
        mix(std::round(p.z * 4));
      }
  }
  mix(static_cast<double>(bf::ui::VisibleButtons().size()));
  return h;
}

void PlacementFraming::LateUpdate() {
  if (!started_ || !Placing()) {
    framedFor_ = 0;
    return;
  }
  const uint64_t signature = Signature();
  if (signature == framedFor_) return;
  Frame();
  framedFor_ = signature;
}

void PlacementFraming::Place(float pitch, float distance, const bf::Vector3& target) {
  transform().setEulerAngles(bf::Vector3(pitch, yaw_, 0));
  transform().setPosition(target - transform().forward() * distance);
}

// Shifts the camera across its view so what must be seen sits in the middle of the free area.
void PlacementFraming::Centre(const Scene& scene, float centreX) {
  const float h = static_cast<float>(bf::Screen::height());
  const bf::ViewExtent extent = scene.camera->Extent(static_cast<float>(bf::Screen::width()), h);
  for (int pass = 0; pass < 4; ++pass) {
    float x0 = std::numeric_limits<float>::max(), x1 = -x0, y0 = x0, y1 = -x0, depth = 0;
    for (const auto& p : scene.seen) {
      const bf::Vector3 s = scene.camera->WorldToScreenPoint(p);
      x0 = std::min(x0, s.x), x1 = std::max(x1, s.x), y0 = std::min(y0, s.y), y1 = std::max(y1, s.y);
      depth += s.z;
    }
    depth /= static_cast<float>(scene.seen.size());
    const float dx = (x0 + x1) * 0.5f - centreX;
    const float dy = (y0 + y1) * 0.5f - (scene.free.y + scene.free.height * 0.5f);
    // Pixels to world units at that depth: the screen's height spans depth * (top - bottom).
    const float perPixel = depth * (extent.top - extent.bottom) / h;
    transform().setPosition(transform().position() + transform().right() * (dx * perPixel) +
                            transform().up() * (dy * perPixel));
    if (std::abs(dx) < 0.5f && std::abs(dy) < 0.5f) break;
  }
}

bool PlacementFraming::Fits(const Scene& scene) const {
  for (const auto& p : scene.seen) {
    const bf::Vector3 s = scene.camera->WorldToScreenPoint(p);
    if (s.z <= 0 || !Inside(scene.free, s.x, s.y)) return false;
  }
  for (const auto& c : scene.cells) {
    const bf::Vector3 s = scene.camera->WorldToScreenPoint(c);
    for (const auto& control : scene.controls)
      if (Inside(control, s.x, s.y)) return false;
  }
  return true;
}

float PlacementFraming::NarrowestCellPixels() const {
  const bf::Camera* camera = gameObject().GetComponent<bf::Camera>();
  if (!camera || !GridManager::Instance) return 0;
  const GridManager& grid = *GridManager::Instance;
  bf::Vector3 side = transform().right();
  side.y = 0;
  if (glm::length(side) < 1e-4f) return 0;
  const bf::Vector3 half = glm::normalize(side) * (grid.gridspacingoffset * 0.5f);
  float narrowest = std::numeric_limits<float>::max();
  for (int i = 0; i <= grid.gridX; ++i)
    for (int j = 0; j <= grid.gridZ; ++j)
      if (bf::GameObject* cell = grid.CellAt(i, j)) {
        const bf::Vector3 c = cell->transform().position();
        const bf::Vector3 a = camera->WorldToScreenPoint(c - half), b = camera->WorldToScreenPoint(c + half);
        narrowest = std::min(narrowest, std::hypot(b.x - a.x, b.y - a.y));
      }
  return narrowest == std::numeric_limits<float>::max() ? 0 : narrowest;
}

void PlacementFraming::Frame() {
  Scene scene;
  scene.camera = gameObject().GetComponent<bf::Camera>();
  if (!scene.camera || !GridManager::Instance) return;
  if (fieldOfView_ > 0) scene.camera->fieldOfView = fieldOfView_;  // a zoom of the last battle ends here
  const GridManager& grid = *GridManager::Instance;
  for (int i = 0; i <= grid.gridX; ++i)
    for (int j = 0; j <= grid.gridZ; ++j)
      if (bf::GameObject* cell = grid.CellAt(i, j)) scene.cells.push_back(cell->transform().position());
  for (const auto& hero : grid.heroCells)
    if (hero) scene.cells.push_back(hero->transform().position());
  if (scene.cells.empty()) return;
  // The whole of every cell (a finger reaches for any part of it) and a soldier standing on it.
  const float half = grid.gridspacingoffset * 0.5f;
  for (const auto& c : scene.cells) {
    for (float dx : {-half, half})
      for (float dz : {-half, half}) scene.seen.push_back(c + bf::Vector3(dx, 0, dz));
    scene.seen.push_back(c + bf::Vector3(0, kStandingHeight, 0));
  }
  if (EnemyManager::Instance)
    for (const auto& enemy : EnemyManager::Instance->enemies)
      if (enemy) {
        const bf::Vector3 p = enemy->transform().position();
        scene.seen.push_back(p);
        scene.seen.push_back(p + bf::Vector3(0, kStandingHeight, 0));
      }
  for (const auto& button : bf::ui::VisibleButtons()) scene.controls.push_back(button.rect);

  const float w = static_cast<float>(bf::Screen::width()), h = static_cast<float>(bf::Screen::height());
  const float margin = marginDp * PixelsPerDp();
  const float bottom = scene.camera->coveredBottom + margin;
  const float top = h - std::max(scene.camera->coveredTop, topBarShare * h) - margin;
  scene.free = bf::Rect{margin, bottom, std::max(1.0f, w - 2 * margin), std::max(1.0f, top - bottom)};

  // The middle of the screen, or of the gap between the controls along the sides (a column of
  // troop buttons on one side and the start button on the other leave an off-centre gap).
  scene.centres.push_back(scene.free.x + scene.free.width * 0.5f);
  float gapLeft = scene.free.x, gapRight = scene.free.x + scene.free.width;
  for (const auto& c : scene.controls) {
    if (c.y > top) continue;  // the top bar's buttons stand above the field
    if (c.x + c.width < w * 0.5f) gapLeft = std::max(gapLeft, c.x + c.width);
    if (c.x > w * 0.5f) gapRight = std::min(gapRight, c.x);
  }
  if (gapRight > gapLeft) scene.centres.push_back((gapLeft + gapRight) * 0.5f);

  bf::Vector3 target(0);
  for (const auto& p : scene.seen) target += p;
  target /= static_cast<float>(scene.seen.size());

  const float wanted = minCellDp * PixelsPerDp();
  float bestWidth = -1, bestPitch = ownPitch_;
  bf::Vector3 bestPosition = transform().position();
  // The camera's own pitch first, then ever further from it, steeper and flatter in turn.
  std::vector<float> pitches{ownPitch_};
  for (float step = kPitchStep; ownPitch_ + step <= steepestPitch + 1e-3f || ownPitch_ - step >= flattestPitch - 1e-3f;
       step += kPitchStep) {
    if (ownPitch_ + step <= steepestPitch + 1e-3f) pitches.push_back(ownPitch_ + step);
    if (ownPitch_ - step >= flattestPitch - 1e-3f) pitches.push_back(ownPitch_ - step);
  }
  for (const float pitch : pitches) {
    for (const float centreX : scene.centres) {
      // The nearest distance at which everything fits: closer is bigger, so search for the edge.
      float nearD = kNearest, farD = kFarthest;
      Place(pitch, farD, target);
      Centre(scene, centreX);
      if (!Fits(scene)) continue;
      for (int step = 0; step < 14; ++step) {
        const float mid = (nearD + farD) * 0.5f;
        Place(pitch, mid, target);
        Centre(scene, centreX);
        (Fits(scene) ? farD : nearD) = mid;
      }
      Place(pitch, farD, target);
      Centre(scene, centreX);
      const float width = NarrowestCellPixels();
      if (width > bestWidth) {
        bestWidth = width, bestPitch = pitch;
        bestPosition = transform().position();
      }
    }
    if (bestWidth >= wanted) break;  // the pitch nearest the camera's own that gives the width
  }
  transform().setEulerAngles(bf::Vector3(bestPitch, yaw_, 0));
  transform().setPosition(bestPosition);
}

BF_COMPONENT(PlacementFraming) {
  t.field("minCellDp", &PlacementFraming::minCellDp);
  t.field("flattestPitch", &PlacementFraming::flattestPitch);
  t.field("steepestPitch", &PlacementFraming::steepestPitch);
  t.field("topBarShare", &PlacementFraming::topBarShare);
  t.field("marginDp", &PlacementFraming::marginDp);
}
