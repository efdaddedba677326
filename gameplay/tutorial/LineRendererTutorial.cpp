/*
 * Draws a two-point line from this object to the cat and retires it under a stored key. Start
 * builds the line and, if isStart is set, runs OnInit, which subscribes to the item's death;
 * OnInit can also come later and sets isStart itself. Update moves both ends until the item dies
 * or the cat passes level 1, and either one leads to DeleteLineRenderer. Entering the trigger only
 * raises the attack hint's channel.
 */
#include "gameplay/tutorial/LineRendererTutorial.h"

#include "engine/camera/Camera.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/physics/Collider.h"
#include "engine/render/LineRenderer.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "gameplay/items/Item.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"

ENGINE_REGISTER_TYPE(LineRendererTutorial, engine::Behaviour, "LineRendererTutorial");
ENGINE_REGISTER_METHOD(LineRendererTutorial, OnInit);
ENGINE_REGISTER_METHOD(LineRendererTutorial, DeleteLineRenderer);

namespace {
int CatLevel() {
    UserData* data = UserData::Ins();
    return data ? data->level : 1;
}
}  // namespace

void LineRendererTutorial::Start() {
    if (LevelManager* lm = LevelManager::TryGetInstance())
        if (::Player* cat = lm->Player()) player = engine::Ref<engine::Transform>(cat->transform());
    CreateLineRenderer();
    if (isStart) OnInit();
}

void LineRendererTutorial::CreateLineRenderer() {
    engine::LineRenderer* line = lineRenderer.Get();
    // An assigned renderer is used first, then one on this object, then a new one.
    if (!line) line = gameObject()->GetComponent<engine::LineRenderer>();
    if (!line) line = gameObject()->AddComponent<engine::LineRenderer>();
    lineRenderer = engine::Ref<engine::LineRenderer>(line);
    line->SetPositionCount(2);
    line->startWidth = line->endWidth = 0.1f;
    line->startColor = line->endColor = engine::Color(1.f, 1.f, 1.f, 1.f);
    line->sortingOrder = 5;
    PlacePoints();
}

void LineRendererTutorial::PlacePoints() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    line->SetPosition(0, transform()->position());
    // Raised 0.1 above the cat's position: a cat at (2, 0, 3) gives the point (2, 0.1, 3). With no
    // cat this end stays where it was.
    if (engine::Transform* cat = player.Get()) line->SetPosition(1, cat->position() + engine::Vector3(0.f, 0.1f, 0.f));
}

void LineRendererTutorial::OnInit() {
    isStart = true;
    // The key outlasts the run, so a line finished before stays hidden in later launches; lines
    // sharing a lineName are retired together.
    if (engine::Prefs::HasKey(lineName)) {
        gameObject()->SetActive(false);
        return;
    }
    if (engine::LineRenderer* line = lineRenderer.Get()) line->SetEnabled(true);
    mainCamera = engine::Ref<engine::Camera>(engine::Camera::main());
    if (Item* owner = item.Get()) owner->OnItemDie.Add(this, &LineRendererTutorial::DeleteLineRenderer);
}

void LineRendererTutorial::Update() {
    if (CatLevel() > 1) {
        DeleteLineRenderer();
        gameObject()->SetActive(false);
        return;
    }
    if (!engine::Prefs::HasKey(lineName) && isStart && !isDestroy) PlacePoints();
}

void LineRendererTutorial::DeleteLineRenderer() {
    engine::LineRenderer* line = lineRenderer.Get();
    if (!line) return;
    // Listeners run before the key is stored and the line is disabled.
    OnLineDie.Invoke();
    engine::Prefs::SetInt(lineName, 1);
    isDestroy = true;
    line->SetEnabled(false);
    if (Item* owner = item.Get()) owner->OnItemDie.Remove(this, &LineRendererTutorial::DeleteLineRenderer);
}

// Both values are ignored: being called is enough to retire the line.
void LineRendererTutorial::HandleHealth(float, float) { DeleteLineRenderer(); }

void LineRendererTutorial::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->gameObject()->CompareTag("Player")) return;
    if (auto* channel = AttackTutorialEvent.Get()) channel->RaiseEvent();
}

void LineRendererTutorial::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("lineRenderer", lineRenderer);
    v.Field("AttackTutorialEvent", AttackTutorialEvent);
    v.Field("lineName", lineName);
    v.Field("OnLineDie", OnLineDie);
    v.Field("isStart", isStart);
    v.Field("item", item);
}
