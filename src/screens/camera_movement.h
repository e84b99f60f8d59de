#pragma once
// The battle camera: a fixed pose during placement, a one-second glide towards the battle pose
// (levelling its pitch) when the battle starts, then panning of its rig with the joystick inside
// a rectangle of allowed positions. The stick pans the way the view faces (up: further into the
// view, right: to the view's right) at `sensitivity` world units a second at full tilt, and
// stops the moment it is let go. A pinch or the mouse wheel zooms between two fields of view.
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
  float sensitivity = 0;             // panning speed at full tilt, world units per second
  float minFieldOfView = 30;         // zoomed in as far as it goes, degrees
  float maxFieldOfView = 60;         // zoomed out as far as it goes, degrees
  float zoomPerNotch = 4;            // degrees of field of view per wheel notch
  // The widest the battle view may be across, degrees; 0 leaves the field of view as it is. A
  // wide screen then narrows its view in the glide, so the fight is as large as on an upright one.
  float battleMaxHorizontalFieldOfView = 0;

  void Start() override;
  void Update() override;

  // Puts the camera back at its placement position (the next level is on its way).
  void Initialize();
  // Starts the glide towards the battle pose.
  void OnBattleStart();

  bool panning() const { return battleStart; }
  // Closes in on a point of the field for `seconds` of unscaled time: the rig glides so the view
  // centres on it and the view narrows to `zoom` times its field (the last kill of a battle).
  void FocusOn(const bf::Vector3& point, float seconds, float zoom);
  // Zooms by a factor of the field of view (below 1 closer), within its limits.
  void Zoom(float factor);

 private:
  bf::Routine Glide();
  bf::Routine Focus(bf::Vector3 point, float seconds, float zoom);
  void Pan(float horizontal, float vertical, float dt);
  void ZoomFromInput();
  // Where the view's centre meets the ground, or a point ahead of the camera when it looks up.
  bf::Vector3 ViewCentre() const;
  bf::Vector3 Clamped(const bf::Vector3& rigPosition) const;

  bf::Handle<bf::GameObject> _mainCamParent;  // the rig, from CameraManager at start-up
  bool battleStart = false;                   // panning on; set when the glide ends
  bool _focusing = false;                     // the stick waits while the view closes in
  float _pinchDistance = 0;                   // between two fingers on the world, last frame
};
