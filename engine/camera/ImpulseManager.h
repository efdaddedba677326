#pragma once
#include <string>
#include <vector>

#include "engine/camera/ImpulseShape.h"
#include "engine/core/Engine.h"
#include "engine/math/Vector3.h"

namespace engine {

// The impulses of one engine: what sources generated, and the sum of the running ones that
// listening cameras add to their pose.
class ImpulseManager final : public EngineModule {
public:
    struct Impulse {
        uint64_t sourceId = 0;  // instance id of the source
        std::string source;     // its object's name
        ImpulseShape shape = ImpulseShape::Bump;
        double startTime = 0.0;  // scaled game time
        float duration = 0.2f;
        Vector3 velocity;
    };

    explicit ImpulseManager(Engine&) {}
    static ImpulseManager& Current() { return Engine::Current().Module<ImpulseManager>(); }

    void Add(Impulse impulse);
    // The displacement at game time `now`; impulses that ended are dropped.
    Vector3 SignalAt(double now);
    // The shape's value at fraction x of the impulse (0 outside [0, 1]).
    static float ShapeValue(ImpulseShape shape, float x);

    // Every impulse generated in this engine, in order.
    const std::vector<Impulse>& history() const { return history_; }
    size_t activeCount() const { return active_.size(); }

private:
    std::vector<Impulse> active_;
    std::vector<Impulse> history_;
};

}  // namespace engine
