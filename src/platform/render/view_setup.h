#pragma once
// One view of the scene: where it is seen from and how its picture starts.
#include "platform/core/math.h"

namespace bf {

class Camera;

struct ViewSetup {
  Matrix4 view{1.0f};
  Matrix4 projection{1.0f};
  Vector3 eye{0, 0, 0};
  Vector3 right{1, 0, 0};
  Vector3 up{0, 1, 0};
  Vector3 forward{0, 0, 1};
  float fieldOfView = 60.0f;  // vertical, degrees
  float aspect = 1.0f;
  // The picture's extent as tangents (see Camera::Extent); centred on the view direction
  // unless something covers an edge of the screen.
  float tanLeft = -0.57735f, tanRight = 0.57735f, tanBottom = -0.57735f, tanTop = 0.57735f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  bool clearColor = true;
  bool clearDepth = true;
  Color background{0, 0, 0, 1};

  static ViewSetup FromCamera(const Camera& camera, float aspect);
  // A view from eye towards target with up as near to world up as it can be.
  static ViewSetup LookingAt(const Vector3& eye, const Vector3& target, float fieldOfView, float aspect, float nearClip,
                             float farClip);
  Matrix4 viewProjection() const { return projection * view; }
};

}  // namespace bf
