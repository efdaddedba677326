/*
 * Forwards animation names to an Animator as triggers and remembers the last one, so a repeated
 * request does not fire again. Target supplies the animator, or warns once when it is unset and
 * lets callers skip the work.
 */
#include "gameplay/character/Anim.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(Anim, engine::Behaviour, "Anim");
// Registered so that Invoke can find it by the name given in ResetAnimAfterSecond.
ENGINE_REGISTER_METHOD(Anim, ResetAnim);

engine::Animator* Anim::Target() {
    engine::Animator* a = animator.Get();
    if (!a && !warned_) {
        warned_ = true;
        engine::Log::Warning("Anim on '{}': animator is not set", gameObject()->name());
    }
    return a;
}

void Anim::ChangeAnim(const std::string& animName) {
    if (animName == currentAnim) return;
    engine::Animator* a = Target();
    if (a && !currentAnim.empty()) a->ResetTrigger(currentAnim);
    // Recorded even without an animator, so repeats still return early.
    currentAnim = animName;
    if (a) a->SetTrigger(animName);
}

// Clears only the record; the animator's own trigger is not touched.
void Anim::ResetAnim() { currentAnim.clear(); }

void Anim::ResetAnimAfterSecond(float second) { Invoke("ResetAnim", second); }

void Anim::ChangeIntVale(const std::string& animName, int value) {
    if (engine::Animator* a = Target()) a->SetInteger(animName, value);
}

void Anim::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("animator", animator);
    v.Field("currentAnim", currentAnim);
}
