#pragma once
// The two flags of a battle, which units and cannons test every frame, and the switch that
// hands touch input to the on-screen joystick once the battle begins.
//
//   Placing (false, false) --OnBattleStart--> Fighting (true, false)
//   Fighting --OnBattleWon / OnBattleLost--> Over (true, true)
//
// Nothing clears the flags: a restart or the next level loads a scene with fresh ones.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/graphic_raycaster.h"

class GameStateManager : public bf::Component {
 public:
  // The ray caster of the joystick's canvas; whether it starts switched off is up to the scene.
  bf::Handle<bf::GraphicRaycaster> joystickRaycaster;
  static inline bf::Handle<GameStateManager> Instance;
  // Read, never written, outside this component.
  bool battleStarted = false;
  bool battleOver = false;

  void Awake() override;
  void Start() override;

 private:
  void SubscribeToEvents();
  void OnBattleStarted();
  void OnBattleEnded();
};
