#pragma once
#include "engine/core/Component.h"
#include "engine/events/IntEventChannelSO.h"

// The one-time rating request at the remote level "level_show_rate", checked on every level
// the level flow announces.
class LevelShowRate : public engine::Behaviour {
public:
    static constexpr const char* Key = "LevelShowRate";

    // The level flow's last level-up event; listened to while enabled.
    engine::Ref<engine::IntEventChannelSO> RelatedPopups;

    // Nothing once the marker is stored; at exactly the remote level, RatePopup opens at once
    // and the marker is stored.
    void CheckShowRate(int level);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool warnedUnreadable_ = false;
};
