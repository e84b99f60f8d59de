#pragma once
// The sandbox's view: the whole field from above its player's end, framed between the screen's
// panels and whatever covers its edges (an ad banner), on a portrait screen along the field
// (blue at the bottom, the panel below it) and on a landscape one across it (blue on the left,
// the panel at the right). Framed anew whenever the screen turns or its covers change.
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/ui/canvas.h"

class SandboxCamera : public bf::Component {
 public:
  // The interface whose panels the view keeps clear of: the bar along the top and the panel
  // along the bottom (a tall screen), in its units, and the share of a wide screen's width that
  // the panel takes at the right.
  bf::Handle<bf::Canvas> canvas;
  float panelTop = 0;
  float panelBottom = 0;
  float sidePanelShare = 0;
  float pitch = 55;  // degrees below the horizon

  void LateUpdate() override;
  // Places the camera so every corner of the field is in view.
  void Frame();

 private:
  int _width = 0, _height = 0;
  float _bottom = -1, _top = -1;
};
