/*
 * Looks up pack rows by using the enum's number as an index into the authored table, and hands
 * that table to the field visitor. The row's own ePackType is not compared with the requested one,
 * so the order of the table decides which row is returned.
 */
#include "foundation/hub/GM_PackageStaticData.h"

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(GM_PackageStaticData, engine::Behaviour, "GM_PackageStaticData");

PackageStaticData GM_PackageStaticData::GetPackageStaticData(EPackType ePackType) const {
    auto index = static_cast<size_t>(static_cast<int>(ePackType));
    // With three rows, numbers 0 to 2 are served, while 3 and -1 take the error path.
    if (static_cast<int>(ePackType) < 0 || index >= arrPackagesData.size()) {
        engine::Log::Error("GM_PackageStaticData on '{}': no row for {} (the table has {})", gameObject()->name(),
                           engine::EnumName(ePackType), arrPackagesData.size());
        PackageStaticData empty;
        empty.ePackType = ePackType;
        return empty;
    }
    return arrPackagesData[index];
}

void GM_PackageStaticData::VisitFields(engine::FieldVisitor& v) {
    engine::Behaviour::VisitFields(v);
    v.Field("arrPackagesData", arrPackagesData);
}
