/*
 * Checks the ad configuration asset in two ways: built in memory with CreateInstance, and read
 * from a JSON resource through QUAV_Data::Shared(). The first part looks up unit ids and networks
 * in a map keyed by ad format, including formats whose entry was removed. Its steps depend on
 * their order, because reading ids can add an entry to the map while reading a network does not.
 * The second part writes content files and checks key order, defaults for omitted fields and the
 * fallback when loading fails.
 */
#include <fstream>

#include "sdk/QUAV_Data.h"
#include "support/EngineFixture.h"

using namespace engine;
using namespace QUAV;

namespace {

AdUnitData Unit(AD_NETWORK n, std::string id) {
    AdUnitData u;
    u.network = n;
    u.UnitId = std::move(id);
    return u;
}

class QuavDataTest : public testing_support::EngineTest {};

TEST_F(QuavDataTest, UnitLookupsByFormatNetworkAndIndex) {
    auto* data = DataAsset::CreateInstance<QUAV_Data>();
    // The two Max units are not neighbours, so filtering by network has to skip over "c" and still
    // give "b" before "d".
    data->adUnits.At(AD_TYPE::Inter).AdUnitDatas = {Unit(AD_NETWORK::Admob, "a"), Unit(AD_NETWORK::Max, "b"),
                                                    Unit(AD_NETWORK::Base, "c"), Unit(AD_NETWORK::Max, "d")};
    // Leaves Native without an entry, unlike Banner, whose list is merely empty.
    data->adUnits.Remove(AD_TYPE::Native);
    using Ids = std::vector<std::string>;
    struct IdCase {
        AD_TYPE type;
        // With nullopt the ids of every network are wanted.
        std::optional<AD_NETWORK> net;
        Ids ids;
    };
    const IdCase idCases[] = {
        {AD_TYPE::Inter, AD_NETWORK::Max, {"b", "d"}},
        {AD_TYPE::Inter, std::nullopt, {"a", "b", "c", "d"}},
        {AD_TYPE::Inter, AD_NETWORK::Yandex, {}},
        {AD_TYPE::Banner, std::nullopt, {}},
        {AD_TYPE::Native, std::nullopt, {}},  // missing: gets an empty list
        {AD_TYPE::Native, AD_NETWORK::Max, {}},
    };
    for (const IdCase& c : idCases) EXPECT_EQ(data->getAdUnitIds(c.type, c.net), c.ids) << EnumName(c.type);
    EXPECT_TRUE(data->adUnits.ContainsKey(AD_TYPE::Native));
    // Two rows above ask for Native; the first adds the entry and the second finds it, so the
    // count is seven and not eight.
    EXPECT_EQ(data->adUnits.Count(), 7u) << "the missing format was added once";
    EXPECT_EQ(data->adUnits.Keys().back(), AD_TYPE::Native) << "added at the end";

    // Removed only after the id lookups, and expected to stay missing through all the network
    // lookups below.
    data->adUnits.Remove(AD_TYPE::Collapse);
    struct NetCase {
        AD_TYPE type;
        int index;
        const char* id;  // null: look up by index
        std::optional<AD_NETWORK> net;  // nullopt: out of range
    };
    // Inter holds Admob, Max, Base, Max, so index 3 gives Max while 4 and -1 are out of range. An
    // empty list throws as well, but a missing format answers Base whatever the index or id. An
    // unknown id such as "zz" also answers Base, the same result as the real match "c", so Base
    // alone does not prove that an id was found.
    const NetCase netCases[] = {
        {AD_TYPE::Inter, 0, nullptr, AD_NETWORK::Admob},
        {AD_TYPE::Inter, 3, nullptr, AD_NETWORK::Max},
        {AD_TYPE::Inter, 4, nullptr, std::nullopt},
        {AD_TYPE::Inter, -1, nullptr, std::nullopt},
        {AD_TYPE::Banner, 0, nullptr, std::nullopt},
        {AD_TYPE::Collapse, 5, nullptr, AD_NETWORK::Base},
        {AD_TYPE::Inter, 0, "c", AD_NETWORK::Base},
        {AD_TYPE::Inter, 0, "d", AD_NETWORK::Max},
        {AD_TYPE::Inter, 0, "zz", AD_NETWORK::Base},
        {AD_TYPE::Collapse, 0, "a", AD_NETWORK::Base},
    };
    for (const NetCase& c : netCases) {
        // Rows with an id leave the index at 0 and do not use it.
        if (c.id) {
            EXPECT_EQ(data->getAdNetOfID(c.type, std::string(c.id)), *c.net) << c.id;
        } else if (c.net) {
            EXPECT_EQ(data->getAdNetOfID(c.type, c.index), *c.net) << c.index;
        } else {
            EXPECT_THROW(data->getAdNetOfID(c.type, c.index), std::out_of_range) << c.index;
        }
    }
    EXPECT_FALSE(data->adUnits.ContainsKey(AD_TYPE::Collapse)) << "reads by network never add";
}

class QuavDataContentTest : public testing_support::ContentFolderTest {
protected:
    // Shared() reads this resource, so the text has to be written before the first call to it.
    void Write(const std::string& text) { WriteContent("resources/QUAV_Data.json", text); }
};

TEST_F(QuavDataContentTest, AuthoredMapsKeepTheirOrderAndOmittedFieldsKeepTheirDefaults) {
    // Maps are authored as arrays of key and value pairs, which carry an order. The keys z, a, m
    // are not in sorted order, so a map that sorted them would fail below.
    Write(R"({"type": "QUAV.QUAV_Data",
      "MEDIATION_NETWORK": "Max", "MrecsPosition": "Custom",
      "adUnits": [
        {"key": "Reward", "value": {"AdUnitDatas": [{"network": "Admob", "UnitId": "r0"}, {"network": "Max", "UnitId": "r1", "Size": [1, 0]}]}},
        {"key": "Aoa", "value": {"AdUnitDatas": [{"network": "Base", "UnitId": "a0", "Position": [50, 50]}]}}
      ],
      "FirebaseRemoteDatas": [{"key": "z", "value": "1"}, {"key": "a", "value": "2"}, {"key": "m", "value": "true"}]
    })");
    QUAV_Data* data = QUAV_Data::Shared();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(QUAV_Data::Shared(), data) << "one shared asset";
    EXPECT_EQ(data->MEDIATION_NETWORK, AD_NETWORK::Max);
    EXPECT_EQ(data->MrecsPosition, BannerPosition::Custom);
    EXPECT_EQ(data->BannerPosition, BannerPosition::CenterLeft);
    // An authored map replaces the seven default formats instead of being merged with them.
    EXPECT_EQ(data->adUnits.Keys(), (std::vector<AD_TYPE>{AD_TYPE::Reward, AD_TYPE::Aoa}));
    EXPECT_EQ(data->getAdUnitIds(AD_TYPE::Reward), (std::vector<std::string>{"r0", "r1"}));
    EXPECT_FLOAT_EQ(data->adUnits.At(AD_TYPE::Reward).AdUnitDatas[1].Size.x, 1.f);
    EXPECT_FLOAT_EQ(data->adUnits.At(AD_TYPE::Aoa).AdUnitDatas[0].Position.y, 50.f);
    EXPECT_EQ(data->FirebaseRemoteDatas.Keys(), (std::vector<std::string>{"z", "a", "m"}));
    // KeepTryReload is left out of the JSON, so it keeps its seven default entries.
    EXPECT_EQ(data->KeepTryReload.Count(), 7u);
    for (auto& e : data->KeepTryReload) EXPECT_TRUE(e.value);
}

TEST_F(QuavDataContentTest, AMissingOrBrokenAssetGivesTheDefaultsWithAnError) {
    // The first pass writes nothing and meets a missing file; the second gives adUnits a number
    // where a list belongs. The order matters, since the file stays once written. The cast gives
    // both elements one type, without which the list's type could not be deduced.
    for (const char* text : {static_cast<const char*>(nullptr), "{\"type\": \"QUAV.QUAV_Data\", \"adUnits\": 3}"}) {
        if (text) Write(text);
        // Capturing starts before the engine of this pass is built, so messages from its start are
        // included.
        LogCapture cap;
        Engine e(settings_);
        QUAV_Data* data = QUAV_Data::Shared();
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(QUAV_Data::Shared(), data);
        EXPECT_EQ(data->adUnits.Count(), 7u);
        EXPECT_TRUE(data->FirebaseRemoteDatas.Empty());
        EXPECT_TRUE(cap.Contains("[Pelmar3rdLib]==> QUAV_Data could not be loaded from the resources, using its defaults <=="));
    }
}

}  // namespace
