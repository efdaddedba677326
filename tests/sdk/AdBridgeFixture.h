#pragma once
#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/services/MediationSdkService.h"
#include "engine/services/MobileAdsService.h"
#include "engine/ui/UITestDriver.h"
#include "sdk/QUAV_Data.h"
#include "sdk/bridge/AdBridge.h"
#include "sdk/networks/Init_.h"
#include "sdk/networks/SimulatedAdDraws.h"
#include "support/EngineFixture.h"

namespace testing_support {

// What a show callback heard, with the frame of each state.
struct ShowLog {
    std::vector<std::pair<int, QUAV::AdUnitState>> states;
    std::vector<int64_t> frames;
    QUAV::AdShowCallback Callback() {
        return [this](int id, QUAV::AdUnitState s) {
            states.emplace_back(id, s);
            frames.push_back(engine::Engine::Current().timeState().frameCount);
        };
    }
    std::vector<QUAV::AdUnitState> States() const {
        std::vector<QUAV::AdUnitState> out;
        for (auto& [id, s] : states) out.push_back(s);
        return out;
    }
};

// One ad event as a handler of the bridge's tables saw it.
struct SeenEvent {
    QUAV::AD_TYPE format;
    QUAV::AdUnitEvent event;
    QUAV::AD_NETWORK network;
    QUAV::AdEventData data;
    int64_t frame;
    std::string Text(size_t i) const {
        if (i >= data.size()) return "<absent>";
        if (auto* s = std::any_cast<std::string>(&data[i])) return *s;
        if (auto* n = std::any_cast<int>(&data[i])) return std::to_string(*n);
        return "<other>";
    }
};

// A fresh engine over the game's content: the "AD/" templates and the configuration asset,
// whose unit table a test may replace before making the bridge. The simulated network's
// draws can be scripted; the outside networks answer on the next frame unless told otherwise.
class AdBridgeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        driver_ = std::make_unique<engine::UITestDriver>(eng());
    }
    void TearDown() override {
        for (auto type : registered_) engine::TypeRegistry::Unregister(type);
        driver_.reset();
        EngineTest::TearDown();
    }

    QUAV::QUAV_Data& data() { return *QUAV::QUAV_Data::Shared(); }
    QUAV::SimulatedAdDraws& draws() { return eng().Module<QUAV::SimulatedAdDraws>(); }
    engine::MobileAdsService& firstNetwork() { return eng().Module<engine::MobileAdsService>(); }
    engine::MediationSdkService& secondNetwork() { return eng().Module<engine::MediationSdkService>(); }
    engine::UITestDriver& driver() { return *driver_; }

    // Replaces the whole unit table: every format empty except those given.
    using UnitList = std::vector<std::pair<QUAV::AD_NETWORK, std::string>>;
    void Units(std::vector<std::pair<QUAV::AD_TYPE, UnitList>> table) {
        data().adUnits.Clear();
        for (QUAV::AD_TYPE t : engine::EnumValues<QUAV::AD_TYPE>()) data().adUnits.Set(t, {});
        for (auto& [format, units] : table) {
            QUAV::ListAdUnitData list;
            for (auto& [net, id] : units) {
                QUAV::AdUnitData u;
                u.network = net;
                u.UnitId = id;
                list.AdUnitDatas.push_back(u);
            }
            data().adUnits.Set(format, std::move(list));
        }
    }

    QUAV::AdBridge* MakeBridge() {
        bridge_ = engine::GameObject::Create("AdBridge")->AddComponent<QUAV::AdBridge>();
        return bridge_;
    }
    QUAV::AdBridge& bridge() { return *bridge_; }

    // Records every event of the format's table.
    void Watch(QUAV::AD_TYPE format) {
        for (QUAV::AdUnitEvent e : engine::EnumValues<QUAV::AdUnitEvent>())
            bridge().Callbacks.At(format).Add(e, [this, format, e](QUAV::AD_NETWORK n, const QUAV::AdEventData& d) {
                events_.push_back({format, e, n, d, eng().timeState().frameCount});
            });
    }
    std::vector<SeenEvent> EventsOf(QUAV::AdUnitEvent e) const {
        std::vector<SeenEvent> out;
        for (auto& s : events_)
            if (s.event == e) out.push_back(s);
        return out;
    }

    // Registers a class for this test only.
    template <class T, class Base>
    void RegisterForTest(const std::string& fullName) {
        engine::TypeRegistry::Register<T, Base>(fullName);
        registered_.push_back(typeid(T));
    }

    // Steps until `pred` holds, at most `frames` frames; whether it held.
    template <class P>
    bool StepUntil(P pred, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (pred()) return true;
            Step();
        }
        return pred();
    }

    std::unique_ptr<engine::UITestDriver> driver_;
    QUAV::AdBridge* bridge_ = nullptr;
    std::vector<SeenEvent> events_;
    std::vector<std::type_index> registered_;
};

}  // namespace testing_support
