/*
 * Starts one endless tween on enable and kills it on disable, so a changed speed or axis takes
 * effect at the next enable.
 */
#include "gameplay/world/AutoRotate.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(AutoRotate, engine::Behaviour, "AutoRotate");

void AutoRotate::OnEnable() {
    // A still fan would need a turn of endless length: start nothing.
    if (rotationSpeed == 0.f) return;
    // At 80 degrees per second one turn takes 360 / 80 = 4.5 seconds; linear easing keeps the
    // speed even across the loop's restart.
    rotateTween = engine::Tweens::LocalRotate(transform(), rotationAxis * 360.f, 360.f / rotationSpeed,
                                              engine::RotateMode::LocalAxisAdd)
                      .SetEase(engine::Ease::Linear)
                      .SetLoops(-1, engine::LoopType::Restart);
}

void AutoRotate::OnDisable() {
    if (rotateTween.IsActive()) rotateTween.Kill();
}

void AutoRotate::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("rotationSpeed", rotationSpeed);
    v.Field("rotationAxis", rotationAxis);
}
