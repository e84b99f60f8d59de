/*
 * Draws a frame as a fixed sequence of passes over one GL context. DrawScene has PrepareView fill
 * prepared_, renders the shadow casters into the shadow map, then draws opaque meshes, transparent
 * meshes and particles into the target; DrawUi blends quads over the result, so it belongs after
 * DrawScene. The mesh and shadow passes share one instance buffer, and each uploads its own
 * matrices before it draws. Passes also rely on the depth, blend and culling state that DrawScene
 * sets between them, so their order matters.
 */
#include "platform/render/gl/gl_renderer.h"

#include <algorithm>
#include <cstddef>

#include "platform/render/gl/shader_sources.h"
#include "platform/render/particle_system.h"
#include "platform/render/shadow_fit.h"
#include "platform/render/view_cull.h"

namespace bf::gl {
namespace {

constexpr GLint kTextureUnit = 0, kShadowUnit = 1;

// One particle as the vertex shader reads it: centre in xyz, size in w, then colour. Create
// describes this layout to GL by offset, so the attribute sizes there must follow a change here.
struct ParticleInstance {
  Vector4 centerSize;
  Color color;
};

// One corner of an interface quad, with the position in target pixels counted from the bottom
// left. DrawUi writes six of these per quad.
struct UiVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

// Drops alpha; the scale folds a light's intensity into its colour, so components may exceed 1.
Vector3 Rgb(const Color& c, float scale = 1.0f) { return Vector3(c.r, c.g, c.b) * scale; }

}  // namespace

std::unique_ptr<GlRenderer> GlRenderer::Create(std::string* error) {
  std::unique_ptr<GlRenderer> r(new GlRenderer);
  std::string why;
  // The chain stops at the first program that fails, so why holds that program's message.
  if (!r->mesh_.Build(kMeshVertexShader, kMeshFragmentShader, &why) ||
      !r->shadow_.Build(kShadowVertexShader, kShadowFragmentShader, &why) ||
      !r->particle_.Build(kParticleVertexShader, kParticleFragmentShader, &why) ||
      !r->ui_.Build(kUiVertexShader, kUiFragmentShader, &why)) {
    if (error) *error = "a shader does not build: " + why;
    return nullptr;
  }
  // Made only once the programs build. On the early return the array and buffer names are still 0,
  // which the destructor's glDelete calls ignore.
  r->meshes_ = std::make_unique<MeshCache>();
  r->textures_ = std::make_unique<TextureCache>();

  // A unit square around the origin in triangle strip order. The shader multiplies it by the
  // particle's size, so size is the full width: 2 reaches from -1 to 1.
  const Vector2 corners[4] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
  glGenVertexArrays(1, &r->particleArray_);
  glBindVertexArray(r->particleArray_);
  glGenBuffers(1, &r->particleCorners_);
  glBindBuffer(GL_ARRAY_BUFFER, r->particleCorners_);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vector2), nullptr);
  glGenBuffers(1, &r->particleInstances_);
  glBindBuffer(GL_ARRAY_BUFFER, r->particleInstances_);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, centerSize)));
  // Divisor 1 steps this attribute once per particle, while the corners, left at divisor 0, step
  // once per vertex.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance),
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, color)));
  glVertexAttribDivisor(2, 1);

  glGenVertexArrays(1, &r->uiArray_);
  glBindVertexArray(r->uiArray_);
  glGenBuffers(1, &r->uiVertices_);
  glBindBuffer(GL_ARRAY_BUFFER, r->uiVertices_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<const void*>(offsetof(UiVertex, color)));
  // With no vertex array bound, later attribute calls cannot alter the interface's array by
  // accident.
  glBindVertexArray(0);
  return r;
}

// The context must still be current here and after this body, when the members release GL objects
// of their own.
GlRenderer::~GlRenderer() {
  glDeleteVertexArrays(1, &particleArray_);
  glDeleteBuffers(1, &particleCorners_);
  glDeleteBuffers(1, &particleInstances_);
  glDeleteVertexArrays(1, &uiArray_);
  glDeleteBuffers(1, &uiVertices_);
}

