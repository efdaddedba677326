/*
 * Runs the daily calendar from four stored values: the next cell to claim, the last cell claimed,
 * the last claim date and the last date checked. A routine started on enable compares dates every
 * second, redraws the cells and gives the claim button back once a new day allows a claim. A claim
 * pays the current row, moves the stored day on, stores the date, redraws and closes the screen.
 * Each redraw reads the day from the store again, then fills the cells from their rows before
 * dressing them, because dressing overwrites the label that filling wrote.
 */
#include "screens/daily/DailyRewardUI.h"

#include "engine/async/Waits.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/MoneySystem.h"
#include "screens/system/SystemPopups.h"

ENGINE_REGISTER_TYPE(DailyRewardUI, UICanvas, "DailyRewardUI");
ENGINE_REGISTER_METHOD(DailyRewardUI, OnClaimBtn);

namespace {
constexpr int kLastCell = DailyRewardUI::totalDays - 1;
}

int DailyRewardUI::StoredCurrentDay() {
    const int stored = engine::Prefs::GetInt(Key_CurrentDay, 0);
    // Out of range (a negative one too) is taken modulo 7 rather than indexing past the cells.
    return ((stored % totalDays) + totalDays) % totalDays;
}

engine::DateTime DailyRewardUI::Today() {
    engine::DateTime now = engine::Engine::Current().clock().LocalNow();
    engine::DateTime today;
    // Writing the time out as a date and reading it back drops the hours, so two moments of one
    // day compare equal.
    engine::DateTime::ParseDate(now.ToDateString(), today);
    return today;
}

engine::DateTime DailyRewardUI::ReadDate(const char* key) {
    engine::DateTime absent;
    engine::DateTime::ParseDate(kAbsentDate, absent);
    if (!engine::Prefs::HasKey(key)) return absent;
    const std::string text = engine::Prefs::GetString(key, kAbsentDate);
    engine::DateTime date;
    if (engine::DateTime::ParseDate(text, date)) {
        // A good date clears the record, so the same bad text is reported again if it comes back
        // later.
        warnedDates_.erase(key);
        return date;
    }
    // The routine reads dates every second, so an unchanged bad text is logged once and not on
    // each pass.
    if (auto it = warnedDates_.find(key); it == warnedDates_.end() || it->second != text) {
        engine::Log::Warning("DailyRewardUI: stored \"{}\" is '{}', not a yyyy-MM-dd date; it counts as {}", key,
                             text.substr(0, 40), kAbsentDate);
        warnedDates_[key] = text;
    }
    // The absent date is earlier than any real day, so a player with no stored claim may claim at
    // once.
    return absent;
}

// Takes the button's own picture before a claim can replace it; RestoreClaimButtonIfClaimable puts
// this one back.
void DailyRewardUI::Awake() {
    if (ButtonBase* b = claimBtn.Get()) {
        engine::Image* image = b->image ? b->image.Get() : b->GetComponent<engine::Image>();
        if (image) authoredClaimSprite_ = image->sprite();
    }
}

void DailyRewardUI::OnEnable() {
    system_popups::Bind(claimBtn, this, &DailyRewardUI::OnClaimBtn);
    checkRoutine_ = StartCoroutine(CheckForNewDay());
}

void DailyRewardUI::OnDisable() {
    system_popups::Unbind(claimBtn, this, &DailyRewardUI::OnClaimBtn);
    if (checkRoutine_) StopCoroutine(checkRoutine_);
    checkRoutine_ = {};
}

// The checked date is stored, so UpdateUI runs for the first pass on a date, even across restarts,
// and TodayUI for the later ones. The loop has no end of its own; OnDisable stops it.
engine::Routine DailyRewardUI::CheckForNewDay() {
    while (true) {
        const engine::DateTime stored = ReadDate(Key_LastCheckedDate);
        const engine::DateTime today = Today();
        engine::Log::Info(today.ToDateString() + "   dayly");
        engine::Log::Info(stored.ToDateString() + "   dayly");
        if (today.DaysSinceEpoch() > stored.DaysSinceEpoch()) {
            engine::Prefs::SetString(Key_LastCheckedDate, today.ToDateString());
            UpdateUI();
            engine::Log::Info("lololo");
        } else {
            TodayUI();
            engine::Log::Info("lololo2");
        }
        // Runs on both branches, since it depends on the claim date and not on the checked date: a
        // new day may already have been marked as checked while the button is still off.
        RestoreClaimButtonIfClaimable();
        co_await engine::WaitForSeconds(1.0);
    }
}

void DailyRewardUI::RestoreClaimButtonIfClaimable() {
    if (Today().DaysSinceEpoch() <= ReadDate(Key_LastClaimDate).DaysSinceEpoch()) return;
    ButtonBase* b = claimBtn.Get();
    // A button that is already usable is left alone, so its picture is not set again every second.
    if (!b || b->interactable) return;
    system_popups::ShowSprite(claimBtn, authoredClaimSprite_);
    b->SetState(true);
}

