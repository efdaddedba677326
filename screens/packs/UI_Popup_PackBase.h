#pragma once
#include <functional>
#include <vector>

#include "engine/events/IntEventChannelSO.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/hub/PackOffer.h"
#include "foundation/hub/PackageStaticData.h"
#include "foundation/ui/BaseGUI_ScaleAnim.h"
#include "foundation/ui/DelayedShow.h"
#include "screens/packs/PackageContent.h"

// The pack offer, a scene popup shown through the GM_UI queue: the pack is claimed by
// watching a rewarded ad. While it shows, UIManager's object is hidden and the display is
// told through OnPopupPackBaseActiveChange.
class UI_Popup_PackBase : public BaseGUI_ScaleAnim, public PackOffer {
public:
    static constexpr const char* kPlacement = "Shop pack";

    float fNothankDelay = 2.f;  // unscaled seconds before the decline button shows
    std::vector<PackageContent> arrPackageContent;
    engine::Ref<engine::Image> imgHeader;
    engine::Ref<engine::Image> imgGlow;
    engine::Ref<engine::Button> btnClaimByAds;
    engine::Ref<engine::Button> btnNothank;
    engine::Ref<engine::Button> btnEquiptRandom;
    engine::Ref<engine::IntEventChannelSO> UpdateSkillInterfaceEvent;
    PackageStaticData currentPackageData;

    // The base binding of the close buttons, then the claim, equip and decline buttons.
    void OnCreated() override;
    void OnActivated() override;
    void OnDeactivated() override;
    // The base scale-out with the callback, and at once the queue's close.
    void Close(std::function<void()> callback) override;
    virtual void OnClickBtnClaimByAds();

    // The row's header and glow, and only the content group of its kind.
    void Setup(const PackageStaticData& data) override;
    // The claim's grant of the current pack, at the first Watched answer of the request.
    void GrantCurrentPack();
    void OnClickAdsStarterPack();
    void OnClickAdsCatPack();
    // Equips one of the cat pack's three skins, drawn uniformly, and closes.
    void OnClickBtnEquiptRandom();
    // Only tells the display the offer is gone; the close buttons close it.
    void OnClickBtnNothank();

    void VisitFields(engine::FieldVisitor& v) override;

private:
    DelayedShow nothankShow_;
};
