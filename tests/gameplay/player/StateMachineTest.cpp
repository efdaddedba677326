#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gameplay/player/StateMachine.h"

namespace {

using Action = StateMachine::Action;

// Two states: A has enter, execute and exit; B has only enter and execute.
struct Owner {
    std::vector<std::string> calls;
    void A(Action& enter, Action& execute, Action& exit) {
        enter = [this] { calls.push_back("enter A"); };
        execute = [this] { calls.push_back("run A"); };
        exit = [this] { calls.push_back("exit A"); };
    }
    void B(Action& enter, Action& execute, Action&) {
        enter = [this] { calls.push_back("enter B"); };
        execute = [this] { calls.push_back("run B"); };
    }
};

TEST(StateMachineTest, OnlyTheNewStatesHandlersRunAfterAChange) {
    Owner o;
    StateMachine sm;
    sm.Execute();  // no state yet: nothing
    sm.ChangeState({&o, &Owner::A});
    sm.Execute();
    sm.ChangeState({&o, &Owner::B});
    sm.Execute();
    // A's exit ran when A was left and not again when B is left.
    sm.ChangeState({&o, &Owner::B});
    EXPECT_EQ(o.calls, (std::vector<std::string>{"enter A", "run A", "exit A", "enter B", "run B", "enter B"}));
}

TEST(StateMachineTest, StatesAreEqualBySameMethodOnSameObject) {
    Owner o, other;
    StateMachine sm;
    sm.ChangeState({&o, &Owner::A});
    sm.ChangeState({&o, &Owner::B});
    EXPECT_TRUE(sm.IsState({&o, &Owner::B}));
    EXPECT_FALSE(sm.IsState({&o, &Owner::A}));
    EXPECT_FALSE(sm.IsState({&other, &Owner::B}));
    EXPECT_TRUE(sm.IsP_State({&o, &Owner::A}));
    EXPECT_FALSE(sm.IsP_State({&other, &Owner::A}));
    // Changing to the previous state itself keeps both slots right.
    sm.ChangeState(sm.p_StateMachine);
    EXPECT_TRUE(sm.IsState({&o, &Owner::A}));
    EXPECT_TRUE(sm.IsP_State({&o, &Owner::B}));
}

}  // namespace
