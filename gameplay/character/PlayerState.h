#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "gameplay/character/Anim.h"
#include "gameplay/character/Hat.h"
#include "gameplay/data/CatSkinData.h"

// One body form of a skin (four-foot or two-foot): its animator wrapper, body, skill points
// and the head that carries the hat.
class PlayerState : public engine::Behaviour {
public:
    engine::Ref<CatSkinData> catSkinData;
    engine::Ref<engine::SkinnedMeshRenderer> catSkin;
    engine::Ref<Anim> anim;
    engine::Ref<engine::Transform> throwFlamePoint;
    engine::Ref<engine::Transform> lazePointRightEye;
    engine::Ref<engine::Transform> lazePointLeftEye;
    engine::Ref<engine::Transform> head;
    bool isCanChange = true;  // false: the form keeps whatever it wears
    engine::Ref<Hat> currentHat;

    virtual void OnInit() {}

    void SetPosition(const engine::Vector3& v);
    void ChangeAnim(const std::string& animName);
    void ChangeIntValue(const std::string& animName, int value);
    void ChangeCatSkin(CatUtilities::CatSkinType catSkinType);
    // Only when isCanChange: the worn hat goes back to its pool, then the hat of that pool key
    // is put on `head` (none for HAT_None).
    void ChangeHat(CatUtilities::HatType hatType);
    void DespawnHat();

    void VisitFields(engine::FieldVisitor& v) override;
};
