/*
 * Makes a GL context and renderer on first need, draws the current engine's scene with them and
 * reads pictures back. Drawing and reading go through MakeCurrent() first, since GL calls act on
 * whichever context is current. DrawInto() serves the per-frame call, DrawFrame() and ReadFrame()
 * alike, and notes the frame number by which ReadFrame() tells whether the picture is still good.
 * Portraits use a target of their own and leave that number and the stats alone.
 */
#include "platform/render/render_system.h"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "platform/app/egl_surfaceless_context.h"
#include "platform/assets/asset_database.h"
#include "platform/assets/prefab.h"
#include "platform/core/log.h"
#include "platform/core/screen.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_list.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/gl_context.h"
#include "platform/render/view_setup.h"

namespace bf {
namespace {

constexpr int kMaxPortraitSize = 2048;
constexpr float kPortraitFieldOfView = 30.0f;

// One counter for the whole program: versions start at 1 and no two portraits share one, even
// across engines or threads.
uint64_t NextPortraitVersion() {
  static std::atomic<uint64_t> version{0};
  return ++version;
}

// Edge pixels of a picture drawn over a transparent background hold colour already weighted by
// their coverage; interface blending weights it again, so it is divided out here.
void Unpremultiply(std::vector<uint8_t>& rgba) {
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    const int a = rgba[i + 3];
    // Alpha 0 would divide by zero, and at 255 the colour is already right.
    if (a == 0 || a == 255) continue;
    // A colour of 64 at alpha 128 becomes 127. The cap matters when a colour exceeds its alpha:
    // 200 at alpha 100 would give 510, which does not fit a byte.
    for (size_t c = 0; c < 3; ++c) rgba[i + c] = static_cast<uint8_t>(std::min(255, rgba[i + c] * 255 / a));
  }
}

}  // namespace

RenderSystem& RenderSystem::Get() { return Engine::current().GetOrAddSystem<RenderSystem>(); }

// Defined here and not in the header, where GlRenderer is only declared: the unique_ptr needs the
// full type to delete it.
RenderSystem::RenderSystem() = default;

RenderSystem::~RenderSystem() {
  // GL objects can only be deleted while their context is current, so the renderer goes first,
  // ahead of the context.
  if (renderer_ && context_ && context_->MakeCurrent()) renderer_.reset();
  renderer_.release();  // a context that can no longer be made current took its objects with it
}

// The old renderer is torn down in the old context before that is let go. Clearing tried_ makes
// the next available() build a renderer for the new one; passing null leads back to a headless
// context.
void RenderSystem::UseContext(std::shared_ptr<GlContext> context) {
  if (renderer_ && context_ && context_->MakeCurrent()) renderer_.reset();
  renderer_.release();
  context_ = std::move(context);
  tried_ = false;
  unavailableReason_.clear();
  renderEveryFrame_ = context_ && !context_->offscreen();
}

bool RenderSystem::available() {
  if (tried_) return renderer_ != nullptr;
  // Set before the attempt, so a failure is logged once and stays the answer until UseContext() is
  // called.
  tried_ = true;
  if (!context_) {
    std::string error;
    context_ = EglSurfacelessContext::Create(&error);
    if (!context_) {
      unavailableReason_ = "no OpenGL ES context: " + error;
      Debug::Log("Rendering is off (" + unavailableReason_ + "); everything else runs.");
      return false;
    }
  }
  if (!context_->MakeCurrent()) {
    unavailableReason_ = "the OpenGL ES context cannot be made current";
    Debug::Log("Rendering is off (" + unavailableReason_ + "); everything else runs.");
    return false;
  }
  std::string error;
  renderer_ = gl::GlRenderer::Create(&error);
  if (!renderer_) {
    unavailableReason_ = error;
    Debug::Log("Rendering is off (" + unavailableReason_ + "); everything else runs.");
    return false;
  }
  return true;
}

// The context is made current again on each call, as another one may have taken its place since
// the last.
bool RenderSystem::MakeCurrent() { return available() && context_->MakeCurrent(); }

void RenderSystem::Render() {
  if (!renderEveryFrame_ || !MakeCurrent()) return;
  // An offscreen context has no window to show, so with SetRenderEveryFrame(true) it draws without
  // presenting.
  DrawInto(!context_->offscreen());
}