void DailyRewardUI::OnClaimBtn() {
    const engine::DateTime stored = ReadDate(Key_LastClaimDate);
    const engine::DateTime today = Today();
    // Uses <= and not ==, so a clock set back to before the last claim is refused too, until the
    // date passes the stored one.
    if (today.DaysSinceEpoch() <= stored.DaysSinceEpoch()) {
        engine::Log::Info("You can only claim once per day.");
        return;
    }
    currentDay = StoredCurrentDay();
    const DailyRewardData* row = Row(currentDay);
    // Checked before anything is paid or stored, so a template with too few rows leaves the day
    // and the claim date untouched.
    if (!row) {
        engine::Log::Error("DailyRewardUI on '{}': no dailyRewardDatas row {} (the template has {}); nothing claimed",
                           gameObject()->name(), currentDay, dailyRewardDatas.size());
        return;
    }
    const int amount = row->amount;
    engine::Log::Info(std::to_string(amount));
    MoneySystem::Instant()->AddMoney(amount, false);
    // Stored before the step below: claiming cell 6 leaves 6 as the last claimed day and (6 + 1) %
    // 7 = 0 as the next.
    engine::Prefs::SetInt(Key_LastClaimedDay, currentDay);
    currentDay = (currentDay + 1) % totalDays;
    engine::Prefs::SetInt(Key_CurrentDay, currentDay);
    engine::Prefs::SetString(Key_LastClaimDate, today.ToDateString());
    // Has to come after the new day is stored, because the redraw reads it from the store and not
    // from the field.
    UpdateDayUI();
    system_popups::ShowSprite(claimBtn, claimedBtnSprite);
    // Stays off until RestoreClaimButtonIfClaimable finds a date later than the one just stored.
    system_popups::SetInteractable(claimBtn, false);
    Close(0.5f);
}

const DailyRewardData* DailyRewardUI::Row(int i) const {
    return i >= 0 && i < static_cast<int>(dailyRewardDatas.size()) ? &dailyRewardDatas[i] : nullptr;
}

E_Rewards* DailyRewardUI::Cell(int i) const {
    return i >= 0 && i < static_cast<int>(days.size()) ? days[i].Get() : nullptr;
}

// Rows and cells are separate lists that may differ in length; a cell with no row keeps what it
// shows.
void DailyRewardUI::FillCells() {
    currentDay = StoredCurrentDay();
    for (int i = 0; i < static_cast<int>(days.size()); ++i)
        if (E_Rewards* cell = Cell(i); cell && Row(i)) cell->UpdateRewards(*Row(i));
}

// A cell with no row is still dressed, but with an empty label. The callback gets the cell's index
// first and the current day second.
void DailyRewardUI::RefreshCells(const std::function<void(int, int, E_Rewards&, const std::string&)>& dress) {
    FillCells();
    for (int i = 0; i < static_cast<int>(days.size()); ++i)
        if (E_Rewards* cell = Cell(i)) dress(i, currentDay, *cell, Row(i) ? Row(i)->day : std::string());
}

// The full redraw: with current day 2, cells 0 and 1 are claimed, 2 is today, 3 is tomorrow and 4
// onwards go back to the neutral background. The last cell keeps its own background when it is
// today or tomorrow.
void DailyRewardUI::UpdateUI() {
    RefreshCells([this](int i, int c, E_Rewards& cell, const std::string& label) {
        if (i < c) cell.SetStateClaimed(claimedSprite.Get(), label);
        else if (i == c) {
            if (i < kLastCell) cell.SetState(todaySprite.Get(), "Today");
            else cell.SetText("Today");
        } else if (i == c + 1) {
            if (i < kLastCell) cell.SetState(tomorrowSprite.Get(), "Tomorrow");
        } else {
            cell.ResetSprite();
        }
    });
}

// Unlike UpdateUI, leaves the backgrounds of the cells after tomorrow as they are.
void DailyRewardUI::TodayUI() {
    RefreshCells([this](int i, int c, E_Rewards& cell, const std::string& label) {
        if (i < c) cell.SetStateClaimed(i == kLastCell ? claimedSpriteday7.Get() : claimedSprite.Get(), label);
        else if (i == c && i < kLastCell) cell.SetState(todaySprite.Get(), "Today");
        else if (i == c + 1 && i < kLastCell) cell.SetState(tomorrowSprite.Get(), "Tomorrow");
    });
}

// The day has already moved on here, so the current cell is the next one to claim: after claiming
// cell 2 the current day is 3, cells 0 to 2 are claimed and cell 3 reads "Tomorrow".
void DailyRewardUI::UpdateDayUI() {
    RefreshCells([this](int i, int c, E_Rewards& cell, const std::string& label) {
        if (i < c) cell.SetStateClaimed(i == kLastCell ? claimedSpriteday7.Get() : claimedSprite.Get(), label);
        else if (i == c && i < kLastCell) cell.SetState(tomorrowSprite.Get(), "Tomorrow");
    });
}

void DailyRewardUI::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("claimBtn", claimBtn);
    v.Field("claimedBtnSprite", claimedBtnSprite);
    v.Field("claimedSprite", claimedSprite);
    v.Field("claimedSpriteday7", claimedSpriteday7);
    v.Field("todaySprite", todaySprite);
    v.Field("tomorrowSprite", tomorrowSprite);
    v.Field("dailyRewardDatas", dailyRewardDatas);
    v.Field("days", days);
}
