#pragma once
// Makes the battle camera's rig and the main camera reachable for the scene, and keeps what the
// camera frames clear of whatever covers the screen's edges (the ad banner), so both armies stay
// in sight above it during placement and battle.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"
#include "platform/render/camera.h"

class CameraManager : public bf::Component {
 public:
  // Keep-first.
  static inline bf::Handle<CameraManager> Instance;
  bf::Handle<bf::GameObject> cameraParent;  // the rig the camera is a child of
  bf::Handle<bf::Camera> mainCamera;        // the platform's main camera when the scene leaves it empty

  void Awake() override;
  // After the camera has moved for the frame and before the picture is drawn.
  void LateUpdate() override;
};
