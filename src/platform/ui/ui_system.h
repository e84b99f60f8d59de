#pragma once
// The interface of the running engine: its canvases, the layout pass, the frame's draw list and
// the pointer ray cast. Installed by the first Canvas.
//
// Each frame (after the LateUpdate hooks) every canvas is laid out, then drawn into the draw
// list: canvases in increasing sortingOrder (ties in the order they were made), each element
// before its children, siblings in order. Ray casts walk the same order backwards, so the element
// drawn last under a point is the one the pointer meets first. Ray casts lay the interface out
// again first, so taps between frames (the automation driver, tests) see the current state.
#include <map>
#include <memory>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/pointer_events.h"
#include "platform/ui/screen_covers.h"
#include "platform/ui/ui_draw_list.h"

namespace bf {

class Canvas;
class Graphic;
class GraphicRaycaster;

// A graphic the last layout found visible, in drawing order.
struct UiElementEntry {
  Graphic* graphic = nullptr;
  Rect screenRect;
  Rect localRect;                 // in the element's own units, pivot at the origin
  Vector2 pixelsPerUnit{1, 1};
  float rasterScale = 1;          // pixels per unit of its canvas at rest
  Rect clip{0, 0, 0, 0};  // zero size: not clipped
  float alpha = 1;        // the canvas groups' alpha
  bool takesPointer = false;  // a ray cast target under an enabled ray caster, not blocked by a group
  bool interactable = true;   // no canvas group above it switched interaction off
  bool hasShadow = false;
};

class UiSystem : public EngineSystem {
 public:
  int order() const override { return SystemOrder::Interface; }
  static UiSystem& Get();
  static UiSystem* Find();

  void AddCanvas(Canvas* canvas);
  void RemoveCanvas(Canvas* canvas);
  // Root canvases in drawing order.
  std::vector<Canvas*> rootCanvases() const;

  // Lays out every canvas and gathers the visible graphics.
  void Refresh();
  // What covers the screen's edges, for the layout to keep clear of.
  ScreenCovers& covers() { return covers_; }
  const std::vector<UiElementEntry>& elements() const { return elements_; }
  // The objects of the graphics under a screen point that take the pointer, top-most first.
  // Lays the interface out first unless relayout is false (several casts in a row).
  std::vector<GameObject*> RaycastAll(const Vector2& screenPoint, bool relayout = true);

  // The quads of the last frame, in drawing order (of this moment when frames do not lay out).
  const UiDrawList& drawList();
  // Lays out and fills the draw list now.
  void BuildDrawList();
  // Whether each frame lays the interface out (the default). A battle fought headless, which no
  // one sees or touches, turns it off: the interface is then laid out only when something asks
  // (a hit test, the draw list, the driver's queries).
  void SetLayoutEachFrame(bool each) { layoutEachFrame_ = each; }

  // Pointer routing (see pointer_events.h). Down returns true when the interface took it.
  bool PointerDown(int id, const Vector2& p);
  void PointerMove(int id, const Vector2& p);
  // Returns true when the press this ends had been taken by the interface.
  bool PointerUp(int id, const Vector2& p, bool keepHover);
  // The mouse wheel over a point; returns true when an element took it.
  bool Scroll(const Vector2& p, const Vector2& delta);
  // Ends a press without a click (the app lost the focus, the finger left the screen's edge).
  void CancelPointer(int id);
  // Pixels a pressed pointer moves before a drag begins.
  static float DragThreshold();
  bool isPressed(int id) const { return pointers_.count(id) != 0; }

  void LateFrame() override;
  void ObjectDestroying(GameObject& object) override;

 private:
  ScreenCovers covers_;
  struct PointerState {
    Handle<Component> press, click, drag;
    Handle<GameObject> pressedObject;
    Vector2 pressPosition{0, 0}, last{0, 0};
    bool dragging = false;
    bool eligibleForClick = true;
  };
  void walkCanvas(Canvas& canvas);
  void updateHover(int id, const Vector2& p, GameObject* top);
  PointerEventData eventFor(int id, const Vector2& p, const PointerState* s) const;

  std::vector<Handle<Canvas>> canvases_;
  std::vector<UiElementEntry> elements_;
  UiDrawList drawList_;
  bool layoutEachFrame_ = true;
  std::map<int, PointerState> pointers_;
  std::map<int, Handle<Component>> hover_;
};

// The first component of type H on object or its parents (up to its root canvas) that is
// active and enabled.
template <class H>
Component* FindUiHandler(GameObject* object) {
  for (GameObject* o = object; o;) {
    for (const auto& c : o->components())
      if (dynamic_cast<H*>(c.get()) && c->isActiveAndEnabled() && !c->destroyPending()) return c.get();
    Transform* parent = o->transform().parent();
    o = parent ? &parent->gameObject() : nullptr;
  }
  return nullptr;
}

}  // namespace bf
