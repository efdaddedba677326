/*
 * Keeps the running action at the head of the queue until OnActionDone removes it.
 */
#include "foundation/hub/GM_ActionQueue.h"

#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GM_ActionQueue, engine::Behaviour, "GM_ActionQueue");

void GM_ActionQueue::AddAction(std::function<void()> action) {
    queueAction.push_back(std::move(action));
    // A size of 1 means nothing was pending; otherwise OnActionDone starts this action in its
    // turn.
    if (queueAction.size() == 1 && queueAction.front()) {
        auto run = queueAction.front();  // a copy: the action may change the queue
        run();
    }
}

void GM_ActionQueue::OnActionDone() {
    if (queueAction.empty()) return;
    queueAction.pop_front();
    if (!queueAction.empty() && queueAction.front()) {
        auto run = queueAction.front();
        run();
    }
}
