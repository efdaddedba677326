#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Behaviour;
class Component;

// Delayed and repeated calls by method name, run at FramePhase::DelayedCalls in scaled time.
// They survive deactivation of the owner and end when it is destroyed.
class InvokeScheduler : public EngineModule {
public:
    explicit InvokeScheduler(Engine& engine);
    ~InvokeScheduler() override;
    static InvokeScheduler& Current();

    // rate <= 0: once. False (with the error logged) when the type has no such method.
    bool Schedule(Behaviour& owner, const std::string& method, float delay, float rate);
    void Cancel(uint64_t ownerId);
    void Cancel(uint64_t ownerId, const std::string& method);
    bool IsPending(uint64_t ownerId) const;
    bool IsPending(uint64_t ownerId, const std::string& method) const;
    size_t pendingCount() const;

private:
    struct Call {
        uint64_t ownerId;
        Handle owner;
        std::string method;
        double due;
        int64_t minFrame;
        float rate;
        uint64_t seq;
        bool cancelled = false;
    };
    void Run();
    void Compact();

    Engine& engine_;
    std::vector<Call> calls_;
    uint64_t seq_ = 0;
    int hook_ = 0;
    int destroyedConn_ = 0;
    bool running_ = false;
};

}  // namespace engine
