/*
 * Sizes a rectangle to a width / height ratio, either from one of its own sides or from the
 * parent's rectangle. Setters and enabling fit at once; Update compares the parent's size with the
 * one last fitted and fits again on a difference.
 */
#include "engine/ui/RatioFitter.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/RectTransform.h"

namespace engine {

ENGINE_REGISTER_TYPE(AspectRatioFitter, Behaviour, "AspectRatioFitter");

RectTransform* AspectRatioFitter::rect() const { return dynamic_cast<RectTransform*>(transform()); }

void AspectRatioFitter::SetAspectMode(AspectMode mode) {
    mode_ = mode;
    Fit();
}

void AspectRatioFitter::SetAspectRatio(float ratio) {
    ratio_ = ratio;
    Fit();
}

void AspectRatioFitter::OnEnable() { Fit(); }

void AspectRatioFitter::Update() {
    auto* parent = rect() ? dynamic_cast<RectTransform*>(rect()->parent()) : nullptr;
    if (!parent) return;
    const Rect r = parent->rect();
    if (r.width != fittedParent_.x || r.height != fittedParent_.y) Fit();
}

void AspectRatioFitter::Fit() {
    RectTransform* rt = rect();
    // Written as !(ratio_ > 0) so that NaN, which fails every comparison, is refused along with
    // zero and negative ratios.
    if (!rt || mode_ == AspectMode::None || !(ratio_ > 0.f) || !std::isfinite(ratio_)) return;
    auto* parent = dynamic_cast<RectTransform*>(rt->parent());
    const Rect own = rt->rect();
    // The two single-side modes return before fittedParent_ is set; while it holds its initial -1,
    // Update fits on each run and the side keeps following.
    switch (mode_) {
        case AspectMode::WidthControlsHeight:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, own.width / ratio_);
            return;
        case AspectMode::HeightControlsWidth:
            rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, own.height * ratio_);
            return;
        default:
            break;
    }
    if (!parent) return;
    const Rect p = parent->rect();
    fittedParent_ = {p.width, p.height};
    // Width and height of the parent-sized box of the ratio: fit inside, or cover.
    float w = p.width, h = p.width / ratio_;
    const bool tooTall = h > p.height;
    // Starts from the parent's width and switches to its height if needed. For a 200 x 100 parent
    // and ratio 1, the first box is 200 x 200: fitting switches to 100 x 100, enveloping keeps it.
    if (mode_ == AspectMode::FitInParent ? tooTall : !tooTall) {
        h = p.height;
        w = p.height * ratio_;
    }
    rt->SetAnchorMin({0.f, 0.f});
    rt->SetAnchorMax({1.f, 1.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    // With anchors on the parent's corners the delta is the difference from the parent: 100 x 100
    // in 200 x 100 gives (-100, 0).
    rt->SetSizeDelta({w - p.width, h - p.height});
}

void AspectRatioFitter::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("aspectMode", mode_);
    v.Field("aspectRatio", ratio_);
}

}  // namespace engine
