/*
 * Writes the label once at Start, so level 5 gives "UNLOCK LEVEL 5"; a later change of level does
 * not reach the text, and without a label nothing happens.
 */
#include "gameplay/zones/UnlockWallZone.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(UnlockWallZone, engine::Behaviour, "UnlockWallZone");

void UnlockWallZone::Start() {
    if (engine::WorldText* text = levelText.Get()) text->SetText("UNLOCK LEVEL " + std::to_string(level));
}

void UnlockWallZone::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("level", level);
    v.Field("levelText", levelText);
}
