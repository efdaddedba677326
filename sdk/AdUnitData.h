#pragma once
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector2.h"
#include "sdk/SdkEnums.h"

namespace QUAV {

// One ad unit of a format's list; its position in the list is its unit index.
struct AdUnitData {
    AD_NETWORK network = AD_NETWORK::Base;
    std::string UnitId;
    engine::Ref<engine::GameObject> Prefab;  // a view template of its own; none: the module's default
    engine::Vector2 Size;                    // size hint
    engine::Vector2 Position;                // percent of the screen, for Custom positions

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("network", network);
        v.Field("UnitId", UnitId);
        v.Field("Prefab", Prefab);
        v.Field("Size", Size);
        v.Field("Position", Position);
    }
};

}  // namespace QUAV
