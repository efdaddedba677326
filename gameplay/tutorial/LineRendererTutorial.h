#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/events/EventList.h"

namespace engine {
class Camera;
class Collider;
class LineRenderer;
class Transform;
class VoidEventChannelSO;
}  // namespace engine
class Item;

// The first guide line, from a tutorial item to the cat, shown while the cat is at level 1 and
// the line's key is not stored. Its volume asks for the attack hint when the cat walks in.
class LineRendererTutorial : public engine::Behaviour {
public:
    engine::Ref<engine::LineRenderer> lineRenderer;
    engine::Ref<engine::Transform> player;
    engine::Ref<engine::Camera> mainCamera;
    bool isDestroy = false;
    engine::Ref<engine::VoidEventChannelSO> AttackTutorialEvent;
    std::string lineName;
    engine::EventList<> OnLineDie;
    bool isStart = false;
    engine::Ref<Item> item;

    void Start() override;
    void Update() override;
    void OnInit();
    void DeleteLineRenderer();
    void HandleHealth(float current, float max);
    void OnTriggerEnter(engine::Collider* other) override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void CreateLineRenderer();
    void PlacePoints();
};
