#include "screens/look_at_camera.h"

#include "platform/assets/registry.h"
#include "screens/camera_manager.h"

void LookAtCamera::Update() {
  if (!CameraManager::Instance) return;
  bf::Camera* camera = CameraManager::Instance->mainCamera.get();
  if (!camera) return;
  const bf::Vector3 p = transform().position();
  const bf::Vector3 c = camera->transform().position();
  // Forward along the line from the camera through the object.
  if (p != c) transform().LookAt(2.0f * p - c);
}

BF_COMPONENT(LookAtCamera) {}
