#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/async/Resumer.h"
#include "engine/async/Waits.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Names a started routine; empty when the start failed.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // Still started and not finished or stopped (in the current engine).
    bool IsRunning() const;
};

// A frame-stepped coroutine owned by a Behaviour: `Routine Blink() { ... co_await NextFrame(); }`.
// Started with Behaviour::StartCoroutine, it runs at once up to its first wait. Awaiting another
// Routine inside a routine runs that one to completion first.
class Routine {
public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct promise_type {
        std::weak_ptr<detail::RoutineRun> run;
        std::coroutine_handle<> parent;  // set while running nested in another routine

        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() const noexcept { return false; }
            std::coroutine_handle<> await_suspend(handle_type h) noexcept;
            void await_resume() const noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        detail::Resumer MakeResumer(std::coroutine_handle<> h) const;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept;
    ~Routine();
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    bool valid() const { return static_cast<bool>(h_); }
    // Gives up ownership of the frame (used by the scheduler).
    handle_type Release() { return std::exchange(h_, {}); }

    // co_await child: runs the child in the same routine until it finishes.
    bool await_ready() const noexcept { return !h_ || h_.done(); }
    std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
    void await_resume() const noexcept {}

private:
    explicit Routine(handle_type h) : h_(h) {}
    handle_type h_;
};

namespace detail {
using RoutineFactory = std::function<Routine(Behaviour&)>;
void AddNamedRoutine(std::type_index type, const std::string& name, RoutineFactory make);
// Walks from the behaviour's type to its bases, so the most derived registration wins.
const RoutineFactory* FindNamedRoutine(const Behaviour& b, const std::string& name);
}  // namespace detail

template <class T>
void RegisterRoutine(const char* name, Routine (T::*fn)()) {
    detail::AddNamedRoutine(typeid(T), name, [fn](Behaviour& b) { return (static_cast<T&>(b).*fn)(); });
}

// In a .cpp: makes `Method` (returning Routine, no arguments) startable by name.
#define ENGINE_REGISTER_ROUTINE(T, Method) \
    static const bool ENGINE_CAT(engineRoutineReg_, __LINE__) = (::engine::RegisterRoutine<T>(#Method, &T::Method), true)

}  // namespace engine
