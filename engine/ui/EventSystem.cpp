/*
 * Keeps one state per pointer and turns successive positions and button states into down, drag, up
 * and click calls. At the input step Tick refreshes the canvases, then feeds the mouse and each
 * touch to ProcessPointer, which picks Press, Move, Release or a plain hover. Each of these
 * raycasts through the registered canvases; Press stores its targets in the event data, and Move
 * and Release act on those stored targets rather than on whatever lies under the pointer by then.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine {

EventSystem::EventSystem(Engine& engine) : engine_(engine) {
    // The callback captures this, so the destructor must remove the hook before the object goes
    // away.
    hook_ = engine_.AddPhaseHook(FramePhase::Input, [this] { Tick(); });
}

EventSystem::~EventSystem() { engine_.RemovePhaseHook(hook_); }

void EventSystem::RegisterCanvas(Canvas* c) {
    for (auto& r : canvases_)
        if (r.Get() == c) return;
    canvases_.emplace_back(c);
}

void EventSystem::UnregisterCanvas(Canvas* c) {
    // Entries whose canvas is already gone are swept out along the way.
    std::erase_if(canvases_, [c](const Ref<Canvas>& r) { return !r || r.Get() == c; });
}

std::vector<Canvas*> EventSystem::rootCanvases() const {
    std::vector<Canvas*> out;
    for (auto& r : canvases_)
        if (Canvas* c = r.Get(); c && c->isActiveAndEnabled() && c->isRootCanvas()) out.push_back(c);
    // Lower order first (drawn first); equal orders keep their enabling order.
    std::stable_sort(out.begin(), out.end(), [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

void EventSystem::RefreshCanvases() {
    for (Canvas* c : rootCanvases()) c->Refresh();
}

namespace {
struct Walker {
    Vector2 point;
    std::vector<RaycastResult>& out;
    int depth = 0;

    // Walks parents before children. The order and blocks arguments are copies, so a change made
    // here reaches this subtree but not its siblings, while depth is shared by the whole walk and
    // grows with each graphic.
    void Visit(GameObject* go, int order, bool blocks) {
        if (!go->activeInHierarchy()) return;
        if (auto* c = go->GetComponent<Canvas>(); c && c->enabled() && c->overrideSorting) order = c->sortingOrder;
        for (auto* g : go->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            // A group that ignores its parents replaces the inherited flag; other groups can only
            // turn it off.
            blocks = g->ignoreParentGroups ? g->blocksRaycasts : (blocks && g->blocksRaycasts);
        }
        for (auto* m : go->GetComponents<RectMask2D>())
            if (m->enabled() && !m->Contains(point)) return;  // clipped: nothing below can be hit
        for (auto* g : go->GetComponents<Graphic>()) {
            ++depth;
            // Skips just this graphic; the children are still visited, since a group further down
            // may ignore its parents and block again.
            if (!blocks || !g->enabled() || !g->raycastTarget) continue;
            auto* rt = g->rectTransform();
            if (!rt || !rt->ContainsScreenPoint(point)) continue;
            out.push_back({go, g, order, depth, point});
        }
        Transform* t = go->transform();
        for (size_t i = 0; i < t->childCount(); ++i) Visit(t->GetChild(i)->gameObject(), order, blocks);
    }
};
}  // namespace

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    // One walker serves all the canvases, so depth keeps rising from one to the next, and at equal
    // sorting orders the canvas drawn later wins.
    Walker w{screenPoint, out};
    for (Canvas* c : rootCanvases()) {
        // World-space canvases are drawn in the scene and take no screen pointer.
        if (c->renderMode == Canvas::RenderMode::WorldSpace) continue;
        // Raycasts can be requested outside the input step, so the rectangles are brought up to
        // date first.
        c->Refresh();
        // The starting flag also takes in groups above the canvas object, which the downward walk
        // never meets.
        w.Visit(c->gameObject(), c->sortingOrder, CanvasGroup::AllowsRaycasts(c->gameObject()));
    }
    // Sorting order outranks depth: order 2 at depth 1 comes before order 1 at depth 9.
    std::stable_sort(out.begin(), out.end(), [](const RaycastResult& a, const RaycastResult& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
        return a.depth > b.depth;
    });
    return out;
}

RaycastResult EventSystem::Raycast(Vector2 screenPoint) {
    auto all = RaycastAll(screenPoint);
    return all.empty() ? RaycastResult{} : all.front();
}

// Answers from the pointer's last processed step, without a new raycast.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.data.pointerCurrentRaycast.isValid();
}

// The address stays valid as other pointers come and go, but a finger's entry is erased when its
// touch ends, so don't keep the result beyond that.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second.data;
}

void EventSystem::Tick() {
    // Runs even when event handling is switched off, so canvases still follow the screen size.
    RefreshCanvases();
    if (!enabled) return;
    DeviceState& in = engine_.input();
    // The mouse takes part once it has moved or pressed; a touch-only device never reports it.
    bool mouseDown = in.GetMouseButton(0);
    if (mouseDown || !(in.mousePosition() == Vector2::zero())) mouseSeen_ = true;
    if (mouseSeen_) ProcessPointer(-1, in.mousePosition(), mouseDown);
    for (const Touch& t : in.touches()) {
        bool down = t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled;
        ProcessPointer(t.fingerId, t.position, down);
        // Erased only after the release above has been delivered. A later touch that reuses the id
        // starts from a fresh state.
        if (!down) pointers_.erase(t.fingerId);
    }
}

void EventSystem::ProcessPointer(int pointerId, Vector2 position, bool down) {
    PointerState& p = pointers_[pointerId];
    p.data.pointerId = pointerId;
    // The first step has no earlier position, so its delta is zero instead of a jump from the
    // origin.
    p.data.delta = p.known ? position - p.data.position : Vector2::zero();
    p.data.position = position;
    p.known = true;
    if (down && !p.pressed) Press(p);
    else if (down) Move(p);
    else if (p.pressed) Release(p);
    else p.data.pointerCurrentRaycast = Raycast(position);
}

void EventSystem::Press(PointerState& p) {
    PointerEventData& d = p.data;
    p.pressed = true;
    d.used = false;
    d.delta = Vector2::zero();
    d.pressPosition = d.position;
    d.eligibleForClick = true;
    d.dragging = false;
    d.pointerCurrentRaycast = d.pointerPressRaycast = Raycast(d.position);
    GameObject* hit = d.pointerCurrentRaycast.gameObject;
    GameObject* pressed =
        ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // Nothing takes the press: the click handler still counts as pressed.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    // Release compares this object with the click handler under the pointer, so it must be set
    // even when nothing handled the press itself.
    d.pointerPress = pressed;
    d.rawPointerPress = hit;
    d.pointerDrag = GetEventHandler<IDragHandler>(hit);
}

void EventSystem::Move(PointerState& p) {
    PointerEventData& d = p.data;
    d.pointerCurrentRaycast = Raycast(d.position);
    GameObject* drag = d.pointerDrag.Get();
    if (!drag) return;
    if (!d.dragging) {
        // Compares squares to avoid a root: at a threshold of 10, an offset of (6, 8) gives 100,
        // which is not below 100, so the drag begins.
        if (d.useDragThreshold && (d.position - d.pressPosition).sqrMagnitude() < pixelDragThreshold * pixelDragThreshold)
            return;
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        // Set after the call, so OnBeginDrag still sees dragging as false.
        d.dragging = true;
        // A drag taken by another object ends the press: the pressed object is released, no click.
        if (GameObject* pressed = d.pointerPress.Get(); pressed && pressed != drag) {
            Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
            d.eligibleForClick = false;
            d.pointerPress = nullptr;
            d.rawPointerPress = nullptr;
        }
    }
    // Looked up again because the handlers above may have destroyed the dragged object.
    if (GameObject* dg = d.pointerDrag.Get())
        Execute<IDragHandler>(dg, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::Release(PointerState& p) {
    PointerEventData& d = p.data;
    p.pressed = false;
    d.pointerCurrentRaycast = Raycast(d.position);
    GameObject* over = d.pointerCurrentRaycast.gameObject;
    GameObject* pressed = d.pointerPress.Get();
    // The pressed object gets its up event even if the pointer has since left it.
    if (pressed) Execute<IPointerUpHandler>(pressed, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(over);
    // A click needs the release to resolve to the same handler object as the press. The last test
    // catches an object destroyed by its own OnPointerUp.
    if (pressed && d.eligibleForClick && pressed == clickTarget && d.pointerPress.Get())
        Execute<IPointerClickHandler>(pressed, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    if (d.dragging)
        if (GameObject* dg = d.pointerDrag.Get())
            Execute<IEndDragHandler>(dg, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
    // Cleared last, so the up, click and end-drag handlers can still read the state of the press.
    d.dragging = false;
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
}

}  // namespace engine
