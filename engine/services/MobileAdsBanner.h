#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "engine/services/BannerPlacement.h"
#include "engine/services/MobileAdsService.h"

namespace engine {

ENGINE_ENUM(AdSizeKind, int, Standard = 0, MediumRectangle = 1, AnchoredAdaptive = 2)

// A banner view's size in density-independent units.
struct AdSize {
    AdSizeKind kind = AdSizeKind::Standard;
    int width = 320;
    int height = 50;
    bool operator==(const AdSize&) const = default;

    // Asks the anchored adaptive size for the full screen width.
    static constexpr int kFullWidth = -1;

    static AdSize Banner() { return {AdSizeKind::Standard, 320, 50}; }
    static AdSize MediumRectangle() { return {AdSizeKind::MediumRectangle, 300, 250}; }
    // The anchored adaptive size for the current orientation at `width` (kFullWidth: the
    // screen's); the network works out the rest when the view is made.
    static AdSize CurrentOrientationAnchoredAdaptive(int width) { return {AdSizeKind::AnchoredAdaptive, width, 0}; }
};

// A banner view of the first network: made once for a unit at a size and a fixed place or a
// point (density-independent units from the top-left corner); every load replaces its ad in
// place. A destroyed view raises nothing more. Calls are made on the main thread; events come
// by the network's delivery mode.
class BannerView : public std::enable_shared_from_this<BannerView> {
public:
    BannerView(MobileAdsService& service, std::string unitId, AdSize size, std::optional<BannerAdPosition> position,
               int xDp, int yDp, int serial);

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();

    // ---- queries
    const std::string& unitId() const { return unitId_; }
    int serial() const { return serial_; }
    AdSize size() const { return size_; }
    // None for a view made at a point.
    std::optional<BannerAdPosition> position() const { return position_; }
    int xDp() const { return xDp_; }
    int yDp() const { return yDp_; }
    bool visible() const;
    bool destroyed() const;
    int loads() const;
    // Every request loaded into the view, in order.
    std::vector<AdRequest> requests() const;

    AdEventHandlers<> OnBannerAdLoaded;
    AdEventHandlers<AdError> OnBannerAdLoadFailed;
    AdEventHandlers<AdValue> OnAdPaid;
    AdEventHandlers<> OnAdImpressionRecorded;
    AdEventHandlers<> OnAdClicked;
    AdEventHandlers<> OnAdFullScreenContentOpened;
    AdEventHandlers<> OnAdFullScreenContentClosed;

private:
    friend class MobileAdsService;
    // "Banner banner-0 #1": the journal's name of the view.
    std::string Name() const;
    // The ad of load `generation` is still the view's, and the view is not destroyed.
    bool Current(int generation) const;
    void Play(int generation, const AdTimedAction& action);

    MobileAdsService& service_;
    const std::string unitId_;
    const AdSize size_;
    const std::optional<BannerAdPosition> position_;
    const int xDp_, yDp_;
    const int serial_;
    mutable std::mutex mutex_;
    bool visible_ = false;
    bool destroyed_ = false;
    int generation_ = 0;  // counts loads; a later load's ad replaces the earlier one
    std::vector<AdRequest> requests_;
};

}  // namespace engine
