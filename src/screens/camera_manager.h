#pragma once
// Makes the battle camera's rig and the main camera reachable for the scene.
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
};
