#pragma once
// What one view of a draw list shows, worked out on the CPU before any GL call: the shadow
// casters inside the sun's box, the opaque and see-through batches inside the view, each
// batch's visible model matrices laid out one batch after another in one array (one upload a
// pass).
#include <cstddef>
#include <vector>

#include "platform/render/draw_list.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/view_setup.h"

namespace bf {

class Frustum;

// The visible instances of a list of batches: batch `batch` draws models[first, first + count).
struct VisibleInstances {
  struct Range {
    size_t batch;
    size_t first;
    size_t count;
  };
  std::vector<Matrix4> models;
  std::vector<Range> ranges;  // only batches with something to draw, in the list's order

  void Clear() {
    models.clear();
    ranges.clear();
  }
};

struct PreparedView {
  bool shadowed = false;
  ShadowFit shadow;
  VisibleInstances casters;      // of DrawList::casters, seen from the sun
  VisibleInstances opaque;       // of DrawList::opaque
  VisibleInstances transparent;  // of DrawList::transparent, sorted back to front first
};

// Fills out for view. Shadows are prepared when the light casts them and anything casts one,
// fitted to light.shadowResolution. Sorts the list's see-through batches for this view.
void PrepareView(DrawList& list, const ViewSetup& view, const LightSetup& light, PreparedView& out);

}  // namespace bf
