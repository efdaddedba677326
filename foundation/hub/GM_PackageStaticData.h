#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/hub/PackageStaticData.h"

// The authored pack table, in EPackType order.
class GM_PackageStaticData : public engine::Behaviour {
public:
    std::vector<PackageStaticData> arrPackagesData;

    // The row at the pack's number. A pack past the table's end logs an error and gives an
    // empty row of that pack.
    PackageStaticData GetPackageStaticData(EPackType ePackType) const;

    void VisitFields(engine::FieldVisitor& v) override;
};
