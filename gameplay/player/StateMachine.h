#pragma once
#include <array>
#include <cstring>
#include <functional>
#include <type_traits>

// The cat's tiny state machine: three handler slots filled by the current state.
class StateMachine {
public:
    using Action = std::function<void()>;

    // A state: a member function of some object that fills the enter, execute and exit slots.
    // Two states are equal when they are the same method on the same object.
    class StateAction {
    public:
        StateAction() = default;
        template <class T>
        StateAction(T* target, void (T::*method)(Action&, Action&, Action&)) : target_(target) {
            static_assert(sizeof(method) <= sizeof(methodBytes_), "member pointer wider than expected");
            std::memcpy(methodBytes_.data(), &method, sizeof(method));
            call_ = [target, method](Action& enter, Action& execute, Action& exit) {
                (target->*method)(enter, execute, exit);
            };
        }

        explicit operator bool() const { return static_cast<bool>(call_); }
        void operator()(Action& enter, Action& execute, Action& exit) const {
            if (call_) call_(enter, execute, exit);
        }
        bool operator==(const StateAction& o) const { return target_ == o.target_ && methodBytes_ == o.methodBytes_; }

    private:
        const void* target_ = nullptr;
        std::array<unsigned char, 2 * sizeof(void*)> methodBytes_{};
        std::function<void(Action&, Action&, Action&)> call_;
    };

    Action onEnter;
    Action onExecute;
    Action onExit;
    StateAction c_StateMachine;  // the current state
    StateAction p_StateMachine;  // the state before it

    // Runs the current state's per-frame handler, when it has one.
    void Execute();
    // Runs the old exit handler, empties the three slots so that only the new state's handlers
    // run, lets `state` fill them, runs the new enter handler; the current state becomes the
    // previous one.
    void ChangeState(StateAction state);
    bool IsState(const StateAction& state) const { return c_StateMachine == state; }
    bool IsP_State(const StateAction& state) const { return p_StateMachine == state; }
};
