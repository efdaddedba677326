/*
 * Turns gained experience into levels and mirrors both values in UserData and on the display's
 * bar. Start reads the stored values; each gain is then added, stored and compared with the
 * requirement that UpdateLevel looks up for the current level. A level-up refreshes the
 * requirement, stores the level, and only then announces it, first on the event channel and then
 * on the hub's action. The two forced ways up share that path but leave the experience as it is.
 */
#include "gameplay/level/ExperienceManager.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/ui/UIManager.h"
#include "gameplay/level/GameDataSO.h"
#include "gameplay/level/LevelManager.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(ExperienceManager, engine::Behaviour, "ExperienceManager");

void ExperienceManager::OnCreated() {
    Singleton::OnCreated();
    // A duplicate that did not become the singleton's instance is not marked to outlive its scene.
    if (TryGetInstance() == this) engine::GameObject::DontDestroyOnLoad(gameObject());
}

void ExperienceManager::Start() {
    if (UserData* data = UserData::Ins()) {
        currentLevel = data->level;
        currentLevelExperience = data->exp;
    }
    UpdateLevel();
}

void ExperienceManager::AddExperience(int amount) {
    currentLevelExperience += amount;
    StoreExperience();
    if (currentLevelExperience >= nextLevelExperience) {
        // UpdateLevel overwrites nextLevelExperience, so the old requirement is taken off first.
        // With 90 held, a requirement of 100 and a gain of 30, 120 reaches it and 20 carries over.
        // If the next requirement were 15, the 20 would still wait for another call.
        const int requirement = nextLevelExperience;
        currentLevel += 1;
        currentLevelExperience -= requirement;
        UpdateLevel();
        // Stored before the announcement, so listeners read the new values from the store.
        StoreLevel();
        StoreExperience();
        AnnounceLevel();
    }
    UpdateInterface();
}

void ExperienceManager::UpdateLevel() {
    ::GameDataSO* table = LevelManager::Instant()->GameDataSO();
    if (table) nextLevelExperience = table->GetExp(currentLevel);
    else engine::Log::Error("ExperienceManager: LevelManager has no gameDataSO; the requirement stays {}", nextLevelExperience);
    UpdateInterface();
}

void ExperienceManager::UpdateInterface() {
    UIManager* ui = UIManager::Instant();
    if (GamePlayUI* display = ui ? ui->GetUI<GamePlayUI>() : nullptr)
        display->UpdateExpInterface(currentLevelExperience, nextLevelExperience, currentLevel);
}

void ExperienceManager::ForceLevelUp() {
    currentLevel += 1;
    UpdateLevel();
    StoreLevel();
    AnnounceLevel();
}

void ExperienceManager::CheatLevelTo(int level) {
    currentLevel = level;
    UpdateLevel();
    StoreLevel();
    AnnounceLevel();
}

void ExperienceManager::StoreLevel() {
    if (UserData* data = UserData::Ins()) data->SetIntData(UserData::Key_Level, data->level, currentLevel);
}

void ExperienceManager::StoreExperience() {
    if (UserData* data = UserData::Ins()) data->SetIntData(UserData::Key_EXP, data->exp, currentLevelExperience);
}

void ExperienceManager::AnnounceLevel() {
    if (engine::IntEventChannelSO* e = OnLevelUpEvent.Get()) e->RaiseEvent(currentLevel);
    GM* gm = GM::TryGetInstance();
    // The old level is computed, not remembered: CheatLevelTo(10) from level 3 reports 9 and 10.
    if (GM_Action* action = gm ? gm->action.Get() : nullptr) action->TriggerOnCatLevelChange(currentLevel - 1, currentLevel);
}

void ExperienceManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("currentLevel", currentLevel);
    v.Field("currentLevelExperience", currentLevelExperience);
    v.Field("nextLevelExperience", nextLevelExperience);
    v.Field("OnLevelUpEvent", OnLevelUpEvent);
}
