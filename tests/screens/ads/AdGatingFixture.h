#pragma once
#include <string>
#include <vector>

#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/ui/Text.h"
#include "screens/ads/AdsManager.h"
#include "sdk/remote/FireBaseBridge.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace ad_gating {

// The game's ad content with a live bridge and a town's AdsManager; every simulated load and
// show succeeds unless a test scripts otherwise.
class AdGatingTest : public testing_support::AdBridgeTest {
protected:
    void SetUp() override {
        AdBridgeTest::SetUp();
        draws().Script(std::vector<int>(2000, 1));
    }

    // The bridge, with its units loaded when `loaded`.
    void MakeLoadedBridge(bool loaded = true) {
        MakeBridge();
        Step();
        if (loaded) StepSeconds(1.1f);
    }
    AdsManager* MakeManager(bool creative = false) {
        auto* go = engine::GameObject::Create("AdsManager");
        go->SetActive(false);
        manager_ = go->AddComponent<AdsManager>();
        manager_->isCreative = creative;
        go->SetActive(true);
        Step();  // its scene start
        return manager_;
    }
    AdsManager& manager() { return *manager_; }

    // The remote-configuration bridge: the one tracking made when it sent a unit's first event,
    // else a new one.
    QUAV::FireBaseBridge* Firebase() {
        if (auto* fb = QUAV::FireBaseBridge::TryGetInstance()) return fb;
        return engine::GameObject::Create("FireBaseBridge")->AddComponent<QUAV::FireBaseBridge>();
    }
    QUAV::FireBaseBridge* MakeFetchedFirebase() {
        auto* fb = Firebase();
        for (int i = 0; i < 600 && !fb->isFetchDOne(); ++i) Step();
        return fb;
    }
    engine::RemoteConfigService& remote() { return eng().Module<engine::RemoteConfigService>(); }
    void SetStored(const std::string& key, const std::string& value) { data().FirebaseRemoteDatas.Set(key, value); }

    int ShowCalls(const std::string& format) { return log().Count("[Pelmar3rdLib]==> AdBridge Call Show Ad " + format + "!"); }
    // Whether a simulated ad's caption names the unit id.
    static bool CaptionNames(const std::string& unitId) {
        for (engine::Text* t : engine::FindObjectsOfType<engine::Text>())
            if (t->text().find(" ID: " + unitId + " ") != std::string::npos) return true;
        return false;
    }

    AdsManager* manager_ = nullptr;
};

}  // namespace ad_gating