void GlRenderer::Clear(FrameTarget& target, const Color& color) {
  target.BindForDrawing();
  // glClear obeys the scissor box and the depth mask, so both are opened up first; otherwise part
  // of the target could keep its old content.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::DrawScene(FrameTarget& target, DrawList& list, const ViewSetup& view, const LightSetup& light,
                           RenderStats& stats) {
  glDisable(GL_CULL_FACE);  // planes are seen from both sides, mirrored models keep their faces
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);

  // A working copy, since shadows may have to be switched off for this view. With no casters the
  // shadow map is not even requested, and if Ensure fails the scene is still drawn, unshadowed.
  LightSetup fitted = light;
  fitted.shadows = light.shadows && !list.casters.empty() && shadowMap_.Ensure(light.shadowResolution);
  // The fit works from the size the map reports, not the one asked for, so its texel measures
  // match the real map.
  if (fitted.shadows) fitted.shadowResolution = shadowMap_.resolution();
  PrepareView(list, view, fitted, prepared_);
  // PrepareView has the last word on shadows, so the passes below follow its answer and not the
  // light's setting.
  const bool shadowed = prepared_.shadowed;
  Matrix4 lightViewProjection(1.0f);
  // Must run before the target is bound, because it binds the shadow map's framebuffer.
  if (shadowed) lightViewProjection = ShadowPass(list, stats);

  target.BindForDrawing();
  GLbitfield clear = 0;
  if (view.clearColor) {
    glClearColor(view.background.r, view.background.g, view.background.b, view.background.a);
    clear |= GL_COLOR_BUFFER_BIT;
  }
  if (view.clearDepth) clear |= GL_DEPTH_BUFFER_BIT;
  // Depth writes must be on before glClear, or the depth buffer would keep its old values.
  glDepthMask(GL_TRUE);
  if (clear) glClear(clear);

  glDisable(GL_BLEND);
  MeshPass(list.opaque, prepared_.opaque, view, light, lightViewProjection, shadowed, stats);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that coverage builds up in the target: 0.5 drawn over 0.5 gives
  // 0.5 + 0.5 × 0.5 = 0.75, where the colour factors would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // From here on surfaces are tested against the opaque depth but leave none behind, so one
  // see-through surface does not hide another, or the particles, behind it.
  glDepthMask(GL_FALSE);
  // A see-through solid shows only its near side; blending its far side too would double its
  // tint. The view mirrors z, so outward faces wind clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  MeshPass(list.transparent, prepared_.transparent, view, light, lightViewProjection, shadowed, stats);
  glDisable(GL_CULL_FACE);
  ParticlePass(list, view, stats);
  // Puts depth writes back on, and blending off below, so the next pass does not inherit this
  // state.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Renders the casters' depth as seen from the light. It returns the light's matrix for MeshPass
// and also leaves the matching bias in shadowBias_, so it has to run before any shadowed MeshPass.
Matrix4 GlRenderer::ShadowPass(const DrawList& list, RenderStats& stats) {
  const ShadowFit& fit = prepared_.shadow;
  shadowMap_.BindForDrawing();
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  // Pushes the stored depth away from the light, more on steep faces, so that lit surfaces do not
  // shadow themselves. The fragment shader adds its own bias on top.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.5f, 3.0f);
  shadow_.Use();
  shadow_.Set("uLightViewProjection", fit.viewProjection);
  meshes_->UploadInstances(prepared_.casters.models);
  // A range names its batch by index into list.casters, so the list must be unchanged since
  // PrepareView; range.first counts matrices in the buffer uploaded above.
  for (const VisibleInstances::Range& range : prepared_.casters.ranges) {
    const GpuMesh& mesh = meshes_->Get(*list.casters[range.batch].mesh);
    meshes_->BindInstances(mesh, range.first);
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(range.count));
    ++stats.drawCalls;
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
  shadowBias_ = fit.texelDepth;
  return fit.viewProjection;
}

// Draws one set of visible ranges. The batches must be the vector those ranges were made from, and
// the caller sets blending, culling and depth writes, which lets opaque and transparent meshes
// share this code.
void GlRenderer::MeshPass(const std::vector<MeshBatch>& batches, const VisibleInstances& visible, const ViewSetup& view, const LightSetup& light,
                          const Matrix4& lightViewProjection, bool shadowed, RenderStats& stats) {
  if (visible.ranges.empty()) return;
  mesh_.Use();
  mesh_.Set("uViewProjection", view.viewProjection());
  mesh_.Set("uLightViewProjection", lightViewProjection);
  mesh_.Set("uLightDirection", glm::normalize(light.direction));
  mesh_.Set("uLightColor", Rgb(light.color, light.intensity));
  mesh_.Set("uAmbientSky", Rgb(light.ambientSky));
  mesh_.Set("uAmbientGround", Rgb(light.ambientGround));
  mesh_.Set("uShadowStrength", light.shadowStrength);
  // The width of one texel in texture coordinates: 1/1024 for a 1024 map. The 0 goes unused, as
  // uUseShadow is then 0 for each batch.
  mesh_.Set("uShadowTexel", shadowed ? 1.0f / static_cast<float>(shadowMap_.resolution()) : 0.0f);
  mesh_.Set("uShadowBias", shadowBias_);
  mesh_.Set("uTexture", kTextureUnit);
  mesh_.Set("uShadowMap", kShadowUnit);
  glActiveTexture(GL_TEXTURE0 + kShadowUnit);
  glBindTexture(GL_TEXTURE_2D, shadowed ? shadowMap_.texture() : 0);
  // The colour unit stays active through the loop, so binding each material's texture leaves the
  // shadow map bound on its own unit.
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  meshes_->UploadInstances(visible.models);
  for (const VisibleInstances::Range& range : visible.ranges) {
    const MeshBatch& batch = batches[range.batch];
    // Get may upload a new mesh and then unbinds the vertex array, so BindInstances has to follow
    // it.
    const GpuMesh& mesh = meshes_->Get(*batch.mesh);
    meshes_->BindInstances(mesh, range.first);
    mesh_.Set("uColor", batch.material.color);
    mesh_.Set("uTiling", batch.material.tiling);
    mesh_.Set("uUnlit", batch.material.unlit ? 1 : 0);
    mesh_.Set("uUseShadow", shadowed && batch.receiveShadows && !batch.material.unlit ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, textures_->Material(batch.material.texture));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(range.count));
    ++stats.drawCalls;
    ++stats.meshBatches;
    stats.instances += static_cast<int>(range.count);
    // Counts triangles per instance: 10 copies of a 12-triangle mesh add 120.
    stats.triangles += static_cast<int>(range.count * batch.mesh->triangleCount());
  }
}

