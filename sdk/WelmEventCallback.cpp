/*
 * Stores one combined handler per ad event, created by Slot on the first Add. A table entry can be
 * missing or null, and both mean that nobody listens: Invoke then does nothing and Remove returns
 * false.
 */
#include "sdk/WelmEventCallback.h"

namespace QUAV {

std::optional<std::string> GivenPlacement(const std::string& placement) {
    if (placement.empty()) return std::nullopt;
    return placement;
}

std::any PlacementEntry(const std::optional<std::string>& placement) {
    if (!placement) return {};
    return *placement;
}

void WelmEventCallback::EnterAllEvents() {
    for (AdUnitEvent e : engine::EnumValues<AdUnitEvent>())
        if (!Event.ContainsKey(e)) Event.Set(e, nullptr);
}

AdEventHandler& WelmEventCallback::Slot(AdUnitEvent e) {
    auto* h = Event.Find(e);
    // Set may move the other entries, but each handler sits behind a shared_ptr, so the reference
    // returned here stays valid while its entry holds it.
    if (!h) h = &Event.Set(e, nullptr);
    if (!*h) *h = std::make_shared<AdEventHandler>();
    return **h;
}

bool WelmEventCallback::Remove(AdUnitEvent e, const engine::Connection& c) {
    auto* h = Event.Find(e);
    return h && *h && (*h)->Remove(c);
}

bool WelmEventCallback::HasHandler(AdUnitEvent e) const {
    auto* h = Event.Find(e);
    return h && *h && (*h)->HasHandlers();
}

size_t WelmEventCallback::HandlerCount(AdUnitEvent e) const {
    auto* h = Event.Find(e);
    return h && *h ? (*h)->Count() : 0;
}

void WelmEventCallback::Invoke(AdUnitEvent e, AD_NETWORK network, const AdEventData& data) const {
    auto* h = Event.Find(e);
    if (!h || !*h) return;
    auto keep = *h;  // a handler may replace the table's entry
    keep->Raise(network, data);
}

}  // namespace QUAV
