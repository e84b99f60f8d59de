#pragma once
// The battle camera: a fixed pose during placement, a one-second glide towards the battle pose
// (levelling its pitch) when the battle starts, then panning of its rig with the joystick inside
// a rectangle of allowed positions.
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"

class CameraMovement : public bf::Component {
 public:
  bf::Vector3 preGamePos{0, 0, 0};   // camera position during placement
  bf::Vector3 gamePlayPos{0, 0, 0};  // where the glide heads
  float lerpSpeed = 0;               // glide rate, per second
  float maxZ = 0, minZ = 0, maxX = 0, minX = 0;  // the rig's allowed x and z
  float sensitivity = 0;             // panning rate, per second

  void Start() override;
  void Update() override;

  // Puts the camera back at its placement position (the next level is on its way).
  void Initialize();
  // Starts the glide towards the battle pose.
  void OnBattleStart();

  bool panning() const { return battleStart; }

 private:
  bf::Routine Glide();

  bf::Handle<bf::GameObject> _mainCamParent;  // the rig, from CameraManager at start-up
  bool battleStart = false;                   // panning on; set when the glide ends
};
