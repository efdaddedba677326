#pragma once
#include <vector>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/GameObject.h"
#include "gameplay/zones/ZoneType.h"

// A zone's three model templates and the preference key that marks it destroyed.
class ZoneData : public engine::DataAsset {
public:
    std::string zoneName;  // the destroyed mark's key (empty when missing)
    std::vector<engine::Ref<engine::GameObject>> zones;  // indexed by ZoneType

    // The key zoneName exists.
    bool IsZoneDestroyed() const;
    // zoneName = 1, written at once.
    void SetZoneDestroy() const;
    // The template of that type, or null.
    engine::GameObject* GetZone(ZoneType type) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
