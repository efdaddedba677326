/*
 * Binds a level label to the Item found above it in the hierarchy. Start reads the required level,
 * writes the text, subscribes to the item's death and stores the main camera's transform; Update
 * then turns the label using that transform. On death the label is hidden and the subscription
 * removed.
 */
#include "gameplay/tutorial/ItemTutorial.h"

#include <fmt/format.h>

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/WorldText.h"
#include "foundation/data/UserData.h"
#include "gameplay/items/Item.h"

ENGINE_REGISTER_TYPE(ItemTutorial, engine::Behaviour, "ItemTutorial");

void ItemTutorial::Start() {
    Item* owner = gameObject()->GetComponentInParent<Item>(true);
    item = engine::Ref<Item>(owner);
    if (!owner) {
        engine::Log::Warning("ItemTutorial on {}: no Item above it", gameObject()->name());
        return;
    }
    UserData* data = UserData::Ins();
    const int catLevel = data ? data->level : 1;
    // Equal levels keep the label: for a required level of 3, a cat at 3 still sees it and a cat
    // at 4 does not.
    if (catLevel > owner->GetLevelRequired()) gameObject()->SetActive(false);
    owner->OnItemDie.Add(this, &ItemTutorial::OnItemDieHandle);
    if (engine::WorldText* text = levelText.Get()) text->SetText(fmt::format("Level {}", owner->GetLevelRequired()));
    if (engine::Camera* cam = engine::Camera::main()) textCamera = engine::Ref<engine::Transform>(cam->transform());
}

void ItemTutorial::Update() {
    engine::Transform* cam = textCamera.Get();
    if (!cam) return;
    const engine::Vector3 along = transform()->position() - cam->position();
    // The label looks along the line from the camera to itself; a near-zero line gives no
    // direction and is skipped.
    if (along.sqrMagnitude() > 1e-8f) transform()->SetRotation(engine::Quaternion::LookRotation(along));
}

void ItemTutorial::OnItemDieHandle() {
    gameObject()->SetActive(false);
    if (Item* owner = item.Get()) owner->OnItemDie.Remove(this, &ItemTutorial::OnItemDieHandle);
}

void ItemTutorial::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("levelText", levelText);
}
