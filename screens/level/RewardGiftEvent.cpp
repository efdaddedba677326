/*
 * Counts frame time towards a remote interval and opens the gift popup when it is full. Update
 * passes the switch, the level and the interval in turn, and a failed test leaves the count where
 * it stands. Read wraps the three remote values, so a bad one pauses the gift instead of throwing
 * out of Update.
 */
#include "screens/level/RewardGiftEvent.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/state/GameManager.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/rewards/RewardGiftPopup.h"

ENGINE_REGISTER_TYPE(RewardGiftEvent, engine::Behaviour, "RewardGiftEvent");

namespace {

// Reads a remote value through `view`; an unreadable one warns once (until it reads again).
template <class T, class View>
bool Read(const QUAV::VosqConfigValue& value, View view, T& out, bool& warned, const char* what) {
    // When the read throws, out keeps its old value, so callers test the result first.
    try {
        out = static_cast<T>(view(value));
        warned = false;
        return true;
    } catch (const std::exception&) {
        if (!warned)
            engine::Log::Warning("RewardGiftEvent: \"{}\" cannot be read ('{}'); {}", value.Name(),
                                 value.StringValue().substr(0, 40), what);
        warned = true;
        return false;
    }
}

double Number(const QUAV::VosqConfigValue& v) { return v.DoubleValue(); }
bool Boolean(const QUAV::VosqConfigValue& v) { return v.BooleanValue(); }

}  // namespace

void RewardGiftEvent::Update() {
    bool on = false;
    if (!Read(FirebaseKeys::reward_gift_on_off(), Boolean, on, warnedSwitch_, "the gift counts as off") || !on) return;
    double appear = 0;
    if (!Read(FirebaseKeys::level_reward_gift_appear(), Number, appear, warnedLevel_, "the gift waits")) return;
    UserData* user = UserData::Ins();
    // appear stays a double: 3.5 holds the gift back at level 3 and lets it through at 4.
    if (!user || appear > user->level) return;
    float capping = 0.f;
    // A capping time that cannot be used holds the count, so the gift never opens every frame.
    if (!Capping(capping)) return;
    lastShowRewardGift += engine::Time::deltaTime();
    GameManager* gm = GameManager::TryGetInstance();
    // With an interval of 120, 150 seconds counted in another state open the gift on the first
    // frame in GamePlay; the reset then drops the surplus 30.
    if (lastShowRewardGift >= capping && gm && gm->IsState(GameState::GamePlay)) {
        ShowPopup();
        lastShowRewardGift = 0.f;
    }
}

bool RewardGiftEvent::Capping(float& seconds) {
    const QUAV::VosqConfigValue remote = FirebaseKeys::reward_gift_capping_time();
    // Taken before Read, which clears the flag on a readable value. For a steady 0 the first call
    // finds false and warns, the next finds true and stays silent.
    const bool wasWarned = warnedCapping_;
    double value = 0;
    if (!Read(remote, Number, value, warnedCapping_, "the count holds")) return false;
    if (value <= 0) {
        // Readable but unusable: still the same warning until a usable value arrives.
        if (!wasWarned)
            engine::Log::Warning("RewardGiftEvent: \"reward_gift_capping_time\" is {} (0 or less); the count holds", value);
        warnedCapping_ = true;
        return false;
    }
    seconds = static_cast<float>(value);
    return true;
}

bool RewardGiftEvent::CanShowPopup() {
    float capping = 0.f;
    // Looks at the time alone; the switch, the level and the game state are tested in Update.
    return Capping(capping) && lastShowRewardGift >= capping;
}

void RewardGiftEvent::ShowPopup() {
    UIManager* ui = UIManager::Instant();
    if (!ui->IsOpened<RewardGiftPopup>()) ui->OpenUI_Immediately<RewardGiftPopup>();
}
