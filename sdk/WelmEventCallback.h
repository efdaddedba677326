#pragma once
#include <any>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/events/Delegate.h"
#include "sdk/OrderedMap.h"
#include "sdk/SdkEnums.h"

namespace QUAV {

// The data of an ad event by position: 0 the unit's id text (or unit index), 1 the event's
// value (ad object, error text, paid record; may be absent), 2 the placement text.
using AdEventData = std::vector<std::any>;
using AdEventHandler = engine::Delegate<void(AD_NETWORK, const AdEventData&)>;

// The placement convention: a placement is a text or null. A show given an empty text has no
// placement; an event's entry 2 holds a std::string when it is set and an empty std::any when null.
std::optional<std::string> GivenPlacement(const std::string& placement);
std::any PlacementEntry(const std::optional<std::string>& placement);

// The ad-event handlers of one format, by event.
class WelmEventCallback {
public:
    // Each event's combined handler, or null for an event with no handler.
    OrderedMap<AdUnitEvent, std::shared_ptr<AdEventHandler>> Event;

    // Enters every event, in value order, with no handler; existing handlers stay.
    void EnterAllEvents();
    // Combines `fn` into the event's handler (a later one runs after the earlier ones).
    template <class F>
    engine::Connection Add(AdUnitEvent e, F&& fn) {
        return Slot(e).Add(std::forward<F>(fn));
    }
    template <class T, class M>
    engine::Connection Add(AdUnitEvent e, T* target, M method) {
        return Slot(e).Add(target, method);
    }
    template <class T, class M>
    bool Remove(AdUnitEvent e, T* target, M method) {
        auto* h = Event.Find(e);
        return h && *h && (*h)->Remove(target, method);
    }
    bool Remove(AdUnitEvent e, const engine::Connection& c);
    bool HasHandler(AdUnitEvent e) const;
    size_t HandlerCount(AdUnitEvent e) const;
    // Raises the event's handler when it has one; exceptions reach the caller.
    void Invoke(AdUnitEvent e, AD_NETWORK network, const AdEventData& data) const;

private:
    AdEventHandler& Slot(AdUnitEvent e);
};

}  // namespace QUAV
