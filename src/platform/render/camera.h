#pragma once
// A perspective camera. The camera tagged "MainCamera" (or the first enabled one) is Camera::main.
// Screen points are pixels from the lower-left corner of the screen.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace bf {

// What a camera does to the picture before it draws: cameras drawn later (higher depth) can
// keep what the earlier ones drew.
enum class CameraClearFlags { SolidColor, Depth, Nothing };

// The picture's extent as tangents of the angles from the view direction: x = right, y = up at
// one unit in front of the camera.
struct ViewExtent {
  float left = -1, right = 1, bottom = -1, top = 1;
};

class RendererRegistry;

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.45f, 0.62f, 0.85f, 1.0f};
  int depth = 0;  // cameras draw in increasing depth
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // Screen pixels along the bottom and top edges that something drawn over the view hides (an
  // ad banner). The field of view then spans the screen between them and the picture carries on
  // beneath them to the screen's edges, so whatever the camera frames stays in sight.
  float coveredBottom = 0;
  float coveredTop = 0;

  static Camera* main();
  // Every enabled camera of the running engine, in drawing order (increasing depth).
  static std::vector<Camera*> allInDrawOrder();

  float aspect() const;
  // The picture's extent on a screen of that size (the covered edges taken into account).
  ViewExtent Extent(float screenWidth, float screenHeight) const;
  Matrix4 viewMatrix() const;
  Matrix4 projectionMatrix() const;
  Ray ScreenPointToRay(const Vector2& screenPoint) const;
  // x, y in pixels; z the distance in front of the camera (negative behind it).
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // z is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;

  void Awake() override;
  void OnDestroy() override;

 private:
  friend class RendererRegistry;
  RendererRegistry* registry_ = nullptr;  // the engine's list this camera is in
};

}  // namespace bf
