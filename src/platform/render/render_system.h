#pragma once
// The renderer: every enabled camera in depth order draws every active MeshRenderer and
// ParticleSystem under the sun's light and shadow, then the interface goes on top.
//
// In a window each frame is drawn and shown. A headless run draws only when asked (a
// screenshot, a portrait, DrawFrame), so simulations run as fast as the CPU allows; it draws
// into an off-screen picture of the virtual screen's size on the surfaceless EGL context.
// When no OpenGL ES context can be made at all, drawing is skipped with one log line and
// everything else runs.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/render/image.h"
#include "platform/render/render_stats.h"
#include "platform/ui/ui_draw_list.h"

namespace bf {

class GlContext;
class Prefab;
namespace gl {
class GlRenderer;
}

class RenderSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Render; }
  // The renderer of the current engine, installed on first use.
  static RenderSystem& Get();
  RenderSystem();
  ~RenderSystem() override;

  // Draws with this context (a window's) instead of making a headless one; frames are then
  // drawn every frame and shown.
  void UseContext(std::shared_ptr<GlContext> context);
  // True once a context and the renderer's programs exist (tried once, on first need).
  bool available();
  const std::string& unavailableReason() const { return unavailableReason_; }

  void SetRenderEveryFrame(bool on) { renderEveryFrame_ = on; }
  bool renderEveryFrame() const { return renderEveryFrame_; }

  // The interface to draw over the scene, asked for each time a frame is drawn (null: none).
  using UiSource = std::function<const UiDrawList*()>;
  void SetUiSource(UiSource source) { uiSource_ = std::move(source); }

  // Draws the scene as it stands now. False when there is no GL.
  bool DrawFrame();
  // The figures of the last drawn frame.
  const RenderStats& stats() const { return stats_; }
  // The current frame, top row first (drawn now unless this frame was drawn already).
  bool ReadFrame(RgbaImage& out);
  // Writes the current frame as a PNG. False, with the reason, when it cannot.
  bool SaveScreenshot(const std::string& path, std::string* error);

  // A square picture of a model (an object and its children, or a template built just for
  // this) seen from its front, on a transparent background: for unit buttons and shop items.
  // nullptr when there is no GL or nothing to draw.
  std::shared_ptr<UiTexture> RenderPortrait(const GameObject& model, int size);
  std::shared_ptr<UiTexture> RenderPortrait(const Prefab& prefab, int size);

  void Render() override;

 private:
  bool MakeCurrent();
  void DrawInto(bool present);

  std::shared_ptr<GlContext> context_;
  std::unique_ptr<gl::GlRenderer> renderer_;  // destroyed before the context it lives in
  bool tried_ = false;
  bool renderEveryFrame_ = false;
  std::string unavailableReason_;
  UiSource uiSource_;
  RenderStats stats_;
  long drawnFrame_ = -1;
  std::string refusedSize_;  // a screen size the driver had no framebuffer for, logged once
};

// Writes the current frame to path as a PNG; false (with one log line) when it cannot.
bool Screenshot(const std::string& path);
// RenderSystem::Get().RenderPortrait(...).
std::shared_ptr<UiTexture> RenderPortrait(const GameObject& model, int size);
std::shared_ptr<UiTexture> RenderPortrait(const Prefab& prefab, int size);

}  // namespace bf
