#pragma once
#include <vector>

#include "sdk/AdUnitData.h"

namespace QUAV {

// The ordered units of one format.
struct ListAdUnitData {
    std::vector<AdUnitData> AdUnitDatas;

    void VisitFields(engine::FieldVisitor& v) { v.Field("AdUnitDatas", AdUnitDatas); }
};

}  // namespace QUAV
