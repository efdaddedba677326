/*
 * Checks when destroying an item makes a character speak, and who speaks. Tests load a zone of
 * one-piece items, destroy them one by one, and watch the conversation manager's gate: it is open
 * before a line and closed after one. Two things decide a line, the ten-second pacing and a
 * percentage chance, and a test fixes one of them to examine the other.
 */
#include <string>
#include <vector>

#include "ItemKit.h"
#include "engine/ui/UITestDriver.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"
#include "screens/display/TalkType.h"

using namespace engine;

namespace {

class ConversationTest : public items_test::ItemKitTest {
protected:
    void SetUp() override {
        ItemKitTest::SetUp();
        data_ = DataAsset::CreateInstance<ItemDestroyConversationData>();
        data_->itemDestroyConversation = {"Who broke this?", "My flowers!"};
        talk_ = ConversationManager::Instant();
        talk_->itemDestroyConversationData = data_;
    }
    // `count` one-piece items in one zone, named I0, I1, ...
    void LoadItems(int count, const std::string& zoneTalkType = "Null") {
        std::string items;
        for (int i = 0; i < count; ++i) {
            if (i) items += ",";
            // Items stand in rows of ten: number 23 gets position [3, 0.5, 6].
            items += ItemJson("I" + std::to_string(i), 1, "Type_1", 2, "",
                              "[" + std::to_string(i % 10) + ", 0.5, " + std::to_string(4 + i / 10) + "]");
        }
        ItemInZone* zone = LoadZone(items, false);
        EnumParse(zoneTalkType, zone->talkType);
        zone->InitializeItems();
    }
    // Kills item i; true when it started a chat line.
    bool Kill(int i) {
        // A line is recognised by the gate going from open to closed during the hit. If it was
        // closed beforehand the result is false.
        const bool could = talk_->CanTalk();
        ItemById("I" + std::to_string(i))->OnHit(1000.f);
        return could && !talk_->CanTalk();
    }
    GamePlayUI* Display() { return UIManager::TryGetInstance()->GetUI<GamePlayUI>(); }

    ItemDestroyConversationData* data_ = nullptr;
    ConversationManager* talk_ = nullptr;
};

TEST_F(ConversationTest, AtMostOneLinePerTenSecondsCountingFromTheLastOne) {
    // A chance of 100 takes luck out, leaving the pacing as the one limit on a death per second.
    data_->chanceTalk = 100;
    LoadItems(35);
    std::vector<int> lineTimes;
    for (int second = 0; second < 35; ++second) {
        if (Kill(second)) lineTimes.push_back(second);
        StepSeconds(1.f);
    }
    ASSERT_GE(lineTimes.size(), 2u);
    EXPECT_GE(lineTimes.front(), 10) << "none in the first ten seconds";
    // Deaths fall on whole seconds, so a gap above 10 means at least 11. Starting at 10, lines
    // could come at 10, 21 and 32, which makes three in 35 seconds.
    for (size_t i = 1; i < lineTimes.size(); ++i) EXPECT_GT(lineTimes[i] - lineTimes[i - 1], 10);
    EXPECT_EQ(lineTimes.size(), 3u);
    GamePlayUI* display = Display();
    ASSERT_TRUE(display);
    const std::string text = UITestDriver::TextOf(display->chatText->gameObject());
    EXPECT_TRUE(text == "Who broke this?" || text == "My flowers!") << text;
    EXPECT_EQ(UITestDriver::SpriteOf(display->iconTalk->gameObject()), "Sprites/Talk/Owner");
}

TEST_F(ConversationTest, AboutHalfOfTheAllowedDeathsStartALine) {
    LoadItems(80);
    int shown = 0;
    for (int i = 0; i < 80; ++i) {
        talk_->canTalk = true;  // the pacer has just opened
        shown += Kill(i) ? 1 : 0;
    }
    // Around 40 of 80 are expected. The band of 12 either way is about 2.7 standard deviations for
    // independent even draws, so a rare random miss is possible.
    EXPECT_GE(shown, 28);
    EXPECT_LE(shown, 52);
    data_->chanceTalk = 0;
    LoadItems(5);
    for (int i = 0; i < 5; ++i) {
        talk_->canTalk = true;
        EXPECT_FALSE(Kill(i));
    }
}

TEST_F(ConversationTest, TheSpeakerFollowsTheCatsLevelAndFromFifteenTheZones) {
    struct Case {
        int level;
        const char* speaker;
    };
    data_->chanceTalk = 100;
    LoadItems(8, "Chef");
    int i = 0;
    // The levels sit on both sides of each change: 5 and 6, 10 and 11, 14 and 15. From 15 on, the
    // speaker is the zone's own talk type, Chef here.
    for (const Case& c : {Case{1, "Owner"}, Case{5, "Owner"}, Case{6, "Dog"}, Case{10, "Dog"}, Case{11, "Cow"},
                          Case{14, "Cow"}, Case{15, "Chef"}, Case{30, "Chef"}}) {
        LevelTo(c.level);
        // Reopens the gate that the previous line closed, so no waiting is needed between cases.
        talk_->canTalk = true;
        EXPECT_TRUE(Kill(i++)) << c.level;
        EXPECT_EQ(UITestDriver::SpriteOf(Display()->iconTalk->gameObject()), std::string("Sprites/Talk/") + c.speaker)
            << c.level;
    }
}

TEST_F(ConversationTest, ThePacerOpensAfterTenSecondsAndResetsOnRequest) {
    talk_->ResetCampingTime();
    StepSeconds(10.5f);
    EXPECT_TRUE(talk_->CanTalk());
    talk_->ResetCampingTime();
    EXPECT_FALSE(talk_->CanTalk());
    EXPECT_FLOAT_EQ(talk_->lastTalkTime, 0.f);
    // Without conversation data the chance always fails and the chat text is empty, so callers
    // need no null check of their own.
    talk_->itemDestroyConversationData = nullptr;
    EXPECT_FALSE(talk_->GetChance());
    EXPECT_EQ(talk_->GetRandomChatFromList(), "");
}

}  // namespace
