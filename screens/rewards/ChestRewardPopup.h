#pragma once
#include <vector>

#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Image.h"
#include "foundation/core/EPackType.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"
#include "gameplay/data/SkillData.h"

// The content group that shows one pack kind's contents.
struct ChestContent {
    EPackType packType = EPackType::StarterPack;
    engine::Ref<engine::GameObject> objContent;

    void VisitFields(engine::FieldVisitor& v) {
        v.Field("packType", packType);
        v.Field("objContent", objContent);
    }
};

// The opened chest: one random skill charge for free, or its pack's contents for a rewarded
// ad. Closing it takes the dropped chest out of the town.
class ChestRewardPopup : public UICanvas {
public:
    static constexpr float kCloseDelay = 0.3f;
    static constexpr const char* kPlacement = "Popup Chest Of Reward";

    engine::Ref<SkillData> skillData;
    engine::Ref<ButtonBase> getItBtn;   // the free claim
    engine::Ref<ButtonBase> randomBtn;  // the ad claim
    engine::Ref<engine::Image> reward_free;
    std::vector<ChestContent> _arrChestContent;
    SkillDetail* skillDetail_free = nullptr;
    SkillDetail* skillDetail_Ads = nullptr;  // null when no other skill than the free one exists
    EPackType _ePackType = EPackType::StarterPack;
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;

    using UICanvas::Setup;
    // Stores the kind and shows its content group only (the surprise pack draws its contents).
    void Setup(EPackType ePackType);
    // The base open, the MREC, the sound, the two draws and the free icon.
    void Open() override;
    // The base close, the MREC hidden and the dropped chest taken back.
    void Close(float delayTime) override;

    void OnGetItBtn();
    void OnRandomBtnBtn();
    // What a Watched ad grants: Close(0), then the kind's table.
    void OnAdSuccess();
    // The kind's grant; throws std::out_of_range for a kind outside the enumeration.
    void GrantPack(EPackType kind);
    // The Normal pack's charges for a draw r in [0, 100): 1 below 50, 2 below 80, else 3.
    static int NormalPackAmount(int r);

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
