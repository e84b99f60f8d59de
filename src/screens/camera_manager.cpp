#include "screens/camera_manager.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"

void CameraManager::Awake() {
  singleton::KeepFirst(Instance, *this);
  if (!mainCamera) mainCamera.reset(bf::Camera::main());
}

BF_COMPONENT(CameraManager) {
  t.field("cameraParent", &CameraManager::cameraParent);
  t.field("mainCamera", &CameraManager::mainCamera);
}
