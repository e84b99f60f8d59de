/*
 * Keeps a table of area functions by id and evaluates them on every query, so the answers follow
 * the current screen. Edges builds on Areas and reduces the rectangles to one strip per edge.
 */
#include "platform/ui/screen_covers.h"

#include <algorithm>

#include "platform/core/screen.h"
#include "platform/ui/ui_system.h"

namespace bf {

ScreenCovers& ScreenCovers::Get() { return UiSystem::Get().covers(); }

ScreenCovers* ScreenCovers::Find() {
  UiSystem* ui = UiSystem::Find();
  return ui ? &ui->covers() : nullptr;
}

int ScreenCovers::Add(Area area) {
  const int id = nextId_++;
  areas_.emplace(id, std::move(area));
  return id;
}

void ScreenCovers::Remove(int id) { areas_.erase(id); }

std::vector<Rect> ScreenCovers::Areas() const {
  std::vector<Rect> out;
  for (const auto& [id, area] : areas_) {
    const Rect r = area();
    // An area may stay registered while it covers nothing; an empty rectangle is left out.
    if (r.width > 0 && r.height > 0) out.push_back(r);
  }
  return out;
}

CoveredEdges ScreenCovers::Edges() const {
  const float height = static_cast<float>(Screen::height());
  CoveredEdges edges;
  // Half a pixel of slack: an area laid out against an edge may land a rounding error off it.
  for (const Rect& r : Areas()) {
    // Areas on one edge overlap rather than add up: strips 100 and 60 pixels high give 100. One
    // spanning the full height counts for both edges.
    if (r.y <= 0.5f) edges.bottom = std::max(edges.bottom, std::min(height, r.y + r.height));
    if (r.y + r.height >= height - 0.5f) edges.top = std::max(edges.top, std::min(height, height - r.y));
  }
  return edges;
}

}  // namespace bf
