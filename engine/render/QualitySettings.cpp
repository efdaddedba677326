/*
 * Reads and writes the quality level held in the current engine's QualityState and reports it in
 * the run summary.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"

namespace engine {

namespace {

// "quality=N" in a headless run's summary line.
const bool kSummaryField = [] {
    // The level is looked up when the callback runs, and reads "none" with no current engine.
    RunSummary::AddField("quality", [] {
        Engine* e = Engine::TryCurrent();
        return e ? std::to_string(e->Module<QualityState>().level) : std::string("none");
    });
    return true;
}();

}  // namespace

int QualitySettings::GetQualityLevel() { return Engine::Current().Module<QualityState>().level; }

void QualitySettings::SetQualityLevel(int level) {
    // A level of 5 becomes 2, and -1 becomes 0.
    const int clamped = std::clamp(level, 0, kLevelCount - 1);
    if (clamped != level) Log::Warning("Quality level {} is outside 0..{}; using {}", level, kLevelCount - 1, clamped);
    Engine::Current().Module<QualityState>().level = clamped;
}

}  // namespace engine
