#pragma once
#include <cstdint>
#include <vector>

#include "engine/haptics/HapticBackend.h"

namespace engine {

// The silent backend of headless runs and tests: keeps every preset played, in order.
class RecordingHapticBackend : public HapticBackend {
public:
    struct Event {
        HapticPreset preset;
        float level;
        int64_t frame;
        double time;  // scaled game time
    };
    std::string name() const override { return "silent"; }
    void Play(HapticPreset preset, float level) override;
    const std::vector<Event>& events() const { return events_; }
    void Clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

}  // namespace engine
