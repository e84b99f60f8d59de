/*
 * Moves and turns its object each frame by per-second rates times the frame time, so the speed
 * does not depend on the frame rate.
 */
#include "screens/auto_rotate.h"

#include "platform/core/time.h"

void AutoRotate::Update() {
  const float dt = bf::Time::deltaTime();
  bf::Transform& t = transform();
  const bf::Vector3 move = moveScale.offset * dt;
  t.setPosition(t.position() + (moveScale.rotationSpace == Space::Self ? t.TransformDirection(move) : move));
  const bf::Vector3 turn = rotateScale.offset * dt;
  // Multiplying on the left turns about the world's axes. At 90 degrees a second, a frame of 0.02
  // seconds turns 1.8 degrees.
  if (rotateScale.rotationSpace == Space::Self) t.Rotate(turn);
  else t.setRotation(bf::QuaternionFromEuler(turn) * t.rotation());
}

BF_RECORD_NAMED(AutoRotate::RotData, AutoRotateRotData, "AutoRotate.RotData") {
  t.field("offset", &AutoRotate::RotData::offset);
  t.field("rotationSpace", &AutoRotate::RotData::rotationSpace);
}

BF_COMPONENT(AutoRotate) {
  t.field("moveScale", &AutoRotate::moveScale);
  t.field("rotateScale", &AutoRotate::rotateScale);
}
