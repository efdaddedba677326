#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/async/Task.h"
#include "engine/ui/AttentionEffect.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/ShineEffect.h"
#include "engine/ui/Text.h"
#include "foundation/core/EPackType.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/state/GameState.h"
#include "foundation/ui/ButtonBase.h"
#include "foundation/ui/UICanvas.h"
#include "screens/display/TalkType.h"

class TalkTypeData;
class ChestRewardPopup;

// The heads-up display of the town: top bar with the coin counter and the settings, shop and
// chest buttons, the experience bar, timed chat bubble, level-required line and mission line,
// the star effect before a coin grant, the tutorial hints and the level-up shine.
class GamePlayUI : public UICanvas {
public:
    static constexpr const char* Key_ControlTUT = "Control TUT";
    static constexpr float kFillSpeed = 5.f;  // fill per second of game time

    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> topPanel;
    engine::Ref<ButtonBase> chestBtn;
    engine::Ref<ButtonBase> chestSilverBtn;
    engine::Ref<ButtonBase> chestGoldBtn;
    engine::Ref<ButtonBase> settingBtn;
    engine::Ref<ButtonBase> skinBtn;
    engine::Ref<engine::GameObject> _objExpGroup;
    engine::Ref<engine::Text> levelText;
    engine::Ref<engine::Image> experienceFill;
    float fillTarget = 0.f;
    bool isExpOld = true;  // the next experience update is the first since the display was made
    engine::Ref<engine::GameObject> humanChatObject;
    engine::Ref<engine::Text> chatText;
    engine::Ref<engine::Image> iconTalk;
    engine::Ref<TalkTypeData> talkTypeData;
    engine::Ref<engine::Text> levelRequireText;
    engine::Ref<engine::Text> missionText;
    std::string previousText;
    engine::Ref<engine::AttentionEffect> uIScaler;
    int timeScale = 3;  // seconds the mission line's effect stays on
    engine::Ref<engine::GameObject> vfx_StarEXP;
    engine::Ref<engine::GameObject> tutObject;
    engine::Ref<engine::GameObject> attackTutorial;
    // The level-up glow that the level flow switches around the visual level-up.
    engine::Ref<engine::ShineEffect> shineEffect;

    // Level number and bar target (start / end, within [0, 1]; a full bar when end is 0 or
    // less). The first call sets the bar at once and silently; later ones play the progress
    // sound and leave the bar to move.
    void UpdateExpInterface(int start, int end, int currentLevel);
    // The bubble with the speaker's icon for `time` seconds of game time; nothing for Null or
    // in the Halloween mode.
    engine::Task<void> SetHumanChat(std::string text, int time, TalkType talkType);
    // The level-required line for 3 s of game time.
    engine::Task<void> SetLevelRequireText(std::string text);
    // A new mission text switches the line's effect on for `timeScale` seconds; a repeated
    // text does nothing.
    engine::Task<void> SetMissionText(std::string text);
    // The star effect, then `coin` coins 2.5 s of game time later. The credit stays pending
    // meanwhile: going to the background or destroying the display adds it at once instead.
    engine::Task<void> ApplyEffectMoney(int coin);
    void ActiveTopPanel();
    void DisableTopPanel();
    // The group's alpha: exactly 1 becomes 0, anything else 1.
    void OnCanvas();
    void DisableTUT();
    void ActiveAttackTutorial();
    void SetShine(bool on);
    bool Shine() const;
    // Coins granted by ApplyEffectMoney whose wait has not ended.
    int PendingCoins() const;

    void Open() override;

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void VisitFields(engine::FieldVisitor& v) override;

    void OnGameStateChanged(GameState state);
    // The shop button's click: the shop opens at once.
    void OpenShop();
    // Shows the button of a chest kind that dropped, or hides all three when one ends.
    void OnChestActiveChange(PoolType chestType, bool active);
    void OnPopupPackBaseActiveChange(bool shown);
    void OnGameplayModeChange(EGameplayMode from, EGameplayMode to);
    // The settings button: opens the settings popup.
    void OnSettingBtn();
    // The chest buttons: "user_open_chest", the button hidden, the chest popup set up with the
    // pack kind (Normal for plain and silver, one of the four gold packs drawn uniformly for
    // gold) and the opened-chest count raised.
    void OnChestBtn();
    void OnChestSilverBtn();
    void OnChestGoldBtn();
    // The gold pack of a draw in 0..3: Surprise, Premium, SpecialSkill, Mega.
    static EPackType GoldPackFor(int draw);

private:
    struct PendingCredit {
        uint64_t id = 0;
        int coin = 0;
    };
    // Credits every pending grant at once, each once.
    void FlushPendingCredits();
    // False when the grant was already credited by a flush.
    bool TakePendingCredit(uint64_t id);
    static void SetShown(const engine::Ref<engine::GameObject>& go, bool shown);
    ChestRewardPopup* OpenChest(ButtonBase* pressed);
    void CountOpenedChest();
    template <class C>
    static void SetShown(const engine::Ref<C>& c, bool shown) {
        if (c) c->gameObject()->SetActive(shown);
    }

    std::vector<PendingCredit> pendingCredits_;
    uint64_t nextCreditId_ = 0;
    bool subscribedToHub_ = false;
};
