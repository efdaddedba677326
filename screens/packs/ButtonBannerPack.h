#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "foundation/core/EPackType.h"
#include "foundation/hub/PackageStaticData.h"

// The display's pack banner: lists every pack whose remote level the cat has reached and that
// was not claimed, shows the one pack or slides between two, and opens the offer of the pack
// on show when tapped. Hidden until a pack is listed.
class ButtonBannerPack : public engine::Behaviour {
public:
    float _fRefreshRate = 5.f;    // seconds between slides while two packs are listed
    float _fSlipDuration = 0.5f;  // seconds of one slide
    float _fWidth = 0.f;          // slide distance, local units
    engine::Ref<engine::Button> _btnBannerPack;
    engine::Ref<engine::Image> _imgBanner_1;
    engine::Ref<engine::Image> _imgBanner_2;
    bool _bCurrentFirstBannerImage = true;  // true: _imgBanner_2 slides in next
    PackageStaticData _bannerPackDataCurrent;
    PackageStaticData _bannerPackDataNext;
    std::vector<PackageStaticData> _listBannerPackData;

    void OnCatLevelChange(int from, int to) { OnCatLevelChange(from, to, false); }
    void OnCatLevelChange(int from, int to, bool forceRefreshBanner);
    // Rebuilds the list from empty, one remote read per row; `callBack` runs once every row
    // has answered (an empty answer counts).
    void RefreshPackageList(std::function<void()> callBack);
    void OnClaimBannerPack(EPackType packType);
    void OnClickBtnBannerPack();
    // Slides the next pack in; nothing while the list is empty.
    void RefreshBanner();
    // A random listed row other than the current pack's kind when there is one; also the next pack.
    PackageStaticData GetRandomBannerPackData();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    struct Refresh {
        size_t rows = 0;
        size_t answered = 0;
        std::function<void()> callBack;
    };
    engine::Task<void> ReadRow(PackageStaticData row, std::shared_ptr<Refresh> refresh);
    void SetShown(bool shown);
    // The id of slide tween 1 or 2.
    std::string TweenId(int n) const;
    bool subscribed_ = false;
};
