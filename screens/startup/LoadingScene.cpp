#include "screens/startup/LoadingScene.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/QualitySettings.h"
#include "engine/scene/SceneManager.h"
#include "engine/storage/Prefs.h"
#include "screens/ads/AdsManager.h"
#include "screens/ads/FirebaseEventLogger.h"
#include "screens/ads/FirebaseKeys.h"
#include "screens/ads/FirebaseLevelLogger.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/loading/LoadingManager.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(LoadingScene, engine::Behaviour, "LoadingScene");

using QUAV::AD_TYPE;
using QUAV::AdBridge;
using QUAV::FireBaseBridge;
using QUAV::LoadingManager;

void LoadingScene::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("IsShowAoaStart", IsShowAoaStart);
}

void LoadingScene::Start() {
    *showAoaAtEnd_ = IsShowAoaStart;
    // 1-3. The bar's time and conditions by the device's memory.
    const bool lowMemory = engine::SystemInfo::systemMemorySize() < kLowMemoryMb;
    float time = kLoadingTime;
    if (lowMemory) {
        engine::QualitySettings::SetQualityLevel(0);
        time = kLowMemoryLoadingTime;
    }
    LoadingManager* loading = LoadingManager::Instant();
    loading->SetMaxTimeLoading(time);
    if (!lowMemory) {
        // The callbacks below run after this scene is gone: they hold only what they need.
        std::shared_ptr<bool> showAoa = showAoaAtEnd_;
        loading->Init(2, [showAoa](const std::vector<bool>&) {
            if (*showAoa) AdBridge::Instant()->ShowAd(AD_TYPE::Aoa, AdsManager::AppOpenUnit(), nullptr, false, "");
        });
    } else {
        loading->Init(3, nullptr);
    }
    // 4-5. The fetch done, and the chosen app-open unit loaded.
    loading->DoneConditionSelf(0, [] { return FireBaseBridge::Instant()->isFetchDOne(); });
    loading->DoneConditionSelf(1, [] { return AdBridge::Instant()->IsAdLoaded(AD_TYPE::Aoa, AdsManager::AppOpenUnit()); });
    // 6. The app start.
    FireBaseBridge::Instant()->LogEventWithOneParam(FirebaseEventLogger::OPEN_APP);
    // 7. The app-open capping of both units.
    auto openCapping = [] { return FirebaseKeys::open_ad_capping_time().FloatValue(); };
    AdBridge::Instant()->SetCappingTime(openCapping, AD_TYPE::Aoa, false, 0);
    AdBridge::Instant()->SetCappingTime(openCapping, AD_TYPE::Aoa, false, 1);
    // 8. The town, in the background; it replaces this scene once ready.
    engine::SceneManager::LoadSceneAsync(kTownScene);
    // 9. The first launch.
    if (engine::Prefs::HasKey(Key_CanShowAOA)) {
        IsShowAoaStart = true;
        *showAoaAtEnd_ = true;
    } else {
        FirebaseLevelLogger::LogLevelStart(1, 0);
        engine::Prefs::SetInt(Key_CanShowAOA, 1);
    }
    // 10. The arming delay, by its literal key: a key the built-in table lacks must still be
    // asked for by name, or the answer would never come.
    const std::string key =
        engine::Prefs::HasKey(AdsManager::Key_FirstShowInter) ? "inter_ad_capping_time" : "delay_first_inters_ad_capping";
    FireBaseBridge::Instant()->GetValueRemoteAsync(key, [](engine::RemoteConfigValue value) {
        AdsManager::ArmInterstitialsAfter(static_cast<float>(value.DoubleValue()));
    });
}
