/*
 * Drives the in-game display from button clicks, from hub and game-state events, and from tasks
 * that show something, wait and hide it again. Button and game-state listeners follow enabling and
 * disabling, while hub listeners last from Start to OnDestroy. Coin grants sit in a pending list
 * shared by the waiting task, the pause handler and OnDestroy; whichever takes an entry out pays
 * it, so no grant is paid twice. An experience update sets a target, and Update moves the bar
 * towards it frame by frame.
 */
#include "screens/display/GamePlayUI.h"

#include <stdexcept>
#include <typeindex>
#include <utility>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/RunSummary.h"
#include "foundation/ui/UIManager.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Mathf.h"
#include "engine/storage/Prefs.h"
#include "foundation/audio/GameSFXManager.h"
#include "foundation/data/MoneySystem.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"
#include "foundation/state/GameManager.h"
#include "screens/display/TalkTypeData.h"
#include "foundation/ui/UIManager.h"
#include "screens/system/SettingUI.h"
#include "screens/shop/UIShop.h"
#include "screens/rewards/ChestRewardPopup.h"
#include "screens/ads/FirebaseEventLogger.h"
#include "foundation/hub/GM_DynamicData.h"
#include "engine/core/Random.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(GamePlayUI, UICanvas, "GamePlayUI");
// Authored bindings: the tutorial's tap and the scene's attack hint.
ENGINE_REGISTER_METHOD(GamePlayUI, DisableTUT);
ENGINE_REGISTER_METHOD(GamePlayUI, ActiveAttackTutorial);

namespace {

// Null when either the hub or its action part is missing. It is looked up anew for each use
// instead of being cached, because the hub may be gone by the time OnDestroy asks.
GM_Action* HubAction() {
    GM* hub = GM::TryGetInstance();
    return hub ? hub->action.Get() : nullptr;
}

// The summary line's `display=`: whether the display's object is active ("off" when none is made).
const bool kSummaryField = [] {
    engine::RunSummary::AddField("display", [] {
        UIManager* screens = engine::Engine::TryCurrent() ? UIManager::TryGetInstance() : nullptr;
        if (!screens) return std::string("off");
        // Canvases are keyed by their C++ type. An entry can exist while its reference is empty,
        // so both the lookup and the pointer are checked.
        auto it = screens->uiCanvas.find(std::type_index(typeid(GamePlayUI)));
        UICanvas* display = it != screens->uiCanvas.end() ? it->second.Get() : nullptr;
        return std::string(display && display->gameObject()->activeSelf() ? "on" : "off");
    });
    return true;
}();

}  // namespace

// An unassigned reference is skipped, so a scene may leave out parts of the display without
// breaking the code that switches them.
void GamePlayUI::SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void GamePlayUI::UpdateExpInterface(int start, int end, int currentLevel) {
    if (levelText) levelText->SetText(std::to_string(currentLevel));
    // No requirement means nothing left to earn: a full bar rather than a division by zero.
    fillTarget = end <= 0 ? 1.f : engine::Mathf::Clamp01(static_cast<float>(start) / static_cast<float>(end));
    // A call with 30 of 120 makes the target 0.25. After the first call the fill is not touched
    // here, so an update that arrives while the bar is still moving just gives Update a new
    // target.
    if (isExpOld) {
        if (experienceFill) experienceFill->SetFillAmount(fillTarget);
        isExpOld = false;
        return;
    }
    GameSFXManager::PlaySFXByType(SFXType::SFX_Progress, 1.f, false);
}

engine::Task<void> GamePlayUI::SetHumanChat(std::string text, int time, TalkType talkType) {
    if (talkType == TalkType::Null) co_return;
    GM* hub = GM::TryGetInstance();
    GM_GameplayMode* mode = hub ? hub->gameplayMode.Get() : nullptr;
    if (mode && mode->eGameplayMode() == EGameplayMode::Halloween) co_return;
    co_await engine::BindTask(this);
    if (iconTalk) {
        engine::Sprite* icon = nullptr;
        if (talkTypeData) icon = talkTypeData->GetIcon(talkType);
        else engine::Log::Warning("GamePlayUI on '{}': no talkTypeData for the chat icon", gameObject()->name());
        // Set even when no icon was found, so the previous speaker's picture does not stay beside
        // the new text.
        iconTalk->SetSprite(icon);
    }
    if (chatText) chatText->SetText(std::move(text));
    SetShown(humanChatObject, true);
    // Delay takes milliseconds: a time of 3 waits 3000.
    co_await engine::Delay(time * 1000);
    SetShown(humanChatObject, false);
}

