#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"

namespace engine {

class Animator;

ENGINE_ENUM(AnimatorRecordKind, int, TriggerSet = 0, TriggerReset = 1, TriggerConsumed = 2, StateEntered = 3,
            EventFired = 4)

// What the animators did, for tests: each entry with its frame and the animator's object.
struct AnimatorRecord {
    int64_t frame = 0;
    std::string object;
    AnimatorRecordKind kind = AnimatorRecordKind::TriggerSet;
    std::string name;  // parameter, state or method
    std::string text;  // an event's text
};

class AnimatorRecorder {
public:
    void Add(AnimatorRecord r) { records_.push_back(std::move(r)); }
    const std::vector<AnimatorRecord>& records() const { return records_; }
    // Entries of that kind and name (any name when empty), of one object when given.
    int Count(AnimatorRecordKind kind, std::string_view name = {}, std::string_view object = {}) const;
    std::vector<AnimatorRecord> Of(AnimatorRecordKind kind, std::string_view object = {}) const;
    void Clear() { records_.clear(); }

private:
    std::vector<AnimatorRecord> records_;
};

// The playing animators of one engine, stepped once a frame at FramePhase::Animation.
class AnimatorSystem : public EngineModule {
public:
    explicit AnimatorSystem(Engine& engine);
    ~AnimatorSystem() override;
    static AnimatorSystem& Current() { return Engine::Current().Module<AnimatorSystem>(); }

    void Add(Animator* a);
    void Remove(Animator* a);
    size_t PlayingCount() const;
    void Update();

    // Records from now on; null until then.
    AnimatorRecorder& StartRecording();
    AnimatorRecorder* recorder() { return recorder_.get(); }
    void Record(const Animator& a, AnimatorRecordKind kind, std::string name, std::string text = {});

private:
    Engine& engine_;
    int hook_ = 0;
    std::vector<Animator*> animators_;  // null slots are compacted after a step
    int depth_ = 0;
    std::unique_ptr<AnimatorRecorder> recorder_;
};

}  // namespace engine
