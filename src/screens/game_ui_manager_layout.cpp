/*
 * Lays out one UI element from two stored sets of anchors, pivot, position and size. Awake applies
 * the set for the current orientation, and Update calls Apply again only when the orientation
 * differs from the one remembered in _appliedFor.
 */
#include "screens/game_ui_manager_layout.h"

#include "platform/core/screen.h"
#include "platform/ui/rect_transform.h"

void OrientationAnchors::Awake() { Apply(); }

// Cheap enough per frame: only a turn of the screen changes anything.
void OrientationAnchors::Update() {
  if (_appliedFor != (bf::Screen::portrait() ? 1 : 0)) Apply();
}

void OrientationAnchors::Apply() {
  const bool upright = bf::Screen::portrait();
  const AnchorSet& set = upright ? portrait : landscape;
  bf::RectTransform& rect = bf::RectTransform::Of(gameObject());
  rect.anchorMin = set.anchorMin;
  rect.anchorMax = set.anchorMax;
  rect.pivot = set.pivot;
  rect.anchoredPosition = set.anchoredPosition;
  rect.sizeDelta = set.sizeDelta;
  // Uses the same 1 and 0 that Update compares against; if it were not stored, Update would
  // rewrite the rectangle every frame.
  _appliedFor = upright ? 1 : 0;
}

BF_RECORD(AnchorSet) {
  t.field("anchorMin", &AnchorSet::anchorMin)
      .field("anchorMax", &AnchorSet::anchorMax)
      .field("pivot", &AnchorSet::pivot)
      .field("anchoredPosition", &AnchorSet::anchoredPosition)
      .field("sizeDelta", &AnchorSet::sizeDelta);
}

BF_COMPONENT(OrientationAnchors) {
  t.field("portrait", &OrientationAnchors::portrait).field("landscape", &OrientationAnchors::landscape);
}
