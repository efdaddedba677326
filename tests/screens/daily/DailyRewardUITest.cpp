/*
 * Runs the daily reward screen of the town's display with a settable clock and checks claims, cell
 * marks and the refresh routine. A claim compares the local date with the stored last claim, pays
 * the current day's cell, then stores the date and the next day, wrapping after seven. The refresh
 * methods paint the cells from that stored day, and a routine that runs while the screen is open
 * notices a change of date. Stored values carry this state between steps, so the tests set or
 * delete them before acting.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/MoneySystem.h"
#include "screens/daily/DailyRewardUI.h"
#include "tests/screens/display/TownDisplayFixture.h"

using namespace engine;
using town_display::TownDisplayTest;

namespace {

// Unix seconds of "YYYY-MM-DDTHH:MM" with a local offset of 0.
int64_t At(const std::string& text) {
    // The fields are cut at fixed positions, so month, day, hour and minute need two digits. For
    // "2026-03-01T23:59" the time part adds 23 * 3600 + 59 * 60 = 86340 seconds, one minute short
    // of the next day.
    DateTime d;
    EXPECT_TRUE(DateTime::ParseDate(text.substr(0, 10), d)) << text;
    return d.DaysSinceEpoch() * 86400 + std::stoi(text.substr(11, 2)) * 3600 + std::stoi(text.substr(14, 2)) * 60;
}

class DailyRewardUITest : public TownDisplayTest {
protected:
    // With an offset of 0 the local date changes exactly at UTC midnight, which the claim and
    // midnight tests count on. The size checks matter too, as cells and reward rows are indexed
    // with the same number.
    void SetUp() override {
        TownDisplayTest::SetUp();
        eng().clock().SetUtcOffset(0);
        Transform* t = hud().transform()->Find("DailyRewardUI");
        ASSERT_NE(t, nullptr);
        daily_ = t->gameObject()->GetComponent<DailyRewardUI>();
        ASSERT_NE(daily_, nullptr);
        ASSERT_EQ(daily_->days.size(), 7u);
        ASSERT_EQ(daily_->dailyRewardDatas.size(), 7u);
    }
    void SetClock(const std::string& text) { eng().clock().SetUtc(At(text)); }
    int Coins() { return MoneySystem::Instant()->GetCurrentMoneyAmount(); }
    int Amount(int cell) const { return daily_->dailyRewardDatas[cell].amount; }
    GameObject* DailyButton() { return hud().transform()->Find("TopPanel/DailyButton")->gameObject(); }
    static const Sprite* SpriteOn(const GameObject* go) { return go->GetComponent<Image>()->sprite(); }
    bool Open() const { return UITestDriver::IsActive(daily_->gameObject()); }
    DailyRewardUI* daily_ = nullptr;
};

TEST_F(DailyRewardUITest, TheRowsGrowAndTheCellsAreWired) {
    // Strictly growing amounts also let the coins gained by a single claim identify the cell that
    // was paid.
    for (int i = 1; i < 7; ++i) EXPECT_GT(Amount(i), Amount(i - 1));
    for (auto& cell : daily_->days) {
        ASSERT_TRUE(cell);
        EXPECT_TRUE(cell->bg && cell->bgSprite && cell->icon && cell->text && cell->day && cell->tickObject);
    }
    for (auto* s : {&daily_->claimedSprite, &daily_->claimedSpriteday7, &daily_->todaySprite, &daily_->tomorrowSprite,
                    &daily_->claimedBtnSprite})
        EXPECT_TRUE(*s);
    EXPECT_FALSE(Open()) << "stored inactive";
}

TEST_F(DailyRewardUITest, ClaimsFollowTheLocalCalendarDay) {
    struct Claim {
        const char* at;
        bool allowed;
    };
    struct Row {
        const char* name;
        // An unset value means the key is absent, as for a player who has never claimed.
        std::optional<std::string> lastClaimDate;
        std::optional<int> currentDay;
        std::vector<Claim> claims;
        int cellsClaimed[3];  // the cells whose coins are added, -1 for none
        int currentDayAfter;
        const char* lastClaimDateAfter;
        // Warnings expected over the whole row; the malformed date is the one case that logs any.
        int warnings;
    };
    // A claim needs a date later than the stored one, so a clock set back is refused until the day
    // after the last claim. Missed days do not reset the progress: day 3 is still paid after a
    // gap. A stored day out of range is wrapped into 0 to 6: 9 pays cell 2 and stores 3, while -1
    // pays cell 6 and stores 0. A date that cannot be read does not block the claim.
    const Row rows[] = {
        {"first claim ever", {}, {}, {{"2026-03-01T10:00", true}}, {0, -1, -1}, 1, "2026-03-01", 0},
        {"same day", {}, {}, {{"2026-03-01T08:00", true}, {"2026-03-01T20:00", false}}, {0, -1, -1}, 1, "2026-03-01", 0},
        {"23:59 then 00:01", {}, {}, {{"2026-03-01T23:59", true}, {"2026-03-02T00:01", true}}, {0, 1, -1}, 2, "2026-03-02", 0},
        {"clock set back a day", "2026-03-05", 2,
         {{"2026-03-04T12:00", false}, {"2026-03-05T23:00", false}, {"2026-03-06T00:00", true}}, {2, -1, -1}, 3, "2026-03-06", 0},
        {"three days missed", "2026-03-01", 3, {{"2026-03-05T09:00", true}}, {3, -1, -1}, 4, "2026-03-05", 0},
        {"the seventh cell wraps", "2026-03-01", 6, {{"2026-03-02T09:00", true}}, {6, -1, -1}, 0, "2026-03-02", 0},
        {"malformed date", "03/01/2026", 1, {{"2026-03-01T10:00", true}}, {1, -1, -1}, 2, "2026-03-01", 1},
        {"current day 9", {}, 9, {{"2026-03-01T10:00", true}}, {2, -1, -1}, 3, "2026-03-01", 0},
        {"current day -1", {}, -1, {{"2026-03-01T10:00", true}}, {6, -1, -1}, 0, "2026-03-01", 0},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        for (const char* key : {"LastClaimDate", "CurrentDay", "LastClaimedDay"}) Prefs::DeleteKey(key);
        if (r.lastClaimDate) Prefs::SetString("LastClaimDate", *r.lastClaimDate);
        if (r.currentDay) Prefs::SetInt("CurrentDay", *r.currentDay);
        log().Clear();
        const int before = Coins();
        int refusals = 0;
        for (const Claim& c : r.claims) {
            SetClock(c.at);
            // The handler is called directly on the closed screen, so a refusal comes from its own
            // date check and not from a disabled button.
            daily_->OnClaimBtn();
            if (!c.allowed) ++refusals;
        }
        int expected = 0;
        for (int cell : r.cellsClaimed)
            if (cell >= 0) expected += Amount(cell);
        EXPECT_EQ(Coins() - before, expected);
        // The fallback of -99 keeps a missing key from passing as an expected day 0.
        EXPECT_EQ(Prefs::GetInt("CurrentDay", -99), r.currentDayAfter);
        EXPECT_EQ(Prefs::GetString("LastClaimDate"), r.lastClaimDateAfter);
        EXPECT_EQ(log().Count("You can only claim once per day."), refusals);
        EXPECT_EQ(log().CountAtLevel(LogLevel::Warning), r.warnings);
        EXPECT_EQ(log().CountAtLevel(LogLevel::Error), 0);
    }
}

TEST_F(DailyRewardUITest, TheThreeRefreshesMarkTheCellsAroundTheCurrentDay) {
    // Each cell as "background|label|tick": C claimed, C7 claimed seventh, T today, M tomorrow,
    // N neutral, - the mark set before the refresh (unchanged).
    struct Case {
        const char* refresh;
        int c;
        std::vector<std::string> cells;
    };
    // UpdateUI paints all the cells, while the other two leave the backgrounds of later cells
    // alone. UpdateDayUI marks the current cell as tomorrow's, which fits the state after a claim,
    // when the stored day has already moved on. The seventh cell keeps its background in all these
    // rows; with day 6 stored, UpdateUI changes just its label to Today.
    const std::vector<Case> cases = {
        {"UpdateUI", 0, {"T|Today|0", "M|Tomorrow|0", "N|Day 3|0", "N|Day 4|0", "N|Day 5|0", "N|Day 6|0", "N|Day 7|0"}},
        {"UpdateUI", 5, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "T|Today|0", "-|Day 7|0"}},
        {"UpdateUI", 6, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "C|Day 6|1", "-|Today|0"}},
        {"TodayUI", 0, {"T|Today|0", "M|Tomorrow|0", "-|Day 3|0", "-|Day 4|0", "-|Day 5|0", "-|Day 6|0", "-|Day 7|0"}},
        {"TodayUI", 5, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "T|Today|0", "-|Day 7|0"}},
        {"TodayUI", 6, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "C|Day 6|1", "-|Day 7|0"}},
        {"UpdateDayUI", 0, {"M|Tomorrow|0", "-|Day 2|0", "-|Day 3|0", "-|Day 4|0", "-|Day 5|0", "-|Day 6|0", "-|Day 7|0"}},
        {"UpdateDayUI", 5, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "M|Tomorrow|0", "-|Day 7|0"}},
        {"UpdateDayUI", 6, {"C|Day 1|1", "C|Day 2|1", "C|Day 3|1", "C|Day 4|1", "C|Day 5|1", "C|Day 6|1", "-|Day 7|0"}},
    };
    // Sprites are compared by identity. An unexpected one is returned by name, so that a failed
    // comparison says what was drawn.
    auto code = [&](const Sprite* s) -> std::string {
        if (!s) return "-";
        if (s == daily_->claimedSprite.Get()) return "C";
        if (s == daily_->claimedSpriteday7.Get()) return "C7";
        if (s == daily_->todaySprite.Get()) return "T";
        if (s == daily_->tomorrowSprite.Get()) return "M";
        if (s == daily_->days[0]->bgSprite.Get()) return "N";
        return s->name();
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.refresh) + " c=" + std::to_string(k.c));
        // Clearing the background and writing a label no row expects makes leftovers from the
        // previous case visible: "-" then means the refresh did not touch the background, and a
        // label it skipped would read "mark".
        for (auto& cell : daily_->days) cell->SetState(nullptr, "mark");
        Prefs::SetInt("CurrentDay", k.c);
        if (k.refresh == std::string("UpdateUI")) daily_->UpdateUI();
        else if (k.refresh == std::string("TodayUI")) daily_->TodayUI();
        else daily_->UpdateDayUI();
        for (int i = 0; i < 7; ++i) {
            E_Rewards* cell = daily_->days[i].Get();
            const std::string got = code(cell->bg->sprite()) + "|" + cell->day->text() + "|" +
                                    (cell->tickObject->activeSelf() ? "1" : "0");
            EXPECT_EQ(got, k.cells[i]) << "cell " << i;
            EXPECT_EQ(cell->text->text(), std::to_string(Amount(i)));
        }
    }
}

TEST_F(DailyRewardUITest, AScreenOpenAcrossMidnightRefreshesAndCanClaimAgain) {
    SetClock("2026-03-01T23:59");
    driver().Click(DailyButton());
    ASSERT_TRUE(Open());
    EXPECT_EQ(log().Count("lololo"), 1) << "the first pass runs at once";
    EXPECT_TRUE(log().Contains("2026-03-01   dayly"));
    EXPECT_TRUE(log().Contains("0001-01-01   dayly"));
    EXPECT_EQ(Prefs::GetString("LastCheckedDate"), "2026-03-01");
    const int before = Coins();
    driver().Click(daily_->claimBtn->gameObject());
    EXPECT_EQ(Coins(), before + Amount(0));
    StepSeconds(0.5f);
    EXPECT_FALSE(Open()) << "closed 0.5 s after the claim";

    driver().Click(DailyButton());
    ASSERT_TRUE(Open());
    // Reopening on the same day must find the claim already used, which shows as a disabled button
    // with the claimed sprite.
    EXPECT_FALSE(daily_->claimBtn->interactable);
    EXPECT_EQ(SpriteOn(daily_->claimBtn->gameObject()), daily_->claimedBtnSprite.Get());
    StepSeconds(1.f);
    EXPECT_GE(log().Count("lololo2"), 1);
    // Midnight passes while the screen stays open.
    const double toMidnight = static_cast<double>(At("2026-03-02T00:00")) - eng().clock().UtcUnixSecondsPrecise();
    // Guards the subtraction below and makes sure that midnight is still ahead.
    ASSERT_GT(toMidnight, 1.0);
    // Stops 0.2 s before midnight, where the date is still the old one. The next 1.2 s end a full
    // second after midnight, so a routine that runs once a second has had a pass on the new date.
    StepSeconds(static_cast<float>(toMidnight) - 0.2f);
    EXPECT_EQ(log().Count("lololo"), 1);
    StepSeconds(1.2f);
    EXPECT_EQ(log().Count("lololo"), 2) << "within a second of midnight";
    EXPECT_EQ(Prefs::GetString("LastCheckedDate"), "2026-03-02");
    EXPECT_TRUE(daily_->claimBtn->interactable);
    EXPECT_NE(SpriteOn(daily_->claimBtn->gameObject()), daily_->claimedBtnSprite.Get());
    driver().Click(daily_->claimBtn->gameObject());
    // The new date pays the second cell, so the total is the first two amounts and the stored day
    // becomes 2.
    EXPECT_EQ(Coins(), before + Amount(0) + Amount(1));
    EXPECT_EQ(Prefs::GetInt("CurrentDay", -1), 2);
}

TEST_F(DailyRewardUITest, DisableAndEnableLeaveOneRefreshRoutine) {
    SetClock("2026-03-01T12:00");
    driver().Click(DailyButton());
    ASSERT_TRUE(Open());
    // The object and the component are switched off and on in turn, since either way back could
    // start a second routine beside the first.
    daily_->gameObject()->SetActive(false);
    daily_->gameObject()->SetActive(true);
    daily_->SetEnabled(false);
    daily_->SetEnabled(true);
    // Half a second of offset puts the ends of the 3 s window between passes, so exactly three
    // fall inside it. Two routines running side by side would log six.
    StepSeconds(0.5f);
    log().Clear();
    StepSeconds(3.f);
    EXPECT_EQ(log().Count("lololo2"), 3) << "one pass a second";
}

}  // namespace
