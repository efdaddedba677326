// Behaviour's routines and calls by name; declared in engine/core/Component.h.
#include "engine/async/AsyncScheduler.h"
#include "engine/async/InvokeScheduler.h"
#include "engine/async/Routine.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
// Both start paths come through here. A missing game object or a dead handle fails silently, and
// only the inactive case is logged.
bool CanStartRoutine(Behaviour& b) {
    GameObject* go = b.gameObject();
    if (!go || !Object::IsAlive(b.handle())) return false;
    if (!go->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '{}' is inactive!", go->name());
        return false;
    }
    return true;
}
}  // namespace

// The routine is taken by value, so on an early return its destructor frees the frame. None of the
// body has run by then, because a routine's frame is created suspended.
RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Once destroyed (its OnDestroy included) nothing would ever stop it.
    if (!routine.valid() || destroyed_ || !CanStartRoutine(*this)) return {};
    return {AsyncScheduler::Current().Start(*this, std::move(routine), {})};
}

RoutineHandle Behaviour::StartCoroutine(const std::string& name) {
    // Checked before the factory runs, so no frame is built for a behaviour that cannot start it.
    if (destroyed_ || !CanStartRoutine(*this)) return {};
    const detail::RoutineFactory* make = detail::FindNamedRoutine(*this, name);
    if (!make) {
        Log::Error("Coroutine '{}' couldn't be started!", name);
        return {};
    }
    Routine r = (*make)(*this);
    // The factory calls the registered member function, which may hand back an empty Routine if it
    // is not itself a coroutine.
    if (!r.valid()) return {};
    return {AsyncScheduler::Current().Start(*this, std::move(r), name)};
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    // Id 0 is the handle of a failed start, so stopping it does nothing.
    if (!handle) return;
    if (auto* s = Engine::Current().FindModule<AsyncScheduler>()) s->Stop(GetInstanceID(), handle.id);
}

void Behaviour::StopCoroutine(const std::string& name) {
    if (auto* s = Engine::Current().FindModule<AsyncScheduler>()) s->StopNamed(GetInstanceID(), name);
}

void Behaviour::StopAllCoroutines() {
    if (auto* s = Engine::Current().FindModule<AsyncScheduler>()) s->StopAll(GetInstanceID());
}

void Behaviour::Invoke(const std::string& method, float delay) {
    // A rate of 0 marks a one-shot call. The result of Schedule is dropped, so an unknown method
    // shows up only in the log.
    InvokeScheduler::Current().Schedule(*this, method, delay, 0.f);
}

void Behaviour::InvokeRepeating(const std::string& method, float delay, float rate) {
    // Written as a negated comparison so that NaN is rejected too: NaN > 0.00001f is false,
    // whereas a test for rate <= 0.00001f would let it through.
    if (!(rate > 0.00001f)) {
        // A zero period would call it every frame forever.
        Log::Error("Invoke repeat rate has to be larger than 0.00001 ({}.{})", GetType().shortName, method);
        return;
    }
    InvokeScheduler::Current().Schedule(*this, method, delay, rate);
}

void Behaviour::CancelInvoke() {
    if (auto* s = Engine::Current().FindModule<InvokeScheduler>()) s->Cancel(GetInstanceID());
}

void Behaviour::CancelInvoke(const std::string& method) {
    if (auto* s = Engine::Current().FindModule<InvokeScheduler>()) s->Cancel(GetInstanceID(), method);
}

bool Behaviour::IsInvoking() const {
    auto* s = Engine::Current().FindModule<InvokeScheduler>();
    // A one-shot call is marked cancelled just before its method runs, so asked from inside that
    // method this is false unless another call is pending. A repeating call still counts as
    // pending there.
    return s && s->IsPending(GetInstanceID());
}

bool Behaviour::IsInvoking(const std::string& method) const {
    auto* s = Engine::Current().FindModule<InvokeScheduler>();
    return s && s->IsPending(GetInstanceID(), method);
}

}  // namespace engine
