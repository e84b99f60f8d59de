#pragma once
// The brief cue of a refused tap (a locked unit, a price the wallet cannot pay): the control
// shakes and flashes red for a quarter of a second, then is exactly as it was. Added to a control
// the first time it is needed; a second refusal during the cue starts it again from the rest pose.
//
//   RefusedCue::Play(buyButton->gameObject());
#include "platform/core/component.h"
#include "platform/core/math.h"

class RefusedCue : public bf::Component {
 public:
  static constexpr float kSeconds = 0.25f;
  static void Play(bf::GameObject& control);

  // Whether a cue is running now.
  bool playing() const { return _playing; }

 private:
  void Begin(bool first);
  void Rest();

  bf::Vector3 _scale{1, 1, 1};
  bf::Color _colour{1, 1, 1, 1};
  bool _playing = false;
};