engine::Task<void> GamePlayUI::SetLevelRequireText(std::string text) {
    co_await engine::BindTask(this);
    // Without a text component the task ends here instead of waiting three seconds for nothing.
    if (!levelRequireText) co_return;
    levelRequireText->SetText(std::move(text));
    SetShown(levelRequireText, true);
    co_await engine::Delay(3000);
    SetShown(levelRequireText, false);
}

engine::Task<void> GamePlayUI::SetMissionText(std::string text) {
    // previousText is not cleared when the effect ends, so the same mission stays ignored until a
    // different text has replaced it.
    if (text == previousText) co_return;
    co_await engine::BindTask(this);
    // The label gets a copy because the string is needed once more for previousText; moving it
    // here would leave an unspecified value to compare against next time.
    if (missionText) missionText->SetText(text);
    previousText = std::move(text);
    if (uIScaler) uIScaler->SetOn(true);
    co_await engine::Delay(timeScale * 1000);
    if (uIScaler) uIScaler->SetOn(false);
}

engine::Task<void> GamePlayUI::ApplyEffectMoney(int coin) {
    co_await engine::BindTask(this);
    // Grants are told apart by id and not by amount: two grants of 50 coins are two entries, and
    // each wait takes out its own.
    const uint64_t id = ++nextCreditId_;
    pendingCredits_.push_back({id, coin});
    SetShown(vfx_StarEXP, true);
    co_await engine::Delay(2500);
    // Taking the entry out decides who pays. If the app was paused during the wait, the flush has
    // already credited these coins, the take returns false and they are not added again.
    if (TakePendingCredit(id)) MoneySystem::Instant()->AddMoney(coin, false);
    SetShown(vfx_StarEXP, false);
}

bool GamePlayUI::TakePendingCredit(uint64_t id) {
    for (auto it = pendingCredits_.begin(); it != pendingCredits_.end(); ++it)
        if (it->id == id) {
            // The loop must end right after this, because erase invalidates the iterator it would
            // go on with.
            pendingCredits_.erase(it);
            return true;
        }
    return false;
}

int GamePlayUI::PendingCoins() const {
    int sum = 0;
    for (auto& c : pendingCredits_) sum += c.coin;
    return sum;
}

// Tries the wallet, then the player data, and logs the amount when both are missing. With an empty
// list the loop does nothing, so a pause followed by destruction does not pay the same grant
// twice.
void GamePlayUI::FlushPendingCredits() {
    // Taken out first: the waits that end later find nothing left to credit.
    std::vector<PendingCredit> credits = std::exchange(pendingCredits_, {});
    for (auto& c : credits) {
        if (MoneySystem* wallet = MoneySystem::TryGetInstance()) {
            wallet->AddMoney(c.coin, false);
        } else if (UserData* data = UserData::Ins()) {
            // The wallet is already gone (the run is ending): store the coins straight away.
            data->SetIntData(UserData::Key_Money, data->money, data->money + c.coin);
        } else {
            engine::Log::Error("GamePlayUI: {} pending coins could not be credited: no wallet and no player data", c.coin);
        }
    }
}

void GamePlayUI::ActiveTopPanel() { SetShown(topPanel, true); }
void GamePlayUI::DisableTopPanel() { SetShown(topPanel, false); }

void GamePlayUI::OnCanvas() {
    if (!canvasGroup) return;
    canvasGroup->SetAlpha(canvasGroup->alpha() == 1.f ? 0.f : 1.f);
}

void GamePlayUI::DisableTUT() {
    SetShown(tutObject, false);
    // Open looks for the presence of this key, not its value, so once it is written the hint is no
    // longer shown on opening.
    engine::Prefs::SetInt(Key_ControlTUT, 1);
}

void GamePlayUI::ActiveAttackTutorial() { SetShown(attackTutorial, true); }

void GamePlayUI::SetShine(bool on) {
    if (!shineEffect) {
        engine::Log::Warning("GamePlayUI on '{}': no shineEffect to switch", gameObject()->name());
        return;
    }
    shineEffect->SetShine(on);
}

bool GamePlayUI::Shine() const { return shineEffect && shineEffect->shine(); }

void GamePlayUI::Open() {
    UICanvas::Open();
    // Hides timed text that an unfinished wait may have left on, so the display does not open with
    // an old line or bubble.
    SetShown(levelRequireText, false);
    SetShown(humanChatObject, false);
    if (chestBtn) chestBtn->SetActive(false);
    if (!engine::Prefs::HasKey(Key_ControlTUT)) SetShown(tutObject, true);
}

