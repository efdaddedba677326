// A remote-configuration table: read, fetch, activate, every view of every value.
#include <exception>

#include "FuzzSupport.h"
#include "engine/services/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Quiet();
    auto settings = fuzzing::Settings();
    auto file = settings.dataFolder / "remote.json";
    fuzzing::WriteFile(file, std::string_view(reinterpret_cast<const char*>(data), size));
    engine::Engine eng(settings);
    auto& svc = eng.Module<engine::RemoteConfigService>();
    svc.SetLatency(0.0);
    std::string error;
    if (!svc.UseServerFile(file, error)) return 0;
    svc.Fetch(0.0, [&svc](engine::RemoteTaskStatus) { svc.Activate(nullptr); });
    eng.StepFrames(3);
    for (const auto& [key, value] : svc.AllValues()) {
        (void)value.StringValue();
        (void)svc.GetValue(key).IsEmpty();
        // The number and boolean views throw on text they cannot read, as documented.
        try { (void)value.BooleanValue(); } catch (const std::exception&) {}
        try { (void)value.DoubleValue(); } catch (const std::exception&) {}
        try { (void)value.LongValue(); } catch (const std::exception&) {}
    }
    return 0;
}
