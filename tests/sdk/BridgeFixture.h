/*
 * Starts the engine on a temporary content folder and gives tests short ways to create a bridge,
 * step it through its fetch and inspect the simulated remote-config and analytics services. The
 * built-in and server tables share one key and each has one of its own, so kept, overwritten and
 * added keys can be told apart.
 */
#pragma once
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "sdk/remote/FireBaseBridge.h"
#include "support/EngineFixture.h"

namespace testing_support {

// A content folder whose configuration asset has a small built-in remote table.
class BridgeTest : public EngineTest {
protected:
    void SetUp() override {
        content_ = std::make_unique<TempFolder>();
        std::filesystem::create_directories(content_->path() / "resources");
        std::ofstream(content_->path() / "resources" / "QUAV_Data.json") << R"({"type": "QUAV.QUAV_Data",
          "FirebaseRemoteDatas": [{"key": "authored_only", "value": "5"}, {"key": "shared", "value": "built_in"}]})";
        settings_.contentFolder = content_->path();
        // The last point at which a subclass can change settings_ before the engine starts with
        // them.
        BeforeEngine();
        EngineTest::SetUp();
        client().SetServerTable({{"shared", "remote"}, {"remote_only", "0.5"}});
    }
    virtual void BeforeEngine() {}
    engine::RemoteConfigService& client() { return eng().Module<engine::RemoteConfigService>(); }
    engine::AnalyticsService& analytics() { return eng().Module<engine::AnalyticsService>(); }
    QUAV::FireBaseBridge* MakeBridge() {
        return engine::GameObject::Create("FireBaseBridge")->AddComponent<QUAV::FireBaseBridge>();
    }
    // Dependency check, fetch and activation each take the client's latency.
    void StepUntilFetched(QUAV::FireBaseBridge* b) {
        // Stops after 600 frames even if the flag is still down, so a test that depends on the
        // fetch has to check the flag itself.
        for (int i = 0; i < 600 && !b->isFetchDOne(); ++i) Step();
    }
    std::optional<engine::AnalyticsEvent> Sent(const std::string& name) {
        // Gives a copy of the first event with that name; later ones are passed over.
        for (auto& e : analytics().Journal())
            if (e.name == name) return e;
        return std::nullopt;
    }
    std::unique_ptr<TempFolder> content_;
};

}  // namespace testing_support
