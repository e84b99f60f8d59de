#pragma once
// Builds the privacy dialog on request (OpenPrivacyPolicy): the start dialog in the splash scene,
// the menu dialog elsewhere, portrait or landscape by the settings, styled from the interface
// settings. The dialog is built once and reopened after. In the splash scene it also switches
// the platform's own usage reporting off until the player has answered.
#include "platform/assets/prefab.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/object.h"

class KivPrivacyObjectSpawner : public bf::Component {
 public:
  bf::PrefabRef PortraitStartUI;
  bf::PrefabRef LandscapeStartUI;
  bf::PrefabRef PortraitMenuUI;
  bf::PrefabRef LandscapeMenuUI;
  bf::Handle<bf::GameObject> PrivacyPolicyUI;
  bool isSplashScene = false;

  void Awake() override;
  void Start() override;
  void ShowPrivacyUI();

 private:
  void SpawnPrivacyPolicy();
};
