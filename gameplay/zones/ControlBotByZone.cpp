/*
 * Brings in a group of bots after a cut scene that is played once, and directly at later starts.
 * The stored key decides between the two: Start makes the bots only if it exists, InitCutScene
 * acts only if it does not. Both ways end in NewBot, which adds to activeBots for DestroyAllBot to
 * clear.
 */
#include "gameplay/zones/ControlBotByZone.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/Prefs.h"
#include "gameplay/zones/ZoneBots.h"

ENGINE_REGISTER_TYPE(ControlBotByZone, engine::Behaviour, "ControlBotByZone");
ENGINE_REGISTER_METHOD(ControlBotByZone, InitCutScene);
ENGINE_REGISTER_METHOD(ControlBotByZone, DestroyAllBot);

void ControlBotByZone::ZoneBotSettings::VisitFields(engine::FieldVisitor& v) {
    v.Field("zoneBot", zoneBot);
    v.Field("spawnPoint", spawnPoint);
    v.Field("botMoveZone", botMoveZone);
}

void ControlBotByZone::Start() {
    if (engine::Prefs::HasKey(Key())) NewBot();
}

void ControlBotByZone::InitCutScene() {
    const std::string key = Key();
    if (engine::Prefs::HasKey(key)) return;
    // Stored before the cut scene plays, so if the scene closes halfway, the next start makes the
    // bots without showing it again.
    engine::Prefs::SetInt(key, 1);
    if (!host_.Play(this, "ControlBotByZone '" + gameObject()->name() + "' (cutScenePref)", cutScenePref.Get(),
                    cutSceneParent.Get(), [this] { OnCutSceneEndHandle(); }))
        NewBot();
}

void ControlBotByZone::OnCutSceneEndHandle() {
    host_.End({}, [this] { NewBot(); });
}

void ControlBotByZone::NewBot() {
    for (const ZoneBotSettings& setting : zoneBotSettings) {
        AggressionBot* bot = zonebots::Make(this, setting.zoneBot.Get(), setting.spawnPoint.Get(), setting.botMoveZone.Get());
        if (!bot) continue;
        activeBots.emplace_back(bot);
        // After the loop this holds the last bot made; skipped settings leave it unchanged.
        newBot = bot;
    }
}

// Bots already gone are empty references and are passed over. The key stays stored, so the group
// returns at the next start.
void ControlBotByZone::DestroyAllBot() {
    for (auto& bot : activeBots)
        if (AggressionBot* b = bot.Get()) engine::Object::Destroy(b->gameObject());
    activeBots.clear();
}

void ControlBotByZone::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("cutScenePref", cutScenePref);
    v.Field("cutSceneParent", cutSceneParent);
    v.Field("zoneBotSettings", zoneBotSettings);
}
