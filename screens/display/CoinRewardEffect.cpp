/*
 * Plays a coin burst from the children of one pile object. Start records each coin's place and
 * rotation, so a burst before it has no coins to fly. A burst shows the pile, queues four delayed
 * tweens on each flying coin and starts one routine, which raises the counter event, then hides
 * the pile, stops the tweens and puts the coins back for the next burst.
 */
#include "screens/display/CoinRewardEffect.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tweens.h"

ENGINE_REGISTER_TYPE(CoinRewardEffect, engine::Behaviour, "CoinRewardEffect");
// For authored bindings; the sprite form is the one content calls.
static const bool kCountCoinsRegistered =
    (engine::TypeRegistry::AddMethod("CountCoins", static_cast<void (CoinRewardEffect::*)(engine::Sprite*)>(&CoinRewardEffect::CountCoins)),
     true);

void CoinRewardEffect::Start() {
    // Emptied first so that the three lists stay matched by index, which ResetChild relies on.
    child.clear();
    initialPos.clear();
    initialRotation.clear();
    if (!pileOfCoins) return;
    for (engine::Transform* t : pileOfCoins->GetComponentsInChildren<engine::Transform>(true)) {
        // The search also returns the pile's own transform, which is not a coin and must not fly.
        if (t->gameObject() == pileOfCoins.Get()) continue;
        child.emplace_back(t);
        const engine::Vector3 p = t->localPosition();
        initialPos.push_back({p.x, p.y});
        // The rotation is the world one while the position above is local; ResetChild writes each
        // back in the same space.
        initialRotation.push_back(t->rotation());
    }
    coinsAmount = static_cast<int>(child.size());
}

void CoinRewardEffect::CountCoins(engine::Sprite* icon) {
    SetChildImage(icon);
    CountCoins(static_cast<int>(child.size()));
}

void CoinRewardEffect::SetChildImage(engine::Sprite* icon) {
    // Collected on the first call that finds the list empty and then reused, so images added to
    // the pile later are not picked up.
    if (childImage.empty() && pileOfCoins)
        for (engine::Image* img : pileOfCoins->GetComponentsInChildren<engine::Image>(true))
            if (img->gameObject() != pileOfCoins.Get()) childImage.emplace_back(img);
    for (auto& img : childImage)
        if (img) img->SetSprite(icon);
}

void CoinRewardEffect::CountCoins(int amount) {
    if (!pileOfCoins) return;
    pileOfCoins->SetActive(true);
    const engine::Vector3 destination = target ? target->position() : pileOfCoins->transform()->position();
    // With 6 coins, an amount of 10 flies 6 and a negative amount flies none.
    const int flying = std::clamp(amount, 0, static_cast<int>(child.size()));
    for (int i = 0; i < static_cast<int>(child.size()); ++i) {
        engine::Transform* coin = child[static_cast<size_t>(i)].Get();
        if (!coin) continue;
        if (i >= flying) {
            coin->gameObject()->SetActive(false);
            continue;
        }
        // A coin hidden by a smaller burst before flies again.
        coin->gameObject()->SetActive(true);
        // Each coin starts 0.1 s after the one before. Coin 3 has d = 0.3: it grows from 0.3 to
        // 0.6 s, flies from 0.8 to 1.6 s and shrinks from 1.8 to 2.1 s.
        const float d = 0.1f * static_cast<float>(i);
        engine::Tweens::Scale(coin, 1.f, 0.3f).SetDelay(d).SetEase(engine::Ease::OutBack);
        engine::Tweens::Move(coin, destination, 0.8f).SetDelay(d + 0.5f).SetEase(engine::Ease::InBack);
        engine::Tweens::Rotate(coin, engine::Vector3::zero(), 0.5f).SetDelay(d + 0.5f).SetEase(engine::Ease::Flash);
        engine::Tweens::Scale(coin, 0.f, 0.3f).SetDelay(d + 1.5f).SetEase(engine::Ease::OutBack);
    }
    StartCoroutine(CountDollars());
}

engine::Routine CoinRewardEffect::CountDollars() {
    co_await engine::WaitForSecondsRealtime(1.0);
    if (CountDollar) CountDollar->RaiseEvent();
    // The last tween of coin i ends 0.1 * i + 1.8 s after the start, so 20 coins need 3.7 s of
    // tween time, against the 6 s waited in all.
    co_await engine::WaitForSecondsRealtime(5.0);
    if (pileOfCoins) pileOfCoins->SetActive(false);
    // Stopped before ResetChild, or a tween still running could move a coin away from its restored
    // place.
    for (auto& c : child)
        if (c) engine::Tweens::Kill(c.Get());
    ResetChild();
}

void CoinRewardEffect::ResetChild() {
    if (initialPos.empty() || initialRotation.empty()) return;
    const size_t n = std::min({child.size(), initialPos.size(), initialRotation.size()});
    for (size_t i = 0; i < n; ++i) {
        engine::Transform* coin = child[i].Get();
        if (!coin) continue;
        // Only x and y were recorded, so the coin goes back with a local z of 0.
        coin->SetLocalPosition({initialPos[i].x, initialPos[i].y, 0.f});
        coin->SetRotation(initialRotation[i]);
    }
}

void CoinRewardEffect::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("pileOfCoins", pileOfCoins);
    v.Field("target", target);
    v.Field("CountDollar", CountDollar);
}
