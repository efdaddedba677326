/*
 * Looks up the mission text for a level and passes it to GamePlayUI. Start supplies the stored
 * level and the OnLevelUp channel supplies later ones, both through CheckTextMissionDuringGame, so
 * the two paths treat missing data alike.
 */
#include "screens/level/LevelMissionText.h"

#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/data/UserData.h"
#include "foundation/ui/UIManager.h"
#include "screens/display/GamePlayUI.h"

ENGINE_REGISTER_TYPE(LevelMissionText, engine::Behaviour, "LevelMissionText");

void LevelMissionText::Start() {
    // Without user data the line waits for the first level-up.
    if (UserData* data = UserData::Ins()) CheckTextMissionDuringGame(data->level);
}

void LevelMissionText::OnEnable() {
    if (OnLevelUp) OnLevelUp->OnEventRaised.Add(this, &LevelMissionText::CheckTextMissionDuringGame);
    else engine::Log::Warning("LevelMissionText '{}': no OnLevelUp event; the mission line follows no level-up",
                              gameObject()->name());
}

void LevelMissionText::OnDisable() {
    if (OnLevelUp) OnLevelUp->OnEventRaised.Remove(this, &LevelMissionText::CheckTextMissionDuringGame);
}

void LevelMissionText::CheckTextMissionDuringGame(int level) {
    if (!levelMissionSO) {
        engine::Log::Warning("LevelMissionText '{}': no levelMissionSO; no mission for level {}", gameObject()->name(), level);
        return;
    }
    std::string text = levelMissionSO->GetMissionTextForLevel(level);
    // The text is tested before it is moved into the display's task, which runs on without being
    // awaited.
    if (text.empty()) return;
    UIManager::Instant()->GetUI<GamePlayUI>()->SetMissionText(std::move(text)).Forget();
}

void LevelMissionText::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("OnLevelUp", OnLevelUp);
    v.Field("levelMissionSO", levelMissionSO);
}