// OnDisable removes exactly what is added here. A listener added to one must be removed in the
// other, or it would outlast the disabled display and could be added again on the next enabling.
void GamePlayUI::OnEnable() {
    if (GameManager* gm = GameManager::TryGetInstance()) gm->OnGameStateChanged.Add(this, &GamePlayUI::OnGameStateChanged);
    if (settingBtn) settingBtn->AddListener(this, &GamePlayUI::OnSettingBtn, false);
    if (skinBtn) skinBtn->AddListener(this, &GamePlayUI::OpenShop, false);
    if (chestBtn) chestBtn->AddListener(this, &GamePlayUI::OnChestBtn, false);
    if (chestSilverBtn) chestSilverBtn->AddListener(this, &GamePlayUI::OnChestSilverBtn, false);
    if (chestGoldBtn) chestGoldBtn->AddListener(this, &GamePlayUI::OnChestGoldBtn, false);
}

void GamePlayUI::OnDisable() {
    if (GameManager* gm = GameManager::TryGetInstance()) gm->OnGameStateChanged.Remove(this, &GamePlayUI::OnGameStateChanged);
    if (settingBtn) settingBtn->onClick.RemoveListener(this, &GamePlayUI::OnSettingBtn);
    if (skinBtn) skinBtn->onClick.RemoveListener(this, &GamePlayUI::OpenShop);
    if (chestBtn) chestBtn->onClick.RemoveListener(this, &GamePlayUI::OnChestBtn);
    if (chestSilverBtn) chestSilverBtn->onClick.RemoveListener(this, &GamePlayUI::OnChestSilverBtn);
    if (chestGoldBtn) chestGoldBtn->onClick.RemoveListener(this, &GamePlayUI::OnChestGoldBtn);
}

// The popup is opened before it knows its pack kind, so each caller has to call Setup on the
// result straight away. The pressed button is hidden first, which keeps the same chest from being
// opened again.
ChestRewardPopup* GamePlayUI::OpenChest(ButtonBase* pressed) {
    QUAV::FireBaseBridge::Instant()->LogEventWithOneParam(FirebaseEventLogger::USER_Open_Chest);
    if (pressed) pressed->SetActive(false);
    return UIManager::Instant()->OpenUI_Immediately<ChestRewardPopup>();
}

// Runs after the popup has been set up and only warns when the hub or its data part is missing, so
// a failed count does not hold back the chest.
void GamePlayUI::CountOpenedChest() {
    GM* hub = GM::TryGetInstance();
    if (GM_DynamicData* data = hub ? hub->dynamicData.Get() : nullptr) data->SetiChestOpenedCount(data->iChestOpenedCount() + 1);
    else engine::Log::Warning("GamePlayUI on '{}': no GM hub with a dynamic-data part; the opened chest is not counted",
                              gameObject()->name());
}

void GamePlayUI::OnChestBtn() {
    OpenChest(chestBtn.Get())->Setup(EPackType::NormalPack);
    CountOpenedChest();
}

void GamePlayUI::OnChestSilverBtn() {
    OpenChest(chestSilverBtn.Get())->Setup(EPackType::NormalPack);
    CountOpenedChest();
}

EPackType GamePlayUI::GoldPackFor(int draw) {
    static constexpr EPackType kGold[] = {EPackType::SurprisePack, EPackType::PremiumPack, EPackType::SpecialSkillPack,
                                          EPackType::MegaSkillPack};
    // A draw of 2 gives SpecialSkillPack. Values outside 0 to 3 fall back to the first entry,
    // SurprisePack, instead of reading past the table.
    return kGold[draw < 0 || draw > 3 ? 0 : draw];
}

void GamePlayUI::OnChestGoldBtn() {
    ChestRewardPopup* popup = OpenChest(chestGoldBtn.Get());
    // The draw has to cover 0 to 3 for the four packs to be equally likely; a 4 would land on
    // SurprisePack through the fallback.
    popup->Setup(GoldPackFor(engine::Random::Range(0, 4)));
    CountOpenedChest();
}

void GamePlayUI::OnSettingBtn() { UIManager::Instant()->OpenUI_Immediately<SettingUI>(); }

void GamePlayUI::OpenShop() { UIManager::Instant()->OpenUI_Immediately<UIShop>(); }

void GamePlayUI::Start() {
    UICanvas::Start();
    GM_Action* action = HubAction();
    if (!action) {
        engine::Log::Warning("GamePlayUI on '{}': no GM hub with an action part; chest, pack offer and mode events are not followed",
                             gameObject()->name());
        return;
    }
    action->OnChestActiveChange.Add(this, &GamePlayUI::OnChestActiveChange);
    action->OnPopupPackBaseActiveChange.Add(this, &GamePlayUI::OnPopupPackBaseActiveChange);
    action->OnGameplayModeChange.Add(this, &GamePlayUI::OnGameplayModeChange);
    // Set only once all three handlers are added. After the early return above it stays false, and
    // OnDestroy then has nothing to remove.
    subscribedToHub_ = true;
}

