#include "gameplay/player/StateMachine.h"

#include <utility>

void StateMachine::Execute() {
    if (onExecute) {
        Action run = onExecute;  // the handler may change state, which replaces the slot
        run();
    }
}

void StateMachine::ChangeState(StateAction state) {
    if (onExit) {
        Action exit = std::move(onExit);
        exit();
    }
    // Left filled, a state's exit handler would run again when a later state is left.
    onEnter = nullptr;
    onExecute = nullptr;
    onExit = nullptr;
    state(onEnter, onExecute, onExit);
    if (onEnter) {
        Action enter = onEnter;
        enter();
    }
    p_StateMachine = c_StateMachine;
    c_StateMachine = std::move(state);
}
