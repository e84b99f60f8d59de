#pragma once
// What the last drawn frame cost: the figures that the batching keeps flat as armies grow.
namespace bf {

struct RenderStats {
  int drawCalls = 0;     // every draw command: shadows, meshes, particles and interface
  // In the camera views, counting only what they can see: a batch or an instance outside the
  // view is left out.
  int meshBatches = 0;   // mesh + material groups drawn
  int instances = 0;     // mesh instances drawn
  int triangles = 0;
  int particles = 0;
  int uiQuads = 0;
  long frame = -1;       // the engine frame that was drawn; -1 before the first
};

}  // namespace bf
