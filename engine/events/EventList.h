#pragma once
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/events/Delegate.h"
#include "engine/events/PersistentCall.h"

namespace engine {

// An authored event list: persistent calls read from content, then listeners added in code.
//
//   EventList<> onClick;                       // field: v.Field("onClick", onClick);
//   // content: "onClick": {"calls": [{"target": "#door", "method": "Open"}]}
//   onClick.AddListener([] { ... });
//   onClick.AddListener(this, &Shop::Select);  // removable by (target, method)
//   onClick.Invoke();
//
// Invoke runs the persistent calls in order (each with its constant argument; code arguments
// reach only code-added listeners), then the listeners over a snapshot. Exceptions are logged
// per call and the rest still run.
template <class... Args>
class EventList {
public:
    using FnPtr = void (*)(Args...);

    std::vector<PersistentCall> calls;

    void VisitFields(FieldVisitor& v) { v.Field("calls", calls); }

    template <class F>
        requires(std::is_invocable_v<F&, Args...> && !std::is_convertible_v<F, FnPtr>)
    Connection AddListener(F&& fn) {
        return listeners_.Add(std::forward<F>(fn));
    }
    Connection AddListener(FnPtr fn) { return listeners_.Add(fn); }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    Connection AddListener(T* target, M method) {
        return listeners_.Add(target, method);
    }

    bool RemoveListener(const Connection& c) { return listeners_.Remove(c); }
    bool RemoveListener(FnPtr fn) { return listeners_.Remove(fn); }
    template <class T, class M>
        requires std::is_member_function_pointer_v<M>
    bool RemoveListener(T* target, M method) {
        return listeners_.Remove(target, method);
    }
    // Code-added listeners only; authored calls stay.
    void RemoveAllListeners() { listeners_.Clear(); }

    size_t GetPersistentEventCount() const { return calls.size(); }
    size_t ListenerCount() const { return listeners_.Count(); }
    bool HasListeners() const { return !calls.empty() || listeners_.HasHandlers(); }

    void Invoke(Args... args) {
        if (!calls.empty()) {
            // By index: a call that edits the list cannot invalidate the loop.
            for (size_t i = 0; i < calls.size(); ++i) calls[i].Invoke();
        }
        listeners_.RaiseGuarded("event list listener", args...);
    }

    Delegate<void(Args...)>& listeners() { return listeners_; }

private:
    Delegate<void(Args...)> listeners_;
};

}  // namespace engine
