#pragma once
#include "engine/core/Engine.h"

namespace engine {

// The graphics quality level of the current engine: 0 (lowest) to kLevelCount - 1.
class QualityState final : public EngineModule {
public:
    explicit QualityState(Engine&) {}
    int level = 2;
};

class QualitySettings {
public:
    static constexpr int kLevelCount = 3;
    static int GetQualityLevel();
    // A level outside the range is logged and clamped into it.
    static void SetQualityLevel(int level);
};

}  // namespace engine
