/*
 * Runs a popup's show and hide as chains of two scale tweens, the second started from the first
 * one's completion callback. Opening goes from v3StartScale through v3StartScaleIn to
 * v3StartScaleOut; closing goes through v3StartScaleIn back to v3StartScale, then runs the
 * caller's callback and deactivates the object. Both directions share the same two tween ids, so
 * starting either one first kills whatever the other left running.
 */
#include "foundation/ui/BaseGUI_ScaleAnim.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(BaseGUI_ScaleAnim, engine::Behaviour, "BaseGUI_ScaleAnim");
ENGINE_REGISTER_METHOD(BaseGUI_ScaleAnim, OnClickButtonClose);

// The instance id keeps the tweens of different popups apart, so killing one popup's chain leaves
// the others running.
std::string BaseGUI_ScaleAnim::TweenIdIn() const { return "OpenPopupOwnItemUI" + std::to_string(GetInstanceID()); }
std::string BaseGUI_ScaleAnim::TweenIdOut() const { return "OpenPopupOwnItemUI2" + std::to_string(GetInstanceID()); }

// Falls back to the popup's own transform when no content is assigned, so callers can animate the
// result directly.
engine::Transform* BaseGUI_ScaleAnim::Content() const {
    engine::Transform* t = tfTableOfContent.Get();
    return t ? t : transform();
}

void BaseGUI_ScaleAnim::KillChain() {
    engine::Tweens::Kill(TweenIdIn());
    engine::Tweens::Kill(TweenIdOut());
}

void BaseGUI_ScaleAnim::OnCreated() {
    for (auto& b : _arrButtonClose)
        if (engine::Button* button = b.Get()) button->onClick.AddListener(this, &BaseGUI_ScaleAnim::OnClickButtonClose);
}

void BaseGUI_ScaleAnim::Open() {
    KillChain();
    engine::Transform* content = Content();
    // Set at once, so an opening starts from v3StartScale even when a killed chain left the
    // content part-way.
    content->SetLocalScale(v3StartScale);
    engine::Ref<BaseGUI_ScaleAnim> self(this);
    // With the default values the content grows from 0 to 1.3 in 0.3 s, then settles at 1 in 0.15
    // s.
    engine::Tweens::Scale(content, v3StartScaleIn, fAnimOpenTimeIn)
        .SetEase(curve)
        .SetUpdate(true)
        .SetId(TweenIdIn())
        .OnComplete([self] {
            BaseGUI_ScaleAnim* me = self.Get();
            if (!me) return;
            engine::Tweens::Scale(me->Content(), me->v3StartScaleOut, me->fAnimOpenTimeOut)
                .SetEase(me->curve)
                .SetUpdate(true)
                .SetId(me->TweenIdOut());
        });
}

void BaseGUI_ScaleAnim::Close(std::function<void()> callback) {
    KillChain();
    engine::Ref<BaseGUI_ScaleAnim> self(this);
    engine::Tweens::Scale(Content(), v3StartScaleIn, fAnimCloseTimeIn)
        .SetEase(curve)
        .SetUpdate(true)
        .SetId(TweenIdIn())
        .OnComplete([self, callback] {
            BaseGUI_ScaleAnim* me = self.Get();
            if (!me) return;
            engine::Tweens::Scale(me->Content(), me->v3StartScale, me->fAnimCloseTimeOut)
                .SetEase(me->curve)
                .SetUpdate(true)
                .SetId(me->TweenIdOut())
                .OnComplete([self, callback] {
                    BaseGUI_ScaleAnim* inner = self.Get();
                    if (!inner) return;
                    if (callback) callback();
                    // The callback may have destroyed the popup, so the reference is looked up
                    // again before the object is touched.
                    if (BaseGUI_ScaleAnim* still = self.Get()) still->gameObject()->SetActive(false);
                });
        });
}

void BaseGUI_ScaleAnim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("panel", panel);
    v.Field("tfTableOfContent", tfTableOfContent);
    v.Field("_arrButtonClose", _arrButtonClose);
    v.Field("curve", curve);
    v.Field("v3StartScale", v3StartScale);
    v.Field("v3StartScaleIn", v3StartScaleIn);
    v.Field("v3StartScaleOut", v3StartScaleOut);
    v.Field("fAnimOpenTimeIn", fAnimOpenTimeIn);
    v.Field("fAnimOpenTimeOut", fAnimOpenTimeOut);
    v.Field("fAnimCloseTimeIn", fAnimCloseTimeIn);
    v.Field("fAnimCloseTimeOut", fAnimCloseTimeOut);
}