// Draws each system as camera-facing quads in one instanced call. Blending on and depth writes off
// come from DrawScene.
void GlRenderer::ParticlePass(const DrawList& list, const ViewSetup& view, RenderStats& stats) {
  if (list.particles.empty()) return;
  particle_.Use();
  particle_.Set("uViewProjection", view.viewProjection());
  particle_.Set("uCameraRight", view.right);
  particle_.Set("uCameraUp", view.up);
  glBindVertexArray(particleArray_);
  std::vector<ParticleInstance> instances;
  for (const ParticleSystem* system : list.particles) {
    instances.clear();
    for (const Particle& p : system->particles())
      if (p.size > 0 && p.color.a > 0) instances.push_back({Vector4(p.position, p.size), p.color});
    if (instances.empty()) continue;
    // Far particles first, so near smoke covers far smoke.
    auto distance = [&view](const ParticleInstance& i) { return glm::dot(Vector3(i.centerSize) - view.eye, view.forward); };
    // Sorted by depth along the view direction, within one system; the systems themselves are
    // drawn in list order.
    std::sort(instances.begin(), instances.end(),
              [&](const ParticleInstance& a, const ParticleInstance& b) { return distance(a) > distance(b); });
    // Additive particles add colour weighted by their alpha and leave the target's alpha as it
    // was.
    if (system->additive)
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindBuffer(GL_ARRAY_BUFFER, particleInstances_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)), instances.data(),
                 GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(instances.size()));
    ++stats.drawCalls;
    stats.particles += static_cast<int>(instances.size());
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void GlRenderer::DrawUi(FrameTarget& target, const UiDrawList& ui, RenderStats& stats) {
  if (ui.quads.empty()) return;
  target.BindForDrawing();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  ui_.Use();
  ui_.Set("uScreenSize", Vector2(static_cast<float>(target.width()), static_cast<float>(target.height())));
  ui_.Set("uTexture", kTextureUnit);
  glActiveTexture(GL_TEXTURE0 + kTextureUnit);
  glBindVertexArray(uiArray_);
  // The vertex array does not record the array buffer binding, so it is bound here for the
  // glBufferData calls below.
  glBindBuffer(GL_ARRAY_BUFFER, uiVertices_);

  // Consecutive quads with the same texture and clip go out in one draw, keeping their order.
  std::vector<UiVertex> vertices;
  // A run spans i up to but not including j. Textures A, A, B, A under one clip make three draws
  // of 2, 1 and 1 quads; joining the last A to the first two would change what covers what.
  size_t i = 0;
  while (i < ui.quads.size()) {
    const UiQuad& first = ui.quads[i];
    const Rect clip = first.clip;
    const UiTexture* texture = first.texture.get();
    vertices.clear();
    size_t j = i;
    for (; j < ui.quads.size() && ui.quads[j].texture.get() == texture && ui.quads[j].clip == clip; ++j) {
      const UiQuad& q = ui.quads[j];
      // Corners a, b, c, d run from the bottom left, counter-clockwise. With uv (0, 0, 1, 1), a
      // gets (0, 1) and d gets (0, 0).
      const float x0 = q.rect.x, y0 = q.rect.y, x1 = q.rect.x + q.rect.width, y1 = q.rect.y + q.rect.height;
      // v0 is the texture's top row, which sits at the top of the rectangle (y1).
      const UiVertex a{{x0, y0}, {q.uv.x, q.uv.w}, q.color}, b{{x1, y0}, {q.uv.z, q.uv.w}, q.color};
      const UiVertex c{{x1, y1}, {q.uv.z, q.uv.y}, q.color}, d{{x0, y1}, {q.uv.x, q.uv.y}, q.color};
      vertices.insert(vertices.end(), {a, b, c, a, c, d});
    }
    // A clip without a positive width and height means no clipping at all, not an empty region.
    const bool clipped = clip.width > 0 && clip.height > 0;
    if (clipped) {
      glEnable(GL_SCISSOR_TEST);
      // glScissor counts from the bottom left, as the quads do. Adding 0.5 rounds the size: a
      // width of 20.6 becomes 21.
      glScissor(static_cast<GLint>(clip.x), static_cast<GLint>(clip.y), static_cast<GLsizei>(clip.width + 0.5f),
                static_cast<GLsizei>(clip.height + 0.5f));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, textures_->Ui(first.texture));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    stats.uiQuads += static_cast<int>(j - i);
    i = j;
  }
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glEnable(GL_DEPTH_TEST);
  glBindVertexArray(0);
}

}  // namespace bf::gl
