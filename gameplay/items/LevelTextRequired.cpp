/*
 * Keeps a world label above a moving target and turns it with the camera; OnInit sets the text and
 * target, and Update does the rest each frame.
 */
#include "gameplay/items/LevelTextRequired.h"

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

ENGINE_REGISTER_TYPE(LevelTextRequired, GameUnit, "LevelTextRequired");

void LevelTextRequired::OnInit(const std::string& text, engine::Transform* newTarget) {
    if (levelText) levelText->SetText(text);
    target = newTarget;
}

void LevelTextRequired::Update() {
    if (engine::Camera* cam = engine::Camera::main()) {
        const engine::Vector3 sight = transform()->position() - cam->transform()->position();
        // A label almost at the camera's position gives no usable direction, so it keeps its last
        // rotation.
        if (sight.sqrMagnitude() > 1e-12f) transform()->SetRotation(engine::Quaternion::LookRotation(sight));
    }
    // Without a target the label stays where it is.
    if (engine::Transform* t = target.Get()) transform()->SetPosition(t->position() + offset);
}

void LevelTextRequired::VisitFields(engine::FieldVisitor& v) {
    GameUnit::VisitFields(v);
    v.Field("levelText", levelText);
    v.Field("target", target);
    v.Field("offset", offset);
}
