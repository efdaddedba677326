/*
 * Builds a child object named "Shadow" in Start, with a sprite renderer of its own, and keeps it
 * at the authored offset in Update. The two are linked by shadowPlane, which is empty until Start
 * has run.
 */
#include "gameplay/world/ShadowController.h"

#include "engine/content/Resources.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/SpriteRenderer.h"

ENGINE_REGISTER_TYPE(ShadowController, engine::Behaviour, "ShadowController");

void ShadowController::Start() {
    auto* own = GetComponent<engine::SpriteRenderer>();
    // Only a warning: the child is still made, just without a sprite.
    if (!own) engine::Log::Warning("ShadowController on {}: no SpriteRenderer to cast a shadow of", gameObject()->name());
    engine::GameObject* go = engine::GameObject::Create("Shadow");
    go->SetLayer(gameObject()->layer());
    go->transform()->SetParent(transform(), false);
    go->transform()->SetLocalPosition(offset);
    auto* sr = go->AddComponent<engine::SpriteRenderer>();
    // Sprite, material and colour are taken once here; Update repeats only the offset.
    if (own) sr->sprite = own->sprite;
    sr->SetSharedMaterial(shadowMaterial.Get());
    sr->color = ShadowColor;
    shadowPlane = engine::Ref<engine::GameObject>(go);
}

void ShadowController::Update() {
    // Setting the offset each frame lets a change to it show at once; an empty reference is
    // skipped.
    if (engine::GameObject* s = shadowPlane.Get()) s->transform()->SetLocalPosition(offset);
}

void ShadowController::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("player", player);
    v.Field("shadowRadius", shadowRadius);
    v.Field("shadowDistance", shadowDistance);
    v.Field("shadowMaterial", shadowMaterial);
    v.Field("offset", offset);
    v.Field("ShadowColor", ShadowColor);
}
