#pragma once
#include <string_view>

// One state of a bot's state machine. States hold no data, so one shared instance per class
// (SharedState<S>()) serves every bot; a state that changes the bot's state from inside its
// own call therefore stays alive. Each names itself with its exact class name.
template <class T>
class IState {
public:
    virtual ~IState() = default;
    virtual void OnEnter(T* bot) = 0;
    virtual void OnExecute(T* bot) = 0;
    virtual void OnExit(T* bot) = 0;
    virtual std::string_view Name() const = 0;
};

// The one instance of a state class.
template <class S>
S* SharedState() {
    static S state;
    return &state;
}
