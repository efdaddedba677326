/*
 * Steps the registered animators at the Animation phase and, once recording has started, keeps a
 * queryable log of what they report. The animators are held as raw pointers, so each must be
 * removed before it is destroyed. Update and Remove share depth_: while a step runs, removal only
 * nulls the slot, and the outermost step compacts the list when it ends.
 */
#include "engine/animation/AnimatorSystem.h"

#include <algorithm>

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace engine {

int AnimatorRecorder::Count(AnimatorRecordKind kind, std::string_view name, std::string_view object) const {
    return static_cast<int>(std::count_if(records_.begin(), records_.end(), [&](const AnimatorRecord& r) {
        return r.kind == kind && (name.empty() || r.name == name) && (object.empty() || r.object == object);
    }));
}

std::vector<AnimatorRecord> AnimatorRecorder::Of(AnimatorRecordKind kind, std::string_view object) const {
    std::vector<AnimatorRecord> out;
    for (auto& r : records_)
        if (r.kind == kind && (object.empty() || r.object == object)) out.push_back(r);
    return out;
}

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Animation, [this] { Update(); });
}

AnimatorSystem::~AnimatorSystem() { engine_.RemovePhaseHook(hook_); }

void AnimatorSystem::Add(Animator* a) {
    // A duplicate would be ticked twice per step, and Remove would take out only one of the two.
    if (a && std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimatorSystem::Remove(Animator* a) {
    auto it = std::find(animators_.begin(), animators_.end(), a);
    if (it == animators_.end()) return;
    // Erasing during a step would shift later animators down one slot, and the index loop in
    // Update would miss one.
    if (depth_ > 0) *it = nullptr;
    else animators_.erase(it);
}

size_t AnimatorSystem::PlayingCount() const {
    return static_cast<size_t>(std::count_if(animators_.begin(), animators_.end(), [](Animator* a) { return a; }));
}

void AnimatorSystem::Update() {
    const float dt = engine_.timeState().deltaTime;
    ++depth_;
    // By index over the animators present now: events may enable or disable any of them.
    const size_t n = animators_.size();
    // Animators added during the loop sit at or beyond n and get their first tick in the next
    // step.
    for (size_t i = 0; i < n; ++i)
        if (Animator* a = animators_[i]) a->Tick(dt);
    --depth_;
    // A nested Update leaves the null slots alone, since the outer loop still counts on its
    // indexes.
    if (depth_ == 0) std::erase(animators_, nullptr);
}

AnimatorRecorder& AnimatorSystem::StartRecording() {
    // A second call returns the same recorder with its entries kept.
    if (!recorder_) recorder_ = std::make_unique<AnimatorRecorder>();
    return *recorder_;
}

void AnimatorSystem::Record(const Animator& a, AnimatorRecordKind kind, std::string name, std::string text) {
    if (!recorder_) return;
    recorder_->Add({engine_.timeState().frameCount, a.gameObject() ? a.gameObject()->name() : std::string(), kind,
                    std::move(name), std::move(text)});
}

}  // namespace engine
