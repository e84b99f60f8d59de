/*
 * Sorts an object's components into the typed pointers and lists of a UiParts. The dynamic casts
 * are paid once per concrete type: kindOf stores their results as a set of bits, and Gather then
 * only tests bits and casts statically. A type that derives from several of these classes carries
 * several bits and fills several members.
 */
#include "platform/ui/ui_parts.h"

#include <unordered_map>

#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/keep_clear_of_covers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/ui_behaviour.h"

namespace bf {
namespace {

// Each value is a separate bit, so one component can be of several kinds at once.
enum Kind : unsigned {
  kRect = 1,
  kCanvas = 2,
  kRaycaster = 4,
  kGroup = 8,
  kMask = 16,
  kShadow = 32,
  kGraphic = 64,
  kBehaviour = 128,
  kKeepClear = 256,
};

// What each concrete component type is, worked out once per type.
unsigned kindOf(Component* c) {
  // Shared by all calls without a lock, so gathering has to stay on one thread.
  static std::unordered_map<const std::type_info*, unsigned> kinds;
  const std::type_info* type = &typeid(*c);
  if (auto it = kinds.find(type); it != kinds.end()) return it->second;
  unsigned k = 0;
  if (dynamic_cast<RectTransform*>(c)) k |= kRect;
  if (dynamic_cast<Canvas*>(c)) k |= kCanvas;
  if (dynamic_cast<GraphicRaycaster*>(c)) k |= kRaycaster;
  if (dynamic_cast<CanvasGroup*>(c)) k |= kGroup;
  if (dynamic_cast<RectMask2D*>(c)) k |= kMask;
  if (dynamic_cast<Shadow*>(c)) k |= kShadow;
  if (dynamic_cast<Graphic*>(c)) k |= kGraphic;
  if (dynamic_cast<UiBehaviour*>(c)) k |= kBehaviour;
  if (dynamic_cast<KeepClearOfCovers*>(c)) k |= kKeepClear;
  kinds.emplace(type, k);
  return k;
}

}  // namespace

void UiParts::Gather(const GameObject& object) {
  rect = nullptr;
  canvas = nullptr;
  raycaster = nullptr;
  group = nullptr;
  mask = nullptr;
  keepClear = nullptr;
  hasShadow = false;
  // Clearing keeps the vectors' capacity, so a reused UiParts seldom allocates.
  graphics.clear();
  behaviours.clear();
  for (const auto& owned : object.components()) {
    Component* c = owned.get();
    // Skipped before the slots are filled, so a live component further on can take the place of a
    // dying one.
    if (c->destroyPending()) continue;
    const unsigned k = kindOf(c);
    if (!k) continue;
    // The first of each kind counts, as GetComponent would find it.
    if ((k & kRect) && !rect) rect = static_cast<RectTransform*>(c);
    if ((k & kCanvas) && !canvas) canvas = static_cast<Canvas*>(c);
    if ((k & kRaycaster) && !raycaster) raycaster = static_cast<GraphicRaycaster*>(c);
    if ((k & kGroup) && !group) group = static_cast<CanvasGroup*>(c);
    if ((k & kMask) && !mask) mask = static_cast<RectMask2D*>(c);
    if ((k & kKeepClear) && !keepClear) keepClear = static_cast<KeepClearOfCovers*>(c);
    if (k & kShadow) hasShadow = true;
    if (k & kGraphic) graphics.push_back(static_cast<Graphic*>(c));
    if (k & kBehaviour) behaviours.push_back(static_cast<UiBehaviour*>(c));
  }
}

}  // namespace bf
