#pragma once
#include <string>
#include <vector>

#include "foundation/pools/GameUnit.h"
#include "gameplay/character/PlayerState.h"

// The pooled model of one cat skin with its two forms: 0 four-foot, 1 two-foot; exactly one
// is active.
class Skin : public GameUnit {
public:
    std::vector<engine::Ref<PlayerState>> playerStates;

    PlayerState* CurrentPlayerState() const { return currentPlayerState.Get(); }

    // Shows form 1 (two-foot) or form 0 (four-foot).
    virtual void OnInit(bool isTwoFoot);
    // Hides every form, then shows the one at `index`.
    void SetActiveState(int index);
    void SetPosition(const engine::Vector3& v);
    void ChangeAnim(const std::string& animName);
    void ChangeIntValue(const std::string& animName, int value);
    void ResetAnim();
    void ChangeHat(CatUtilities::HatType hatType);
    void ChangeCatSkin(CatUtilities::CatSkinType catSkinType);
    void DespawnHat();
    engine::Transform* GetThrowFlamePoint() const;
    engine::Transform* GetLazePointLeftEye() const;
    engine::Transform* GetLazePointRightEye() const;

    void VisitFields(engine::FieldVisitor& v) override;

protected:
    engine::Ref<PlayerState> currentPlayerState;
};
