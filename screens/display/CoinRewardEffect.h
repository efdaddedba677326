#pragma once
#include <vector>

#include "engine/async/Routine.h"
#include "engine/content/Resources.h"
#include "engine/core/Component.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

// A burst of coins that grow in, fly to the coin counter and shrink away, one after another.
class CoinRewardEffect : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> pileOfCoins;
    engine::Ref<engine::RectTransform> target;
    engine::Ref<engine::VoidEventChannelSO> CountDollar;  // raised when the coins arrive
    std::vector<engine::Ref<engine::Transform>> child;
    std::vector<engine::Ref<engine::Image>> childImage;
    int coinsAmount = 0;
    std::vector<engine::Vector2> initialPos;
    std::vector<engine::Quaternion> initialRotation;

    // Every coin shows `icon`, then all of them fly.
    void CountCoins(engine::Sprite* icon);
    void SetChildImage(engine::Sprite* icon);
    // The first min(amount, coins) coins fly; the others are hidden.
    void CountCoins(int amount);
    // Puts every coin back where it was when the scene started (its scale stays).
    void ResetChild();

    void Start() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // Waits in real time: the counter event after 1 s, the reset after 5 s more.
    engine::Routine CountDollars();
};
