/*
 * Compares announced levels with a remote number and opens the rating popup on a match. The stored
 * key makes this happen once, and the subscription lasts from OnEnable to OnDisable.
 */
#include "screens/level/LevelShowRate.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/ui/UIManager.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/system/RatePopup.h"

ENGINE_REGISTER_TYPE(LevelShowRate, engine::Behaviour, "LevelShowRate");

void LevelShowRate::CheckShowRate(int level) {
    if (engine::Prefs::HasKey(Key)) return;
    const QUAV::VosqConfigValue value = FirebaseKeys::level_show_rate();
    int rateLevel = 0;
    try {
        // The cast cuts the fraction, so a remote 5.9 means level 5.
        rateLevel = static_cast<int>(value.DoubleValue());
        // A readable value rearms the warning, so a later unreadable one is logged again.
        warnedUnreadable_ = false;
    } catch (const std::exception&) {
        if (!warnedUnreadable_)
            engine::Log::Warning("LevelShowRate: \"level_show_rate\" is not a number ('{}'); no rating request",
                                 value.StringValue().substr(0, 40));
        warnedUnreadable_ = true;
        return;
    }
    // Equality, not "at least": with a remote 5, a player already at 6 is not asked.
    if (level != rateLevel) return;
    UIManager::Instant()->OpenUI_Immediately<RatePopup>();
    // Stored on opening, whatever the player then answers.
    engine::Prefs::SetInt(Key, 1);
}

void LevelShowRate::OnEnable() {
    if (RelatedPopups) RelatedPopups->OnEventRaised.Add(this, &LevelShowRate::CheckShowRate);
    else engine::Log::Warning("LevelShowRate '{}': no RelatedPopups event; the rating request is never checked",
                              gameObject()->name());
}

void LevelShowRate::OnDisable() {
    if (RelatedPopups) RelatedPopups->OnEventRaised.Remove(this, &LevelShowRate::CheckShowRate);
}

void LevelShowRate::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("RelatedPopups", RelatedPopups);
}
