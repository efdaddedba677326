#pragma once
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class PlayableDirector;

// The playing directors of one engine, stepped once a frame at FramePhase::Timeline.
class TimelineSystem : public EngineModule {
public:
    explicit TimelineSystem(Engine& engine);
    ~TimelineSystem() override;
    static TimelineSystem& Current() { return Engine::Current().Module<TimelineSystem>(); }

    void Add(PlayableDirector* d);
    void Remove(PlayableDirector* d);
    // The first playing director, or null.
    PlayableDirector* FirstPlaying() const;
    size_t PlayingCount() const;
    void Update();

private:
    Engine& engine_;
    int hook_ = 0;
    std::vector<PlayableDirector*> directors_;  // null slots are compacted after a step
    int depth_ = 0;
};

}  // namespace engine
