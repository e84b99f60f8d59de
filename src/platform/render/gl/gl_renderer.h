#pragma once
// Everything the renderer keeps on the GPU and the passes that draw with it: the sun's shadow
// map, the batched meshes, the particles and the interface on top.
#include <memory>
#include <string>

#include "platform/render/draw_list.h"
#include "platform/render/gl/frame_target.h"
#include "platform/render/gl/gl_program.h"
#include "platform/render/gl/gpu_mesh.h"
#include "platform/render/gl/shadow_map.h"
#include "platform/render/gl/texture_cache.h"
#include "platform/render/render_stats.h"
#include "platform/render/view_cull.h"
#include "platform/render/view_setup.h"
#include "platform/ui/ui_draw_list.h"

namespace bf::gl {

class GlRenderer {
 public:
  // nullptr, with the reason, when a program does not build on this driver.
  static std::unique_ptr<GlRenderer> Create(std::string* error);
  ~GlRenderer();

  // Draws the view into target (shadow map first when the light casts shadows).
  void DrawScene(FrameTarget& target, DrawList& list, const ViewSetup& view, const LightSetup& light, RenderStats& stats);
  // Clears target to a colour without drawing anything (a frame with no camera).
  void Clear(FrameTarget& target, const Color& color);
  // Draws the interface quads over what target holds.
  void DrawUi(FrameTarget& target, const UiDrawList& ui, RenderStats& stats);

  FrameTarget& frame() { return frame_; }
  FrameTarget& portrait() { return portrait_; }
  TextureCache& textures() { return *textures_; }
  int samples() const { return samples_; }

 private:
  GlRenderer() = default;
  Matrix4 ShadowPass(const DrawList& list, RenderStats& stats);
  void MeshPass(const std::vector<MeshBatch>& batches, const VisibleInstances& visible, const ViewSetup& view, const LightSetup& light,
                const Matrix4& lightViewProjection, bool shadowed, RenderStats& stats);
  void ParticlePass(const DrawList& list, const ViewSetup& view, RenderStats& stats);

  Program mesh_, shadow_, particle_, ui_;
  std::unique_ptr<MeshCache> meshes_;
  std::unique_ptr<TextureCache> textures_;
  ShadowMap shadowMap_;
  FrameTarget frame_, portrait_;
  GLuint particleArray_ = 0, particleCorners_ = 0, particleInstances_ = 0;
  GLuint uiArray_ = 0, uiVertices_ = 0;
  int samples_ = 4;
  float shadowBias_ = 0;
  PreparedView prepared_;  // what the view being drawn shows, kept for its arrays' capacity
};

}  // namespace bf::gl
