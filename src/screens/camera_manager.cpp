/*
 * Publishes the scene's first camera manager and copies the covered screen edges to the main
 * camera each frame, so the camera follows covers that come and go.
 */
#include "screens/camera_manager.h"

#include "frame/singleton.h"
#include "platform/assets/registry.h"
#include "platform/ui/screen_covers.h"

void CameraManager::Awake() {
  singleton::KeepFirst(Instance, *this);
  // A camera set in the scene wins over the platform's.
  if (!mainCamera) mainCamera.reset(bf::Camera::main());
}

void CameraManager::LateUpdate() {
  if (!mainCamera) return;
  const bf::ScreenCovers* covers = bf::ScreenCovers::Find();
  const bf::CoveredEdges edges = covers ? covers->Edges() : bf::CoveredEdges{};
  mainCamera->coveredBottom = edges.bottom;
  mainCamera->coveredTop = edges.top;
}

BF_COMPONENT(CameraManager) {
  t.field("cameraParent", &CameraManager::cameraParent);
  t.field("mainCamera", &CameraManager::mainCamera);
}
