#pragma once
#include "engine/render/WorldText.h"
#include "foundation/core/CatSkinType.h"
#include "foundation/core/HatType.h"
#include "gameplay/bots/PassiveBot.h"

// A wandering cat with a random name on its label, a random skin and sometimes a hat. Its
// attack clip calls UseSkill, which shows a flame or two eye beams that damage nothing.
class CatBot : public PassiveBot {
public:
    engine::Ref<engine::WorldText> nameText;
    CatUtilities::CatSkinType catSkinType = CatUtilities::CatSkinType::Skin_Default;
    CatUtilities::HatType hatType = CatUtilities::HatType::HAT_None;

    void OnInit() override;
    // The skin; then, with a chance of 30 in 100, the hat (a recycled skin may keep its last hat).
    void WearClothes() override;
    // The worn skin back to its pool, the new one under this cat in its four-foot form.
    void ChangeSkin(CatUtilities::CatSkinType skinType) override;
    // Only in GamePlay: a flame at the form's flame point or two beams at its eyes, all harmless.
    void UseSkill() override;
    void DoSpecial() override {}
    // The state's step; then the label turned along camera-to-cat.
    void Tick() override;
    // Back to the pool, then the agent off.
    void OnDespawn() override;

    void VisitFields(engine::FieldVisitor& v) override;
};
