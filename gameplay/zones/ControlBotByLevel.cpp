/*
 * Creates bots by level range and removes them when their range ends. At the start ActiveBot goes
 * by the user's level alone; later the set-up event leads through InitCutScene to NewBot, at once
 * or after the cut scene. NewBot records each bot in activeBots, which OnLevelUpHandle searches to
 * remove them. Rows are passed along by index, so their order must not change while a cut scene is
 * playing.
 */
#include "gameplay/zones/ControlBotByLevel.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "foundation/data/UserData.h"
#include "gameplay/bots/ILevelControlled.h"
#include "gameplay/zones/ZoneBots.h"

ENGINE_REGISTER_TYPE(ControlBotByLevel, engine::Behaviour, "ControlBotByLevel");

void ControlBotByLevel::ZoneBotSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("botName", botName);
    v.Field("zoneBot", zoneBot);
    v.Field("spawnPoint", spawnPoint);
    v.Field("botMoveZone", botMoveZone);
    v.Field("cutScenePref", cutScenePref);
    v.Field("cutSceneParent", cutSceneParent);
    v.Field("levelStart", levelStart);
    v.Field("levelEnd", levelEnd);
}

// Each handler added here is removed in OnDestroy; otherwise the channel could call into a
// destroyed object.
void ControlBotByLevel::Awake() {
    if (engine::IntEventChannelSO* channel = SetupBotEvent.Get())
        channel->OnEventRaised.Add(this, &ControlBotByLevel::OnSetupBotEventHandle);
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get())
        channel->OnEventRaised.Add(this, &ControlBotByLevel::OnLevelUpHandle);
}

void ControlBotByLevel::OnDestroy() {
    if (engine::IntEventChannelSO* channel = SetupBotEvent.Get())
        channel->OnEventRaised.Remove(this, &ControlBotByLevel::OnSetupBotEventHandle);
    if (engine::IntEventChannelSO* channel = OnLevelUp.Get())
        channel->OnEventRaised.Remove(this, &ControlBotByLevel::OnLevelUpHandle);
}

void ControlBotByLevel::Start() { ActiveBot(); }

void ControlBotByLevel::ActiveBot() {
    UserData* user = UserData::Ins();
    // Without user data the level counts as 0, so only rows whose range holds 0 make bots.
    const int level = user ? user->level : 0;
    // A row from 3 to 5 is active at levels 3 and 4. Ranges may overlap, and each matching row
    // makes its bots.
    for (size_t i = 0; i < zoneBotSettings.size(); ++i)
        if (zoneBotSettings[i].levelStart <= level && level < zoneBotSettings[i].levelEnd) NewBot(static_cast<int>(i));
}

void ControlBotByLevel::OnSetupBotEventHandle(int obj) {
    for (size_t i = 0; i < zoneBotSettings.size(); ++i) {
        const ZoneBotSettings& row = zoneBotSettings[i];
        // Rows already shown are passed over by their key, so rows sharing a botName share one
        // showing.
        if (row.levelStart != obj || engine::Prefs::HasKey(row.botName)) continue;
        InitCutScene(static_cast<int>(i));
        engine::Prefs::SetInt(row.botName, 1);
        // One row per event: a second row with the same start level waits for another event.
        return;
    }
}

void ControlBotByLevel::InitCutScene(int index) {
    const ZoneBotSettings& row = zoneBotSettings[static_cast<size_t>(index)];
    // When Play returns false there is no end callback to wait for, so the bots are made right
    // away.
    if (!host_.Play(this, "ControlBotByLevel '" + gameObject()->name() + "' row " + row.botName + " (cutScenePref)",
                    row.cutScenePref.Get(), row.cutSceneParent.Get(), [this, index] { OnCutSceneEndHandle(index); }))
        NewBot(index);
}

void ControlBotByLevel::OnCutSceneEndHandle(int index) {
    // The bots are made in the callback given to End, not directly here.
    host_.End({}, [this, index] { NewBot(index); });
}

void ControlBotByLevel::OnLevelUpHandle(int obj) {
    if (activeBots.empty()) return;
    // The rows only decide whether to search. Which bots go depends on the end level each one
    // holds, so one match also clears bots made by other rows with the same end.
    for (const ZoneBotSettings& row : zoneBotSettings) {
        if (row.levelEnd != obj) continue;
        for (auto it = activeBots.begin(); it != activeBots.end();) {
            AggressionBot* bot = it->Get();
            auto* controlled = dynamic_cast<ILevelControlled*>(bot);
            // An empty reference or a bot without level control counts as end level 0, so it stays
            // in the list unless the event's level is 0.
            if ((controlled ? controlled->GetLevelEnd() : 0) == obj) {
                if (bot) engine::Object::Destroy(bot->gameObject());
                // erase returns the next element, so the iterator advances only in the other
                // branch.
                it = activeBots.erase(it);
            } else {
                ++it;
            }
        }
    }
}

void ControlBotByLevel::NewBot(int index) {
    if (index < 0 || index >= static_cast<int>(zoneBotSettings.size())) return;
    const ZoneBotSettings& row = zoneBotSettings[static_cast<size_t>(index)];
    for (const auto& point : row.spawnPoint) {
        AggressionBot* bot = zonebots::Make(this, row.zoneBot.Get(), point.Get(), row.botMoveZone.Get());
        if (!bot) continue;
        // The row's end level is stored on the bot because activeBots does not remember the row;
        // OnLevelUpHandle reads it back.
        if (auto* controlled = dynamic_cast<ILevelControlled*>(bot)) controlled->SetLevelEnd(row.levelEnd);
        activeBots.emplace_back(bot);
    }
}

// activeBots is not visited: the list is built again by NewBot.
void ControlBotByLevel::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("SetupBotEvent", SetupBotEvent);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("zoneBotSettings", zoneBotSettings);
}
