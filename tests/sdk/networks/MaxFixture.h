/*
 * Common ground for tests of the second network's modules: it builds the bridge over given units,
 * waits until their modules exist, and reads results back from the service journal and from the
 * recorded bridge events. A test calls Start first, since Module looks modules up through the
 * bridge that Start makes. Script may come before Start to shape the first loads, or after it to
 * shape later shows.
 */
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/services/MediationSdkService.h"
#include "sdk/networks/MaxFullScreenModules.h"
#include "sdk/networks/MaxViewModules.h"
#include "tests/sdk/AdBridgeFixture.h"

namespace testing_support {

// The bridge over units of the second network; the stand-in answers on the next frame.
class MaxModulesTest : public AdBridgeTest {
protected:
    // `beforeModules` runs once the bridge is made, before the network's modules are.
    void Start(std::vector<std::pair<QUAV::AD_TYPE, UnitList>> units, std::function<void()> beforeModules = nullptr) {
        // The formats are copied out first because the units are moved away on the next step but
        // are still needed for watching and waiting.
        std::vector<QUAV::AD_TYPE> formats;
        for (auto& [f, list] : units) formats.push_back(f);
        Units(std::move(units));
        MakeBridge();
        if (beforeModules) beforeModules();
        for (QUAV::AD_TYPE f : formats) Watch(f);
        ASSERT_TRUE(StepUntil([&] {
            for (QUAV::AD_TYPE f : formats)
                if (!Module<::AdUnitModule>(f)) return false;
            return true;
        }));
    }
    template <class M>
    M* Module(QUAV::AD_TYPE t) {
        // Null covers three cases: the network is not there yet, the format has no module, or the
        // module is not an M. Start polls on this result.
        QUAV::Init_* max = bridge().GetModule(QUAV::AD_NETWORK::Max);
        const auto* m = max ? max->AdUnitModule().Find(t) : nullptr;
        return m ? dynamic_cast<M*>(m->Get()) : nullptr;
    }
    void Script(const std::string& unitsJson) {
        std::string fault;
        ASSERT_TRUE(secondNetwork().units().Read(nlohmann::json::parse(unitsJson), "max.units",
                                                 engine::MediationSdkService::UnitRules(), fault))
            << fault;
    }
    // The stand-in's journal entries of `api` for the unit.
    std::vector<engine::ServiceCall> Calls(const std::string& api, const std::string& unitId) {
        // The unit is matched as a prefix of the arguments, so "inter-0" would also match a unit
        // named "inter-01".
        std::vector<engine::ServiceCall> out;
        for (auto& c : secondNetwork().Calls())
            if (c.api == api && c.arguments.rfind(unitId, 0) == 0) out.push_back(c);
        return out;
    }
    double Now() { return eng().timeState().unscaledTime; }
    // Loads are left out by default because reloads would otherwise mix with the events of a show.
    std::vector<QUAV::AdUnitEvent> EventKinds(QUAV::AD_TYPE format, bool withLoads = false) const {
        std::vector<QUAV::AdUnitEvent> out;
        for (auto& e : events_) {
            if (e.format != format || e.network != QUAV::AD_NETWORK::Max) continue;
            if (!withLoads && (e.event == QUAV::AdUnitEvent::OnLoaded || e.event == QUAV::AdUnitEvent::OnLoadFailed))
                continue;
            out.push_back(e.event);
        }
        return out;
    }
};

}  // namespace testing_support
