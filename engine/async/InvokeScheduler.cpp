/*
 * Keeps a flat list of delayed method calls, each tied to its owner by instance id and handle, and
 * runs the due ones in the DelayedCalls phase. Schedule appends entries, Cancel only marks them,
 * and Compact erases the marked ones. Run collects the indices of due entries, sorts them and
 * invokes each method by name. While it does so, running_ holds back erasure, so an invoked method
 * may schedule or cancel calls, its own included.
 */
#include "engine/async/InvokeScheduler.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Both callbacks capture this, so the destructor has to unregister them before the object goes
// away.
InvokeScheduler::InvokeScheduler(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::DelayedCalls, [this] { Run(); });
    destroyedConn_ = engine_.onComponentDestroyed.Connect([this](Component& c) { Cancel(c.GetInstanceID()); });
}

InvokeScheduler::~InvokeScheduler() {
    engine_.RemovePhaseHook(hook_);
    engine_.onComponentDestroyed.Disconnect(destroyedConn_);
}

InvokeScheduler& InvokeScheduler::Current() { return Engine::Current().Module<InvokeScheduler>(); }

bool InvokeScheduler::Schedule(Behaviour& owner, const std::string& method, float delay, float rate) {
    const MethodEntry* m = owner.GetType().FindMethod(method);
    // Only methods without a parameter qualify, since Run passes an empty MethodArg. The entry
    // found here is not kept; Run looks the name up again.
    if (!m || m->param != MethodEntry::Param::None) {
        Log::Error("Trying to Invoke method: {}.{} couldn't be called.", owner.GetType().shortName, method);
        return false;
    }
    const auto& t = engine_.timeState();
    // A negative delay counts as 0. The minimum frame is the next one, so a call scheduled in
    // frame 10 with no delay runs in frame 11 at the earliest, even if this frame's DelayedCalls
    // phase is still to come.
    calls_.push_back({owner.GetInstanceID(), owner.handle(), method, t.time + std::max(0.f, delay), t.frameCount + 1,
                      rate, ++seq_});
    return true;
}

void InvokeScheduler::Cancel(uint64_t ownerId) {
    for (auto& c : calls_)
        if (c.ownerId == ownerId) c.cancelled = true;
    // Erasing during Run would shift the indices it is walking, so the marked entries then wait
    // for its final Compact.
    if (!running_) Compact();
}

void InvokeScheduler::Cancel(uint64_t ownerId, const std::string& method) {
    for (auto& c : calls_)
        if (c.ownerId == ownerId && c.method == method) c.cancelled = true;
    if (!running_) Compact();
}

bool InvokeScheduler::IsPending(uint64_t ownerId) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerId == ownerId; });
}

bool InvokeScheduler::IsPending(uint64_t ownerId, const std::string& method) const {
    return std::any_of(calls_.begin(), calls_.end(),
                       [&](const Call& c) { return !c.cancelled && c.ownerId == ownerId && c.method == method; });
}

size_t InvokeScheduler::pendingCount() const {
    return static_cast<size_t>(std::count_if(calls_.begin(), calls_.end(), [](const Call& c) { return !c.cancelled; }));
}

void InvokeScheduler::Compact() {
    calls_.erase(std::remove_if(calls_.begin(), calls_.end(), [](const Call& c) { return c.cancelled; }), calls_.end());
}

void InvokeScheduler::Run() {
    if (calls_.empty()) return;
    const auto& t = engine_.timeState();
    const double now = t.time;
    const int64_t frame = t.frameCount;
    std::vector<size_t> due;
    for (size_t i = 0; i < calls_.size(); ++i) {
        const Call& c = calls_[i];
        // The 1e-9 slack lets a call run this frame when rounding has put its due time a hair
        // above now.
        if (!c.cancelled && c.minFrame <= frame && c.due <= now + 1e-9) due.push_back(i);
    }
    if (due.empty()) return;
    std::sort(due.begin(), due.end(), [this](size_t a, size_t b) {
        // Equal due times fall back to scheduling order through seq; std::sort is not stable and
        // would not keep it.
        return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due : calls_[a].seq < calls_[b].seq;
    });
    running_ = true;
    for (size_t i : due) {
        // Indices stay valid: calls added meanwhile are appended, removals wait for the end.
        if (calls_[i].cancelled) continue;
        // Resolved right before each call, because a method run earlier in this loop may have
        // destroyed the owner.
        auto* b = dynamic_cast<Behaviour*>(Object::Resolve(calls_[i].owner));
        if (!b) {
            calls_[i].cancelled = true;
            continue;
        }
        if (calls_[i].rate > 0.f) {
            // Advances from the old due time, not from now, so the period does not drift. With
            // rate 0.1, due 1.0 and now 1.35, the call runs once and becomes due at 1.1, then
            // catches up by one call per frame. This is done before the invoke so that a cancel
            // made inside the method sticks.
            calls_[i].due += calls_[i].rate;
            calls_[i].minFrame = frame + 1;
        } else {
            calls_[i].cancelled = true;
        }
        // A copy, because the method may schedule calls and reallocate calls_, while the handlers
        // below still need the name.
        std::string method = calls_[i].method;
        const MethodEntry* m = b->GetType().FindMethod(method);
        if (!m) continue;
        // An exception must not leave the loop: the other due calls would be skipped and running_
        // would stay true, which stops Cancel from compacting.
        try {
            m->invoke(*b, MethodArg{});
        } catch (const std::exception& e) {
            Log::Error("{} of {} on '{}' threw: {}", method, b->GetType().shortName,
                       b->gameObject() ? b->gameObject()->name() : std::string("?"), e.what());
        } catch (...) {
            Log::Error("{} of {} on '{}' threw an unknown exception", method, b->GetType().shortName,
                       b->gameObject() ? b->gameObject()->name() : std::string("?"));
        }
    }
    running_ = false;
    Compact();
}

}  // namespace engine
