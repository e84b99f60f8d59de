/*
 * Lays out the interface, turns it into quads and routes pointers to controls. Refresh walks the
 * root canvases in sort order and rebuilds elements_, a flat list in drawing order; BuildDrawList
 * asks its graphics for quads, and RaycastAll reads it backwards so that the topmost element comes
 * first. A press keeps its state per pointer id from PointerDown until PointerUp or CancelPointer,
 * with hover kept apart. That state holds components by handle, because a handler may destroy them
 * in the middle of a gesture, while the element entries hold raw pointers.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <deque>

#include "platform/core/screen.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/graphic.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/keep_clear_of_covers.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/screen_covers.h"
#include "platform/ui/shadow.h"
#include "platform/ui/ui_behaviour.h"
#include "platform/ui/ui_parts.h"

namespace bf {
namespace {

Rect intersect(const Rect& a, const Rect& b) {
  // A zero-size first rectangle means no clip yet, so the second is taken whole. Otherwise {0, 0,
  // 100, 100} and {50, 50, 100, 100} leave {50, 50, 50, 50}.
  if (a.width <= 0 && a.height <= 0) return b;
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  // A clip that shrank to nothing must still clip everything: keep a tiny positive size outside.
  if (x1 <= x0 || y1 <= y0) return {x0, y0, 1e-6f, 1e-6f};
  return {x0, y0, x1 - x0, y1 - y0};
}

// Copies of the quads from `first` on, moved and recoloured, drawn behind them.
void addShadows(GameObject& o, const Vector2& pixelsPerUnit, size_t first, UiDrawList& list) {
  const auto effects = o.GetComponents<Shadow>();
  if (effects.empty() || first == list.quads.size()) return;
  std::vector<UiQuad> behind;
  for (const Shadow* s : effects) {
    if (!s->enabled()) continue;
    const Vector2 d{s->effectDistance.x * pixelsPerUnit.x, s->effectDistance.y * pixelsPerUnit.y};
    std::vector<Vector2> offsets{d};
    // An outline is four shadows, one towards each diagonal.
    if (dynamic_cast<const Outline*>(s)) offsets = {{d.x, d.y}, {-d.x, d.y}, {d.x, -d.y}, {-d.x, -d.y}};
    for (const Vector2& off : offsets)
      for (size_t i = first; i < list.quads.size(); ++i) {
        UiQuad q = list.quads[i];
        q.rect.x += off.x;
        q.rect.y += off.y;
        // The quad's own alpha carries over, so a quad at 0.5 with an effect colour at 0.5 casts a
        // copy at 0.25.
        const float alpha = q.color.a;
        q.color = s->effectColor;
        q.color.a *= alpha;
        behind.push_back(std::move(q));
      }
  }
  // Inserting at first puts the copies under this graphic's quads but above everything drawn
  // earlier.
  list.quads.insert(list.quads.begin() + static_cast<std::ptrdiff_t>(first), behind.begin(), behind.end());
}

bool inClip(const Rect& clip, const Vector2& p) { return (clip.width <= 0 && clip.height <= 0) || clip.Contains(p); }

// The element's rectangle on the screen and its scale, from its world matrix as laid out.
void placeOnScreen(RectTransform& rt, const Matrix4& m) {
  const Rect r = rt.rect();
  const Vector4 a = m * Vector4(r.x, r.y, 0, 1);
  const Vector4 b = m * Vector4(r.x + r.width, r.y + r.height, 0, 1);
  // Min and max keep the size positive when a negative scale swaps the two corners.
  const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  rt.setScreenRect({x0, y0, std::max(a.x, b.x) - x0, std::max(a.y, b.y) - y0});
  rt.setPixelsPerUnit({glm::length(Vector3(m[0])), glm::length(Vector3(m[1]))});
}

// The part of the parent's rectangle (in its units, drawn by parentWorld) that the screen's
// covered edges leave in view; the whole rectangle when nothing covers them.
Rect clearOfCovers(const Rect& parentRect, const Matrix4& parentWorld, const KeepClearOfCovers& keep) {
  const ScreenCovers* covers = ScreenCovers::Find();
  if (!covers) return parentRect;
  const CoveredEdges edges = covers->Edges();
  const float pixelsPerUnit = glm::length(Vector3(parentWorld[1]));
  // A parent scaled to nothing has no usable units and would make the divisions below divide by
  // zero.
  if (pixelsPerUnit <= 0) return parentRect;
  const float screenBottom = (parentWorld * Vector4(0, parentRect.y, 0, 1)).y;
  const float screenTop = (parentWorld * Vector4(0, parentRect.y + parentRect.height, 0, 1)).y;
  const float visibleTop = static_cast<float>(Screen::height()) - edges.top;
  // Only the overlap counts, converted to parent units: with the parent's bottom at pixel 0, a 100
  // pixel cover and 2 pixels per unit, the raise is 50. A parent that already starts above the
  // cover is not raised.
  const float raise = keep.bottom ? std::max(0.0f, edges.bottom - screenBottom) / pixelsPerUnit : 0.0f;
  const float lower = keep.top ? std::max(0.0f, screenTop - visibleTop) / pixelsPerUnit : 0.0f;
  Rect r = parentRect;
  // Limited to the height, so a cover taller than the parent leaves an empty rectangle at its top
  // edge and not beyond it.
  r.y += std::min(raise, r.height);
  r.height = std::max(0.0f, r.height - raise - lower);
  return r;
}

// Scaling the rotation's columns and then setting the last one equals translation * rotation *
// scale, without two full matrix products.
Matrix4 localMatrix(const Transform& t) {
  Matrix4 m = glm::mat4_cast(t.localRotation());
  const Vector3 s = t.localScale();
  m[0] *= s.x;
  m[1] *= s.y;
  m[2] *= s.z;
  m[3] = Vector4(t.localPosition(), 1);
  return m;
}

// What an element hands down to its children. It is passed by value, so a change made for one
// subtree does not reach its siblings.
struct WalkState {
  float alpha = 1;
  bool interactable = true;
  bool blocks = true;
  Rect clip{0, 0, 0, 0};
  GraphicRaycaster* raycaster = nullptr;
  float rasterScale = 1;
};

// Lays out one element (placed in parentRect, or as the canvas when parentRect is null), gathers
// its graphics in drawing order, then does the same for its children.
class Walk {
 public:
  explicit Walk(std::vector<UiElementEntry>& out) : out_(out) {}

  void Visit(GameObject& o, const Rect* parentRect, const Matrix4& parentWorld, WalkState st, size_t depth) {
    // Returning here leaves out the whole subtree, not just this element.
    if (!o.activeInHierarchy() || o.destroyPending()) return;
    // Growing a deque at its end leaves references to the shallower slots valid, and the recursion
    // uses the next depth, so it does not overwrite its parent's parts.
    if (pool_.size() <= depth) pool_.resize(depth + 1);
    UiParts& parts = pool_[depth];
    parts.Gather(o);
    RectTransform* rt = parts.rect;
    if (!rt) {
      // A plain grouping object inside the interface covers its parent.
      rt = &RectTransform::Of(o);
      rt->SetAnchors({0, 0}, {1, 1});
      rt->sizeDelta = {0, 0};
      rt->anchoredPosition = {0, 0};
    }
    if (parentRect && parts.keepClear && parts.keepClear->enabled())
      rt->LayoutInParent(clearOfCovers(*parentRect, parentWorld, *parts.keepClear));
    else if (parentRect)
      rt->LayoutInParent(*parentRect);
    // The root starts from its transform's full world matrix; every element below multiplies its
    // local matrix onto the one handed down.
    const Matrix4 world = parentRect ? parentWorld * localMatrix(o.transform()) : o.transform().localToWorldMatrix();
    placeOnScreen(*rt, world);
    for (UiBehaviour* b : parts.behaviours)
      if (b->isActiveAndEnabled()) b->PrepareLayout();

    if (parentRect && parts.canvas && parts.canvas->enabled()) {
      // A nested canvas replaces the inherited raycaster even when it has none of its own, and
      // then its subtree takes no pointer.
      st.raycaster = parts.raycaster;
      parts.canvas->setScaleFactor(st.rasterScale);
    }
    if (parts.group && parts.group->enabled()) {
      // Nested groups multiply, so 0.5 inside 0.5 gives 0.25. The two flags can only be switched
      // off on the way down.
      st.alpha *= std::clamp(parts.group->alpha, 0.0f, 1.0f);
      st.interactable = st.interactable && parts.group->interactable;
      st.blocks = st.blocks && parts.group->blocksRaycasts;
    }
    const bool raycasterOn = st.raycaster && st.raycaster->isActiveAndEnabled();
    // The list was gathered before PrepareLayout ran, so a graphic which that call adds to this
    // element first counts in the next walk.
    for (Graphic* g : parts.graphics) {
      if (!g->isActiveAndEnabled()) continue;
      UiElementEntry e;
      e.graphic = g;
      e.screenRect = rt->screenRect();
      e.localRect = rt->rect();
      e.pixelsPerUnit = rt->pixelsPerUnit();
      e.rasterScale = st.rasterScale;
      e.clip = st.clip;
      e.alpha = st.alpha;
      e.takesPointer = g->raycastTarget && raycasterOn && st.blocks;
      e.interactable = st.interactable;
      e.hasShadow = parts.hasShadow;
      out_.push_back(e);
    }
    // Narrowed after this element's own entries were made, so a mask clips its children but not
    // its own graphics.
    if (parts.mask && parts.mask->enabled()) st.clip = intersect(st.clip, rt->screenRect());
    const Rect rect = rt->rect();
    // Index loop: a behaviour's PrepareLayout may have added children (a list's rows).
    const auto& kids = o.transform().children();
    for (size_t i = 0; i < kids.size(); ++i) Visit(kids[i]->gameObject(), &rect, world, st, depth + 1);
  }

 private:
  std::vector<UiElementEntry>& out_;
  std::deque<UiParts> pool_;  // one per depth, so its lists are reused from element to element
};

}  // namespace

const UiDrawList& UiDrawList::Current() {
  static const UiDrawList none;
  UiSystem* ui = UiSystem::Find();
  return ui ? ui->drawList() : none;
}

UiSystem& UiSystem::Get() { return Engine::current().GetOrAddSystem<UiSystem>(); }

// Unlike Get, this creates nothing, so it can be asked when no engine exists.
UiSystem* UiSystem::Find() { return Engine::exists() ? Engine::current().GetSystem<UiSystem>() : nullptr; }

void UiSystem::AddCanvas(Canvas* canvas) { canvases_.emplace_back(canvas); }

void UiSystem::RemoveCanvas(Canvas* canvas) {
  // Handles whose canvas is already gone are swept out in the same pass.
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const Handle<Canvas>& h) { return !h || h.get() == canvas; }),
                  canvases_.end());
}

// Nested canvases are left out because the walk of their root reaches them; listing them would
// enter their elements twice.
std::vector<Canvas*> UiSystem::rootCanvases() const {
  std::vector<Canvas*> out;
  for (const auto& h : canvases_)
    if (Canvas* c = h.get(); c && !c->destroyPending() && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    // Equal sorting orders fall back to creation order, so the later canvas is drawn on top.
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->creationOrder() < b->creationOrder();
  });
  return out;
}

void UiSystem::walkCanvas(Canvas& canvas) {
  GameObject& o = canvas.gameObject();
  const Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
  const CanvasScaler* scaler = o.GetComponent<CanvasScaler>();
  const float factor = scaler && scaler->enabled() ? scaler->ScaleFor(screen) : 1.0f;
  canvas.setScaleFactor(factor);
  // The canvas is measured in units: a 1080 x 1920 screen at factor 2 becomes 540 x 960.
  RectTransform::Of(o).LayoutAsScreen(screen / factor, factor, screen);
  WalkState st;
  st.raycaster = o.GetComponent<GraphicRaycaster>();
  st.rasterScale = factor;
  Walk(elements_).Visit(o, nullptr, Matrix4(1), st, 0);
}

void UiSystem::Refresh() {
  elements_.clear();
  for (Canvas* c : rootCanvases()) walkCanvas(*c);
}

std::vector<GameObject*> UiSystem::RaycastAll(const Vector2& p, bool relayout) {
  // Without a relayout the answer comes from the entries of the last walk.
  if (relayout) Refresh();
  std::vector<GameObject*> hits;
  for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
    if (!it->takesPointer || !it->screenRect.Contains(p) || !inClip(it->clip, p)) continue;
    if (it->screenRect.width <= 0 || it->screenRect.height <= 0) continue;
    GameObject* o = &it->graphic->gameObject();
    // An object with several graphics under the point is listed once, at its topmost one.
    if (std::find(hits.begin(), hits.end(), o) == hits.end()) hits.push_back(o);
  }
  return hits;
}

const UiDrawList& UiSystem::drawList() {
  // With layout in each frame, LateFrame has built the list already; otherwise it is built on each
  // request.
  if (!layoutEachFrame_) BuildDrawList();
  return drawList_;
}

void UiSystem::BuildDrawList() {
  Refresh();
  drawList_.clear();
  for (const UiElementEntry& e : elements_) {
    // Fully faded elements are not drawn, yet their entries stay and can still take the pointer.
    if (e.alpha <= 0) continue;
    GraphicDrawContext ctx;
    ctx.pixelRect = e.screenRect;
    ctx.localRect = e.localRect;
    ctx.pixelsPerUnit = e.pixelsPerUnit;
    ctx.rasterScale = e.rasterScale;
    ctx.clip = e.clip;
    // Marks where this graphic's quads begin. The fade has to come before the shadows, which copy
    // the faded alpha; the other order would leave them at full strength.
    const size_t first = drawList_.quads.size();
    e.graphic->Populate(ctx, drawList_);
    if (e.alpha < 1)
      for (size_t i = first; i < drawList_.quads.size(); ++i) drawList_.quads[i].color.a *= e.alpha;
    if (e.hasShadow) addShadows(e.graphic->gameObject(), ctx.pixelsPerUnit, first, drawList_);
  }
}

bool UiSystem::Scroll(const Vector2& p, const Vector2& delta) {
  const auto hits = RaycastAll(p);
  // Only the topmost hit is asked for a handler, so an element in front without one stops the
  // scroll.
  Component* target = hits.empty() ? nullptr : FindUiHandler<IScrollHandler>(hits.front());
  if (!target) return false;
  PointerEventData e = eventFor(Input::kMousePointer, p, nullptr);
  e.scrollDelta = delta;
  dynamic_cast<IScrollHandler*>(target)->OnScroll(e);
  return true;
}

void UiSystem::CancelPointer(int id) {
  auto it = pointers_.find(id);
  if (it != pointers_.end()) {
    // The state is copied and erased before any handler runs, so a handler that calls back in
    // finds this pointer already gone. The press gets its release and a drag its end, but no click
    // is sent.
    PointerState s = it->second;
    pointers_.erase(it);
    PointerEventData e = eventFor(id, s.last, &s);
    if (Component* press = s.press.get())
      if (auto* h = dynamic_cast<IPointerReleaseHandler*>(press)) h->OnPointerRelease(e);
    if (s.dragging)
      if (Component* d = s.drag.get()) dynamic_cast<IDragHandler*>(d)->OnEndDrag(e);
  }
  updateHover(id, {0, 0}, nullptr);
}

void UiSystem::LateFrame() {
  if (layoutEachFrame_) BuildDrawList();
}

void UiSystem::ObjectDestroying(GameObject& object) {
  // The draw list and the entries may point at the object's graphics: forget them now.
  if (object.GetComponent<Graphic>()) {
    // Until the next Refresh a raycast without relayout finds nothing.
    elements_.clear();
  }
}

// Ten pixels at 160 dpi, 30 at 480, so the finger travels the same physical distance.
float UiSystem::DragThreshold() { return 10.0f * Screen::dpi() / 160.0f; }

PointerEventData UiSystem::eventFor(int id, const Vector2& p, const PointerState* s) const {
  PointerEventData e;
  e.pointerId = id;
  e.position = p;
  if (s) {
    e.pressPosition = s->pressPosition;
    // Measured from the last stored position, so events must be built before that position is
    // updated.
    e.delta = p - s->last;
    e.dragging = s->dragging;
    e.pressed = s->pressedObject.get();
  } else {
    e.pressPosition = p;
  }
  return e;
}

void UiSystem::updateHover(int id, const Vector2& p, GameObject* top) {
  Component* now = top ? FindUiHandler<IPointerHoverHandler>(top) : nullptr;
  Handle<Component>& was = hover_[id];
  // Moving between elements that share one handler sends neither exit nor enter.
  if (was.get() == now) return;
  PointerEventData e = eventFor(id, p, nullptr);
  if (Component* old = was.get()) dynamic_cast<IPointerHoverHandler*>(old)->OnPointerExit(e);
  was.reset(now);
  if (now) dynamic_cast<IPointerHoverHandler*>(now)->OnPointerEnter(e);
  if (!was) hover_.erase(id);
}

bool UiSystem::PointerDown(int id, const Vector2& p) {
  if (pointers_.count(id)) CancelPointer(id);  // its release was lost: that press ends without a click
  const auto hits = RaycastAll(p);
  if (hits.empty()) {
    updateHover(id, p, nullptr);
    // No state is stored, so later moves of this pointer only update hover and its release returns
    // false.
    return false;
  }
  GameObject* top = hits.front();
  updateHover(id, p, top);
  PointerState s;
  // The three roles are looked up separately and may land on different components, such as a
  // button inside a scroll view.
  Component* press = FindUiHandler<IPointerPressHandler>(top);
  Component* click = FindUiHandler<IPointerClickHandler>(top);
  s.press.reset(press);
  s.click.reset(click);
  s.drag.reset(FindUiHandler<IDragHandler>(top));
  s.pressedObject.reset(press ? &press->gameObject() : click ? &click->gameObject() : top);
  s.pressPosition = s.last = p;
  // Stored before the press handler runs, so a handler that cancels this pointer finds it.
  auto& stored = pointers_[id] = s;
  if (press) {
    PointerEventData e = eventFor(id, p, &stored);
    dynamic_cast<IPointerPressHandler*>(press)->OnPointerPress(e);
  }
  return true;
}

void UiSystem::PointerMove(int id, const Vector2& p) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    const auto hits = RaycastAll(p);
    updateHover(id, p, hits.empty() ? nullptr : hits.front());
    return;
  }
  PointerState& s = it->second;
  // The distance is taken from where the press began, so many small moves add up to a drag.
  if (!s.dragging && s.drag && glm::length(p - s.pressPosition) >= DragThreshold()) {
    s.dragging = true;
    // A drag that another element takes (a scroll view under a button) cancels the press.
    if (Component* press = s.press.get(); press && s.drag.get() != press) {
      PointerEventData e = eventFor(id, p, &s);
      if (auto* h = dynamic_cast<IPointerReleaseHandler*>(press)) h->OnPointerRelease(e);
      s.press.reset();
    }
    // A component that handles both the drag and the click keeps its click; a drag taken by
    // another one ends it.
    if (s.drag.get() != s.click.get()) s.eligibleForClick = false;
    if (Component* d = s.drag.get()) {
      PointerEventData e = eventFor(id, p, &s);
      e.dragging = true;
      dynamic_cast<IDragHandler*>(d)->OnBeginDrag(e);
    }
  }
  // Not an else: the move that begins a drag also delivers its first OnDrag.
  if (s.dragging)
    if (Component* d = s.drag.get()) {
      PointerEventData e = eventFor(id, p, &s);
      dynamic_cast<IDragHandler*>(d)->OnDrag(e);
    }
  s.last = p;
}

bool UiSystem::PointerUp(int id, const Vector2& p, bool keepHover) {
  auto it = pointers_.find(id);
  if (it == pointers_.end()) {
    if (!keepHover) updateHover(id, p, nullptr);
    return false;
  }
  // A release away from the last position counts as a move first, so a quick flick can still
  // become a drag and lose its click.
  if (glm::length(p - it->second.last) > 0) PointerMove(id, p);
  // The move may have run handlers that cancelled this pointer, so the old iterator cannot be
  // trusted. The release still belongs to the interface, hence true.
  it = pointers_.find(id);
  if (it == pointers_.end()) return true;
  PointerState s = it->second;
  pointers_.erase(it);
  PointerEventData e = eventFor(id, p, &s);
  if (Component* press = s.press.get())
    if (auto* h = dynamic_cast<IPointerReleaseHandler*>(press)) h->OnPointerRelease(e);
  if (s.eligibleForClick)
    if (Component* click = s.click.get()) {
      // Hits are looked up afresh because the release handler may have changed the layout.
      const auto hits = RaycastAll(p);
      // The release must land on the element that was pressed (or inside it).
      if (!hits.empty() && FindUiHandler<IPointerClickHandler>(hits.front()) == click)
        dynamic_cast<IPointerClickHandler*>(click)->OnPointerClick(e);
    }
  // The end of the drag comes after the release and any click.
  if (s.dragging)
    if (Component* d = s.drag.get()) dynamic_cast<IDragHandler*>(d)->OnEndDrag(e);
  if (!keepHover) updateHover(id, p, nullptr);
  return true;
}

}  // namespace bf
