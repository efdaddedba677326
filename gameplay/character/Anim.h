#pragma once
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"

// A body form's animator wrapper: one trigger at a time, each name set once until another
// name (or ResetAnim) comes between.
class Anim : public engine::Behaviour {
public:
    engine::Ref<engine::Animator> animator;
    std::string currentAnim;  // the last trigger set; kept when the form goes back to its pool

    // Only a name other than currentAnim: resets the previous trigger, then sets this one.
    void ChangeAnim(const std::string& animName);
    // The next ChangeAnim of any name fires.
    void ResetAnim();
    // ResetAnim as a call by name after `second` seconds of game time.
    void ResetAnimAfterSecond(float second);
    void ChangeIntVale(const std::string& animName, int value);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Animator* Target();
    bool warned_ = false;
};
