/*
 * Fits root overlay canvases to the screen and hands their scale to the canvases below. Enabling a
 * canvas registers it with the EventSystem, which calls Refresh on the active roots at each input
 * step and again before a raycast. Other canvases copy the root's scale when they are refreshed
 * themselves.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(Canvas, Behaviour, "Canvas");

RectTransform* Canvas::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

bool Canvas::isRootCanvas() const {
    Transform* p = transform()->parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

// The walk goes on past the first canvas it meets, so the topmost ancestor wins.
Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponent<Canvas>()) root = c;
    return root;
}

// Climbs until a canvas overrides or is the root: a nested canvas with order 9 and no override,
// under a root with order 5, sorts at 5.
int Canvas::effectiveSortingOrder() const {
    if (overrideSorting || isRootCanvas()) return sortingOrder;
    Canvas* parentCanvas = transform()->parent()->gameObject()->GetComponentInParent<Canvas>(true);
    return parentCanvas ? parentCanvas->effectiveSortingOrder() : sortingOrder;
}

void Canvas::Refresh() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (renderMode == RenderMode::ScreenSpaceOverlay && isRootCanvas()) {
        Engine& e = Engine::Current();
        float w = static_cast<float>(e.screenWidth()), h = static_cast<float>(e.screenHeight());
        auto* scaler = GetComponent<CanvasScaler>();
        scale_ = scaler && scaler->enabled() ? scaler->ComputeScale(w, h) : 1.f;
        // Written as a negation so that NaN is caught too; the scale is a divisor below.
        if (!(scale_ > 0.f)) scale_ = 1.f;
        Vector3 s{scale_, scale_, scale_};
        if (!(rt->lossyScale() == s)) {
            // Dividing by the parent's scale makes the world scale come out at scale_: 1.5 under a
            // parent of 2 gives a local 0.75. A zero parent axis skips the division.
            Vector3 ps = rt->parent() ? rt->parent()->lossyScale() : Vector3::one();
            rt->SetLocalScale({ps.x ? scale_ / ps.x : scale_, ps.y ? scale_ / ps.y : scale_, ps.z ? scale_ / ps.z : scale_});
        }
        if (!(rt->anchorMin() == Vector2{0.5f, 0.5f})) rt->SetAnchorMin({0.5f, 0.5f});
        if (!(rt->anchorMax() == Vector2{0.5f, 0.5f})) rt->SetAnchorMax({0.5f, 0.5f});
        if (!(rt->pivot() == Vector2{0.5f, 0.5f})) rt->SetPivot({0.5f, 0.5f});
        // The size is in canvas units: a 1920 by 1080 screen at scale 1.5 gives 1280 by 720.
        Vector2 size{w / scale_, h / scale_};
        if (!(rt->sizeDelta() == size)) rt->SetSizeDelta(size);
        // With a centred pivot, this puts the lower left corner at the world origin.
        Vector3 centre{w * 0.5f, h * 0.5f, 0.f};
        if (!(rt->position() == centre)) rt->SetPosition(centre);
    } else {
        scale_ = rootCanvas() != this ? rootCanvas()->scaleFactor() : 1.f;
    }
    rt->ValidateTree();
}

void Canvas::Awake() {
    if (!rectTransform()) gameObject()->AddComponent<RectTransform>();
}

void Canvas::OnEnable() {
    EventSystem::Of(Engine::Current()).RegisterCanvas(this);
    Refresh();
}

void Canvas::OnDisable() {
    if (auto* es = Engine::Current().FindModule<EventSystem>()) es->UnregisterCanvas(this);
}

void Canvas::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("renderMode", renderMode);
    v.Field("sortingOrder", sortingOrder);
    v.Field("overrideSorting", overrideSorting);
}

}  // namespace engine
