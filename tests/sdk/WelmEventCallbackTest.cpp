#include <any>
#include <string>
#include <vector>

#include "engine/core/Enum.h"
#include "sdk/WelmEventCallback.h"
#include "support/EngineFixture.h"

using namespace QUAV;

namespace {

class WelmEventCallbackTest : public testing_support::EngineTest {};

// Handlers of one event combine in the order they were added and hear the network and data;
// removing one leaves the others in their order.
TEST_F(WelmEventCallbackTest, HandlersCombineInOrderAndHearTheNetworkAndData) {
    WelmEventCallback cb;
    std::vector<std::string> trace;
    auto note = [&trace](const char* who) {
        return [&trace, who](AD_NETWORK n, const AdEventData& d) {
            trace.push_back(std::string(who) + ":" + engine::EnumName(n) + ":" + std::any_cast<std::string>(d.at(0)));
        };
    };
    cb.Add(AdUnitEvent::OnLoaded, note("first"));
    engine::Connection second = cb.Add(AdUnitEvent::OnLoaded, note("second"));
    cb.Add(AdUnitEvent::OnLoaded, note("third"));
    cb.Add(AdUnitEvent::OnClosed, note("closed"));
    cb.Invoke(AdUnitEvent::OnLoaded, AD_NETWORK::Max, AdEventData{std::string("unit")});
    EXPECT_EQ(trace, (std::vector<std::string>{"first:Max:unit", "second:Max:unit", "third:Max:unit"}));
    trace.clear();
    EXPECT_TRUE(cb.Remove(AdUnitEvent::OnLoaded, second));
    cb.Invoke(AdUnitEvent::OnLoaded, AD_NETWORK::Admob, AdEventData{std::string("u2")});
    EXPECT_EQ(trace, (std::vector<std::string>{"first:Admob:u2", "third:Admob:u2"}));
}

// Entering every event keeps the handlers already there, enters the rest in value order with
// none, and raising an event without a handler (entered, emptied or never entered) does nothing.
TEST_F(WelmEventCallbackTest, EnteringAllEventsKeepsHandlersAndRaisingWithNoneIsQuiet) {
    WelmEventCallback cb;
    int shows = 0;
    engine::Connection c = cb.Add(AdUnitEvent::OnShowed, [&shows](AD_NETWORK, const AdEventData&) { ++shows; });
    cb.EnterAllEvents();
    const auto all = engine::EnumValues<AdUnitEvent>();
    EXPECT_EQ(cb.Event.Count(), all.size());
    std::vector<AdUnitEvent> keys = cb.Event.Keys();
    EXPECT_EQ(keys.front(), AdUnitEvent::OnShowed) << "an event entered first keeps its place";
    std::vector<AdUnitEvent> rest(keys.begin() + 1, keys.end());
    std::vector<AdUnitEvent> expected;
    for (AdUnitEvent e : all)
        if (e != AdUnitEvent::OnShowed) expected.push_back(e);
    EXPECT_EQ(rest, expected);
    EXPECT_TRUE(cb.HasHandler(AdUnitEvent::OnShowed));
    cb.Invoke(AdUnitEvent::OnShowed, AD_NETWORK::Max, {});
    EXPECT_EQ(shows, 1);

    EXPECT_FALSE(cb.HasHandler(AdUnitEvent::OnPaid));
    EXPECT_NO_THROW(cb.Invoke(AdUnitEvent::OnPaid, AD_NETWORK::Max, {}));
    c.Disconnect();
    EXPECT_FALSE(cb.HasHandler(AdUnitEvent::OnShowed));
    EXPECT_NO_THROW(cb.Invoke(AdUnitEvent::OnShowed, AD_NETWORK::Max, {}));
    EXPECT_EQ(shows, 1);
    WelmEventCallback fresh;
    EXPECT_NO_THROW(fresh.Invoke(AdUnitEvent::OnRewarded, AD_NETWORK::Yandex, {}));
    EXPECT_EQ(fresh.Event.Count(), 0u) << "raising enters nothing";
}

}  // namespace
