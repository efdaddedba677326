/*
 * Hides an object at once and starts a coroutine on the owning behaviour that shows it, or runs a
 * custom action, after the delay. The stored owner and handle are what let a later Begin or Cancel
 * stop that wait.
 */
#include "foundation/ui/DelayedShow.h"

#include <utility>

#include "engine/async/Waits.h"

namespace {

engine::Routine ShowAfter(engine::Ref<engine::GameObject> target, float delay, bool unscaledTime, std::function<void()> show) {
    if (unscaledTime) co_await engine::WaitForSecondsRealtime(delay);
    else co_await engine::WaitForSeconds(delay);
    if (show) show();
    else if (engine::GameObject* go = target.Get()) go->SetActive(true);
}

}  // namespace

void DelayedShow::Begin(engine::Behaviour& owner, engine::GameObject* target, float delay, bool unscaledTime,
                        std::function<void()> show) {
    // Must come before owner_ is overwritten, since the old routine is stopped on the behaviour
    // that started it.
    Cancel();
    if (target) target->SetActive(false);
    owner_ = &owner;
    handle_ = owner.StartCoroutine(ShowAfter(engine::Ref<engine::GameObject>(target), delay, unscaledTime, std::move(show)));
}

void DelayedShow::Cancel() {
    if (engine::Behaviour* owner = owner_.Get(); owner && handle_.IsRunning()) owner->StopCoroutine(handle_);
    handle_ = {};
}
