#pragma once
// The finish of a won battle: the last enemy's fall plays in slow motion (the game clock at
// `timeScale` for `seconds` of real time) while the camera closes in on it. A pause during it
// freezes everything as usual; the slow motion only counts running time, and it hands the clock
// back at full speed unless someone else changed it meanwhile.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/routine.h"

class BattleFinish : public bf::Component {
 public:
  float timeScale = 0.3f;
  float seconds = 1.5f;
  float zoom = 0.75f;  // the camera's field of view narrows to this share

  void Start() override;

  bool slowMotion() const { return _running; }

 private:
  void OnEnemyRemoved(bf::GameObject* enemy);
  bf::Routine SlowMotion();

  bool _running = false;
};
