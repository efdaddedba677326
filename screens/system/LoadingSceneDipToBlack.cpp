/*
 * Drives the alpha of one CanvasGroup from 0 to 1 and back to 0 with a two-step tween sequence,
 * whose completion calls CloseDirectly. The sequence carries this object as its target, which is
 * how a later Open finds and kills it. Its callbacks hold a Ref instead of a bare pointer and test
 * it at each use, since they run long after Open has returned. With the default times the whole
 * dip takes 1 + 1 = 2 s.
 */
#include "screens/system/LoadingSceneDipToBlack.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(LoadingSceneDipToBlack, UICanvas, "LoadingSceneDipToBlack");

void LoadingSceneDipToBlack::SetAlpha(float a) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(a);
}

void LoadingSceneDipToBlack::Open() {
    UICanvas::Open();
    // Only a warning: without a group the sequence still runs for its full time and closes the
    // canvas, just with nothing to see.
    if (!canvasGroup) engine::Log::Warning("LoadingSceneDipToBlack '{}': no canvasGroup to fade", gameObject()->name());
    SetAlpha(0.f);
    // A reopen mid-fade starts the fade afresh.
    engine::Tweens::Kill(this);
    engine::Ref<LoadingSceneDipToBlack> self(this);
    auto get = [self] {
        LoadingSceneDipToBlack* s = self.Get();
        return s && s->canvasGroup ? s->canvasGroup->alpha() : 0.f;
    };
    auto set = [self](float a) {
        if (LoadingSceneDipToBlack* s = self.Get()) s->SetAlpha(a);
    };
    engine::Tweens::NewSequence()
        .Append(engine::Tweens::To(get, set, 1.f, timeDipIn).SetEase(engine::Ease::Linear))
        .Append(engine::Tweens::To(get, set, 0.f, timeDipOUt).SetEase(engine::Ease::Linear))
        .SetTarget(this)
        .OnComplete([self] {
            if (LoadingSceneDipToBlack* s = self.Get()) s->CloseDirectly();
        });
}

void LoadingSceneDipToBlack::CloseDirectly() {
    UICanvas::CloseDirectly();
    SetAlpha(0.f);
}

void LoadingSceneDipToBlack::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("canvasGroup", canvasGroup);
    v.Field("timeDipIn", timeDipIn);
    v.Field("timeDipOUt", timeDipOUt);
}