bool RenderSystem::DrawFrame() {
  if (!MakeCurrent()) return false;
  DrawInto(false);
  return drawnFrame_ >= 0;
}

void RenderSystem::DrawInto(bool present) {
  Engine& engine = Engine::current();
  const int width = Screen::width(), height = Screen::height();
  gl::FrameTarget& frame = renderer_->frame();
  // When the size is refused, stats_ and drawnFrame_ keep the values of the last frame that was
  // drawn.
  if (!frame.Ensure(width, height, renderer_->samples())) {
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // Logs once per refused size instead of every frame; a size that works clears the memory, so a
    // later refusal is logged again.
    if (size != refusedSize_) Debug::Log("Rendering skips frames: the driver refuses a " + size + " picture");
    refusedSize_ = size;
    return;
  }
  refusedSize_.clear();
  RenderStats stats;
  stats.frame = engine.frameCount();

  const LightSetup light = LightSetup::From(DirectionalLight::main());
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  const std::vector<Camera*> cameras = Camera::allInDrawOrder();
  std::vector<ViewSetup> views;
  // The views come before the list because the scene is gathered for what they and the light can
  // see. All cameras then share that one list.
  for (const Camera* camera : cameras) views.push_back(ViewSetup::FromCamera(*camera, aspect));
  DrawList list;
  list.CollectScene(VisibleRegion::Of(views, light));
  // Without a camera no DrawScene() call follows, so the target is cleared here and the interface
  // gets a plain dark background.
  if (cameras.empty()) renderer_->Clear(frame, Color{0.05f, 0.05f, 0.07f, 1});
  for (const ViewSetup& view : views) renderer_->DrawScene(frame, list, view, light, stats);

  // Both the source and the list it returns may be null.
  if (uiSource_)
    if (const UiDrawList* ui = uiSource_()) renderer_->DrawUi(frame, *ui, stats);
  // Must come after the last draw and before the picture is shown or read.
  frame.Resolve();
  if (present) {
    frame.PresentToWindow(width, height);
    context_->SwapBuffers();
  }
  renderer_->textures().ReleaseUnused();
  // Stored only when the frame is complete, so stats() never gives half-counted figures.
  stats_ = stats;
  drawnFrame_ = stats.frame;
}

