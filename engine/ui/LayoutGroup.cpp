/*
 * Gathers a group's children, tells when its layout is out of date, and gives derived groups the
 * arithmetic for placing children. Enabling a group registers it with LayoutRebuilder, which asks
 * NeedsRebuild and then calls Rebuild. Rebuild runs the four layout steps and stores a signature
 * of the result, against which later changes are noticed.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {

ENGINE_REGISTER_TYPE(LayoutGroup, Behaviour, "LayoutGroup");

RectTransform* LayoutGroup::rectTransform() const { return dynamic_cast<RectTransform*>(transform()); }

void LayoutGroup::CalculateLayoutInputHorizontal() {
    rectChildren_.clear();
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        auto* rt = dynamic_cast<RectTransform*>(t->GetChild(i));
        if (rt && rt->gameObject()->activeInHierarchy()) rectChildren_.push_back(rt);
    }
}

namespace {
void Mix(uint64_t& h, uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }
}  // namespace

uint64_t LayoutGroup::Signature() const {
    uint64_t h = 1469598103934665603ull;
    if (auto* rt = rectTransform()) {
        Rect r = rt->rect();
        Mix(h, rt->rectVersion());
        // The size is mixed in besides rectVersion because a stretched rectangle changes size with
        // its parent while its own version stays the same. Sizes count in sixteenths of a unit:
        // 10.01 and 10.05 both give 160.
        Mix(h, static_cast<uint64_t>(static_cast<int64_t>(r.width * 16.f)));
        Mix(h, static_cast<uint64_t>(static_cast<int64_t>(r.height * 16.f)));
    }
    Transform* t = transform();
    for (size_t i = 0; i < t->childCount(); ++i) {
        Transform* c = t->GetChild(i);
        // Ids are mixed in sibling order, so adding, removing or reordering children alters the
        // hash.
        Mix(h, c->gameObject()->GetInstanceID());
        Mix(h, c->gameObject()->activeSelf() ? 1 : 2);
        if (auto* rt = dynamic_cast<RectTransform*>(c)) Mix(h, rt->rectVersion());
        for (auto* text : c->gameObject()->GetComponentsInChildren<Text>(true)) Mix(h, text->textVersion());
    }
    return h;
}

bool LayoutGroup::NeedsRebuild() const { return dirty_ || Signature() != lastSignature_; }

void LayoutGroup::Rebuild() {
    if (!rectTransform()) return;
    CalculateLayoutInputHorizontal();
    SetLayoutHorizontal();
    CalculateLayoutInputVertical();
    SetLayoutVertical();
    dirty_ = false;
    // Taken after the set steps, since resizing children raises their rectVersion; an earlier
    // signature would make the group look changed again next time.
    lastSignature_ = Signature();
}

void LayoutGroup::OnEnable() {
    dirty_ = true;
    LayoutRebuilder::Of(Engine::Current()).Register(this);
}

void LayoutGroup::OnDisable() {
    if (auto* r = Engine::Current().FindModule<LayoutRebuilder>()) r->Unregister(this);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    Vector2 aMin = child->anchorMin(), aMax = child->anchorMax();
    // Anchored at the group's top-left corner.
    if (!(aMin == Vector2{0.f, 1.f})) child->SetAnchorMin({0.f, 1.f});
    if (!(aMax == Vector2{0.f, 1.f})) child->SetAnchorMax({0.f, 1.f});
    Vector2 sd = child->sizeDelta();
    // SetSizeDelta raises the child's rectVersion and revalidates its subtree, so an unchanged
    // size is skipped.
    if (sd[axis] != size) {
        sd[axis] = size;
        child->SetSizeDelta(sd);
    }
    Vector2 ap = child->anchoredPosition();
    Vector2 pv = child->pivot();
    // Turns an edge distance into a pivot position; y is negated because it grows upward. With pos
    // 10, size 100 and pivot 0.5, x becomes 60 and y becomes -60.
    ap[axis] = axis == 0 ? pos + size * pv[axis] : -pos - size * (1.f - pv[axis]);
    child->SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    SetChildAlongAxis(child, axis, pos, child->sizeDelta()[axis]);
}

float LayoutGroup::GetAlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment_);
    // The alignment number is split into column and row of a grid three wide: 5 gives 1 across and
    // 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    Rect r = rectTransform()->rect();
    float available = axis == 0 ? r.width : r.height;
    // Width 200, left and right padding 10 each and content 80 leave a surplus of 100; centred,
    // the content starts at 10 + 50 = 60. Content that is too large makes the surplus negative
    // and, unless aligned to the start, moves the start back.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("padding", padding);
    v.Field("childAlignment", childAlignment_);
    // Padding and alignment are not part of the signature, so the flag has to announce their
    // change.
    if (v.IsReading()) dirty_ = true;
}

}  // namespace engine
