#pragma once
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "foundation/core/EPackType.h"

// One row of the pack table.
struct PackageStaticData {
    EPackType ePackType = EPackType::StarterPack;
    engine::Ref<engine::Sprite> spriteBanner;
    engine::Ref<engine::Sprite> spriteHeader;
    engine::Ref<engine::Sprite> spriteGlow;
    std::string sRemoteLevelKey;  // remote key whose value is the level the pack is offered at

    // Equal when all five fields are.
    friend bool operator==(const PackageStaticData& a, const PackageStaticData& b) {
        return a.ePackType == b.ePackType && a.spriteBanner.Get() == b.spriteBanner.Get() &&
               a.spriteHeader.Get() == b.spriteHeader.Get() && a.spriteGlow.Get() == b.spriteGlow.Get() &&
               a.sRemoteLevelKey == b.sRemoteLevelKey;
    }

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("ePackType", ePackType);
        v.Field("spriteBanner", spriteBanner);
        v.Field("spriteHeader", spriteHeader);
        v.Field("spriteGlow", spriteGlow);
        v.Field("sRemoteLevelKey", sRemoteLevelKey);
    }
};