void GamePlayUI::Update() {
    if (!experienceFill) return;
    const float fill = experienceFill->fillAmount();
    // The exact comparison is enough because MoveTowards lands on the target instead of passing
    // it.
    if (fill == fillTarget) return;
    // A frame of 0.02 s moves the bar by at most 5 * 0.02 = 0.1, so going from 0.25 to 1 takes
    // eight frames, the last one shorter. With a time step of 0 the bar stands still.
    experienceFill->SetFillAmount(engine::Mathf::MoveTowards(fill, fillTarget, kFillSpeed * engine::Time::deltaTime()));
}

void GamePlayUI::OnDestroy() {
    // The run's end and a scene unload destroy the display: coins still on their way are kept.
    FlushPendingCredits();
    // Tested after the flush, so a display that never subscribed still pays out its pending coins.
    if (!subscribedToHub_) return;
    // The hub may already be destroyed when the run ends; then there is no event left to
    // unsubscribe from.
    if (GM_Action* action = HubAction()) {
        action->OnChestActiveChange.Remove(this, &GamePlayUI::OnChestActiveChange);
        action->OnPopupPackBaseActiveChange.Remove(this, &GamePlayUI::OnPopupPackBaseActiveChange);
        action->OnGameplayModeChange.Remove(this, &GamePlayUI::OnGameplayModeChange);
    }
}

void GamePlayUI::OnApplicationPause(bool paused) {
    // The app may be killed in the background: credit now rather than after the effect.
    if (paused) FlushPendingCredits();
}

// Game state, the pack popup and the two panel methods all write the same active flag, with no
// count of who asked; the latest call decides.
void GamePlayUI::OnGameStateChanged(GameState state) { SetShown(topPanel, state == GameState::GamePlay); }

void GamePlayUI::OnChestActiveChange(PoolType chestType, bool active) {
    // Hiding does not look at chestType, so a kind that is not a chest throws only when it is to
    // be shown.
    if (!active) {
        for (auto* b : {&chestBtn, &chestSilverBtn, &chestGoldBtn})
            if (*b) (*b)->SetActive(false);
        return;
    }
    // Points at the member reference and not at the button, which keeps two cases apart: a chest
    // kind whose button is unassigned is skipped, while an unknown kind throws.
    engine::Ref<ButtonBase>* button = nullptr;
    switch (chestType) {
        case PoolType::ChestGold: button = &chestGoldBtn; break;
        case PoolType::ChestSilver: button = &chestSilverBtn; break;
        case PoolType::Chest: button = &chestBtn; break;
        default: throw std::out_of_range("chestType: " + engine::EnumName(chestType) + " is not a chest kind");
    }
    if (*button) (*button)->SetActive(true);
}

void GamePlayUI::OnPopupPackBaseActiveChange(bool shown) { SetShown(topPanel, !shown); }

void GamePlayUI::OnGameplayModeChange(EGameplayMode from, EGameplayMode to) {
    // Only the new mode matters. None leaves the experience group as the previous mode set it.
    switch (to) {
        case EGameplayMode::Normal: SetShown(_objExpGroup, true); break;
        case EGameplayMode::Halloween: SetShown(_objExpGroup, false); break;
        case EGameplayMode::None: break;
        default: throw std::out_of_range("to: " + engine::EnumName(to) + " is not a gameplay mode");
    }
}

// The pending credits, the id counter and the subscription flag are left out, since they describe
// the running display and not its authored setup.
void GamePlayUI::VisitFields(engine::FieldVisitor& v) {
    UICanvas::VisitFields(v);
    v.Field("canvasGroup", canvasGroup);
    v.Field("topPanel", topPanel);
    v.Field("chestBtn", chestBtn);
    v.Field("chestSilverBtn", chestSilverBtn);
    v.Field("chestGoldBtn", chestGoldBtn);
    v.Field("settingBtn", settingBtn);
    v.Field("skinBtn", skinBtn);
    v.Field("_objExpGroup", _objExpGroup);
    v.Field("levelText", levelText);
    v.Field("experienceFill", experienceFill);
    v.Field("fillTarget", fillTarget);
    v.Field("isExpOld", isExpOld);
    v.Field("humanChatObject", humanChatObject);
    v.Field("chatText", chatText);
    v.Field("iconTalk", iconTalk);
    v.Field("talkTypeData", talkTypeData);
    v.Field("levelRequireText", levelRequireText);
    v.Field("missionText", missionText);
    v.Field("previousText", previousText);
    v.Field("uIScaler", uIScaler);
    v.Field("timeScale", timeScale);
    v.Field("vfx_StarEXP", vfx_StarEXP);
    v.Field("tutObject", tutObject);
    v.Field("attackTutorial", attackTutorial);
    v.Field("shineEffect", shineEffect);
}
