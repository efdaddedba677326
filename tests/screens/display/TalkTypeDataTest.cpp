/*
 * Loads the talk icon table and checks a lookup for each declared speaker and for two values
 * outside the enum.
 */
#include "engine/content/Resources.h"
#include "screens/display/TalkTypeData.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class TalkTypeDataTest : public testing_support::EngineTest {};

TEST_F(TalkTypeDataTest, EverySpeakerHasItsIconAndOtherValuesWarnAndGiveNone) {
    auto* data = Resources::Load<TalkTypeData>("TalkTypeData");
    ASSERT_NE(data, nullptr);
    // Walks the enum itself, so a speaker added without an icon fails here.
    for (TalkType t : EnumValues<TalkType>()) {
        Sprite* icon = data->GetIcon(t);
        ASSERT_NE(icon, nullptr) << EnumName(t);
        EXPECT_EQ(icon->path(), "Sprites/Talk/" + EnumName(t));
    }
    EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), 0);
    // Comes after the check for zero warnings, because each of these lookups logs one.
    for (int bad : {7, -1}) {
        EXPECT_EQ(data->GetIcon(static_cast<TalkType>(bad)), nullptr);
        EXPECT_TRUE(log().Contains("Icon not found for TalkType: " + std::to_string(bad))) << bad;
    }
}

}  // namespace
