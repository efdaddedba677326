#pragma once
#include "engine/core/Component.h"

namespace engine {

class GameObject;

// Alpha, interactivity and raycast blocking for a subtree; nested groups multiply unless a
// group ignores its parents.
class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // The product of the alphas of the enabled groups on the object and its ancestors.
    static float EffectiveAlpha(const GameObject* go);
    // False when an enabled group on the way up says not interactable.
    static bool AllowsInteraction(const GameObject* go);
    // False when an enabled group on the way up does not block raycasts.
    static bool AllowsRaycasts(const GameObject* go);

    void VisitFields(FieldVisitor& v) override;

private:
    float alpha_ = 1.f;
};

}  // namespace engine
