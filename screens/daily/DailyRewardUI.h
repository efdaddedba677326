#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/async/Routine.h"
#include "engine/core/Clock.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"
#include "screens/daily/DailyRewardData.h"
#include "screens/daily/E_Rewards.h"

// The seven-day coin calendar: one claim per local calendar day, each taking the next cell and
// wrapping after the seventh; a missed day does not reset the cycle. While enabled it refreshes
// every second of game time. Opened by authored calls only.
class DailyRewardUI : public UICanvas {
public:
    static constexpr int totalDays = 7;
    static constexpr const char* Key_CurrentDay = "CurrentDay";
    static constexpr const char* Key_LastClaimedDay = "LastClaimedDay";
    static constexpr const char* Key_LastClaimDate = "LastClaimDate";
    static constexpr const char* Key_LastCheckedDate = "LastCheckedDate";
    static constexpr const char* kAbsentDate = "0001-01-01";

    engine::Ref<ButtonBase> claimBtn;
    engine::Ref<engine::Sprite> claimedBtnSprite;
    engine::Ref<engine::Sprite> claimedSprite, claimedSpriteday7, todaySprite, tomorrowSprite;
    std::vector<DailyRewardData> dailyRewardDatas;
    std::vector<engine::Ref<E_Rewards>> days;
    int currentDay = 0;

    void Open() override { UICanvas::Open(); }
    void OnClaimBtn();
    engine::Routine CheckForNewDay();
    // The first refresh on a new date, later ones on the same date, and the one after a claim.
    void UpdateUI();
    void TodayUI();
    void UpdateDayUI();

    // "CurrentDay" from the store, taken modulo 7.
    static int StoredCurrentDay();
    // Midnight of the clock's local day.
    static engine::DateTime Today();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // A stored date; absent, or not "yyyy-MM-dd" (warned once per bad text), counts as 0001-01-01.
    engine::DateTime ReadDate(const char* key);
    E_Rewards* Cell(int i) const;
    void FillCells();
    // Fills every cell, then dresses each by its index and the current day.
    void RefreshCells(const std::function<void(int, int, E_Rewards&, const std::string&)>& dress);
    const DailyRewardData* Row(int i) const;
    // A claimable day gives the claim button its authored look and use back.
    void RestoreClaimButtonIfClaimable();

    engine::RoutineHandle checkRoutine_;
    engine::Ref<engine::Sprite> authoredClaimSprite_;
    std::map<std::string, std::string> warnedDates_;  // key -> the malformed text last warned about
};
