#pragma once
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "foundation/core/EPackType.h"

// The object group that shows one pack kind's contents in the offer.
struct PackageContent {
    EPackType ePackType = EPackType::StarterPack;
    engine::Ref<engine::GameObject> objContent;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("ePackType", ePackType);
        v.Field("objContent", objContent);
    }
};