bool RenderSystem::ReadFrame(RgbaImage& out) {
  if (!MakeCurrent()) return false;
  Engine& engine = Engine::current();
  // Inside a frame that was drawn already the picture is current; anywhere else the scene may
  // have changed since (end-of-frame destruction, a scene load, a test moving things).
  const bool current = engine.inFrame() && drawnFrame_ == engine.frameCount();
  if (!current) DrawInto(false);
  if (!renderer_->frame().Read(out)) return false;
  // The screen shows the picture opaque, whatever the background's alpha.
  for (size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
  return true;
}

bool RenderSystem::SaveScreenshot(const std::string& path, std::string* error) {
  RgbaImage image;
  if (!ReadFrame(image)) {
    if (error) *error = "no picture to save (" + (unavailableReason_.empty() ? "nothing drawn" : unavailableReason_) + ")";
    return false;
  }
  return WritePng(path, image, error);
}

std::shared_ptr<UiTexture> RenderSystem::RenderPortrait(const GameObject& model, int size) {
  // Tested before any GL work, so a bad size is logged even where rendering is off.
  if (size <= 0 || size > kMaxPortraitSize) {
    Debug::Log("RenderPortrait: size " + std::to_string(size) + " is outside 1.." + std::to_string(kMaxPortraitSize));
    return nullptr;
  }
  if (!MakeCurrent()) return nullptr;
  DrawList list;
  list.CollectObject(model);
  Vector3 min, max;
  if (!list.Bounds(min, max)) return nullptr;
  const Vector3 center = (min + max) * 0.5f;

  // A three-quarter view from the model's front, slightly from above: how a unit card looks.
  const Transform& t = model.transform();
  const Vector3 towardsCamera = glm::normalize(t.forward() + t.right() * 0.45f + Vector3(0, 0.35f, 0));
  // Used only for its right, up and forward axes. They depend on the direction alone, so they also
  // hold for the final camera, which stands further out on the same line.
  const ViewSetup probe = ViewSetup::LookingAt(center + towardsCamera, center, kPortraitFieldOfView, 1.0f, 0.01f, 10.0f);
  // Back off until every corner of the model's box is inside the picture, with a small margin.
  const float tanHalf = std::tan(glm::radians(kPortraitFieldOfView) * 0.5f) / 1.08f;
  float distance = 0.01f, depthReach = 0.01f;
  for (int corner = 0; corner < 8; ++corner) {
    // The three bits of `corner` pick the side on each axis: 5 is binary 101, giving max x, min y
    // and max z.
    const Vector3 p((corner & 1) ? max.x : min.x, (corner & 2) ? max.y : min.y, (corner & 4) ? max.z : min.z);
    const Vector3 offset = p - center;
    const float along = glm::dot(offset, -probe.forward);  // towards the camera
    const float side = std::max(std::fabs(glm::dot(offset, probe.right)), std::fabs(glm::dot(offset, probe.up)));
    // A corner `along` nearer to the camera has depth distance - along, and fits when side is at
    // most that depth times tanHalf. Solved for distance: side 1 and along 1 with tanHalf about
    // 0.248 need about 5.03. The largest over all corners wins.
    distance = std::max(distance, side / tanHalf + along);
    depthReach = std::max(depthReach, glm::length(offset));
  }
  // Near and far planes lie close around the model, which makes good use of depth precision. With
  // distance 5 and reach 1 they are 3.9 and 6.1; the near plane never drops below 0.01.
  ViewSetup view = ViewSetup::LookingAt(center + towardsCamera * distance, center, kPortraitFieldOfView, 1.0f,
                                        std::max(0.01f, distance - depthReach * 1.1f), distance + depthReach * 1.1f);
  view.background = Color{0, 0, 0, 0};
  LightSetup light = LightSetup::From(DirectionalLight::main());
  light.shadows = false;

  gl::FrameTarget& target = renderer_->portrait();
  if (!target.Ensure(size, size, renderer_->samples())) return nullptr;
  RenderStats stats;
  renderer_->DrawScene(target, list, view, light, stats);
  target.Resolve();
  RgbaImage image;
  if (!target.Read(image)) return nullptr;
  // Needed because the background above is fully transparent, which leaves edge pixels weighted by
  // coverage.
  Unpremultiply(image.rgba);
  auto texture = std::make_shared<UiTexture>();
  texture->width = image.width;
  texture->height = image.height;
  texture->rgba = std::move(image.rgba);
  texture->version = NextPortraitVersion();
  return texture;
}

std::shared_ptr<UiTexture> RenderSystem::RenderPortrait(const Prefab& prefab, int size) {
  // Built in a scene of its own without any hook running: a unit template's managers and
  // registrations must not notice that its picture is being taken.
  Scene studio("Portrait");
  LoadContext ctx;
  ctx.assets = AssetDatabase::Find();
  GameObject* root = BuildPrefab(prefab, nullptr, studio, ctx, "");
  // An error does not stop the portrait: the first is logged, and whatever was built is still
  // drawn.
  if (!ctx.errors.empty()) Debug::Log("RenderPortrait: " + ctx.errors.front());
  if (!root) return nullptr;
  // Drops the root's own position and rotation, so every template is pictured from the same pose.
  root->transform().setPosition(Vector3(0));
  root->transform().setRotation(Quaternion(1, 0, 0, 0));
  // The texture holds its own pixels, so it outlives the model destroyed below.
  std::shared_ptr<UiTexture> picture = RenderPortrait(*root, size);
  // Through the engine, so that any part a template made in code brought to life is
  // unregistered as well.
  Engine& engine = Engine::current();
  while (!studio.roots().empty()) engine.DestroyImmediate(&studio.roots().back()->gameObject());
  return picture;
}

bool Screenshot(const std::string& path) {
  std::string error;
  if (RenderSystem::Get().SaveScreenshot(path, &error)) return true;
  Debug::Log("Screenshot: " + error);
  return false;
}

std::shared_ptr<UiTexture> RenderPortrait(const GameObject& model, int size) {
  return RenderSystem::Get().RenderPortrait(model, size);
}

std::shared_ptr<UiTexture> RenderPortrait(const Prefab& prefab, int size) {
  return RenderSystem::Get().RenderPortrait(prefab, size);
}

}  // namespace bf
