/*
 * Shakes a control and tints it red through one component per control, which remembers the rest
 * scale and colour. Play finds or adds the component, Begin starts both tweens, and Rest ends them
 * when the tint completes.
 */
#include "screens/refused_cue.h"

#include "platform/assets/registry.h"
#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/image.h"

namespace {
const bf::Color kRefusedRed{0.9f, 0.2f, 0.2f, 1};
}

void RefusedCue::Play(bf::GameObject& control) {
  RefusedCue* cue = control.GetComponent<RefusedCue>();
  const bool first = !cue;
  if (first) cue = control.AddComponent<RefusedCue>();
  cue->Begin(first);
}

void RefusedCue::Rest() {
  bf::Tween::Kill(*this);
  bf::Tween::Kill(gameObject());
  transform().setLocalScale(_scale);
  if (bf::Image* image = gameObject().GetComponent<bf::Image>()) image->color = _colour;
  _playing = false;
}

void RefusedCue::Begin(bool first) {
  // The rest pose is read only on the first play. On a replay the control may be mid-shake, so the
  // stored pose is put back instead of capturing a distorted one.
  if (first) {
    _scale = transform().localScale();
    if (bf::Image* image = gameObject().GetComponent<bf::Image>()) _colour = image->color;
  } else {
    Rest();
  }
  _playing = true;
  bf::Tween::PunchScale(transform(), _scale * 0.12f, kSeconds, 6, 0.6f).SetUpdate(true);
  bf::Image* image = gameObject().GetComponent<bf::Image>();
  const bf::Color base = _colour;
  bf::Handle<RefusedCue> self(this);
  // t falls from 1 to 0. On a white image green starts at 0.2, stands at 0.6 when t is 0.5 and
  // ends at 1.
  bf::Tween::To(
      *this, [] { return 1.0f; },
      [image, base, self](float t) {
        if (!self) return;
        if (image)
          image->color = {base.r + (kRefusedRed.r - base.r) * t, base.g + (kRefusedRed.g - base.g) * t,
                          base.b + (kRefusedRed.b - base.b) * t, base.a};
      },
      0.0f, kSeconds)
      .SetUpdate(true)
      .OnComplete([self] {
        if (self) self->Rest();
      });
}

BF_COMPONENT(RefusedCue) {}
