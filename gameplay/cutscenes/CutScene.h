#pragma once
#include "engine/core/Component.h"
#include "engine/events/Delegate.h"
#include "foundation/ui/ButtonBase.h"

// The root of a cut-scene template. A host instantiates the template, calls OnInit, listens to
// CutSceneEnd and destroys the scene when it is raised. While a scene plays the cat is on the
// layer "Camera Ignore", so the scene's own camera does not show it.
class CutScene : public engine::Behaviour {
public:
    engine::Delegate<void()> CutSceneEnd;
    engine::Ref<ButtonBase> skipBtn;

    // Bound to skipBtn's click when the scene is created; nothing here.
    virtual void SkipBtn() {}
    // The cat and all its children on "Camera Ignore".
    virtual void OnInit();
    // The cat and all its children back on "Player".
    virtual void CutSceneEndHandle();

    void Awake() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

protected:
    // The cat's object, or null (logged) without a LevelManager or a cat.
    static engine::GameObject* CatObject(const char* who);
};
