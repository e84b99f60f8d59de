#pragma once
// Parts of the screen that something drawn over every screen hides, such as an ad banner: what
// covers them registers its area, and screens ask which strips along the bottom and top edges
// are hidden so they can keep their controls (KeepClearOfCovers) and their view (the camera's
// covered edges) clear of it. Areas are given as functions of the current screen, so they follow
// a turn of the screen without being registered again. The interface system of the running
// engine holds them.
#include <functional>
#include <map>
#include <vector>

#include "platform/core/math.h"

namespace bf {

// Screen pixels hidden along each edge.
struct CoveredEdges {
  float bottom = 0;
  float top = 0;
};

class ScreenCovers {
 public:
  // The area in screen pixels (lower-left origin) on the screen as it is now.
  using Area = std::function<Rect()>;

  // Those of the running engine (Get makes its interface system when there is none yet).
  static ScreenCovers& Get();
  static ScreenCovers* Find();

  // Returns an id for Remove.
  int Add(Area area);
  void Remove(int id);

  // Every registered area on the current screen.
  std::vector<Rect> Areas() const;
  // The strips of the screen's height hidden from its bottom and top edges: an area counts
  // towards an edge when it touches that edge. An area that touches neither (a banner in the
  // middle of the screen) cannot be laid out around and counts for neither.
  CoveredEdges Edges() const;

 private:
  std::map<int, Area> areas_;
  int nextId_ = 1;
};

}  // namespace bf
