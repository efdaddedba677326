/*
 * Handles what cut scenes share: the skip button's listener, held from Awake to OnDestroy, and the
 * cat's layer, switched in OnInit and restored in CutSceneEndHandle. When no cat is found the
 * layer change is skipped with a warning and the scene goes on.
 */
#include "gameplay/cutscenes/CutScene.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Constants.h"
#include "foundation/core/GameUtilities.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"

ENGINE_REGISTER_TYPE(CutScene, engine::Behaviour, "CutScene");
ENGINE_REGISTER_METHOD(CutScene, SkipBtn);

// `who` finishes the warning's sentence, as in "CutScene: no cat to hide from the scene's camera".
engine::GameObject* CutScene::CatObject(const char* who) {
    LevelManager* levels = LevelManager::TryGetInstance();
    ::Player* cat = levels ? levels->Player() : nullptr;
    if (!cat) engine::Log::Warning("CutScene: no cat to {}", who);
    return cat ? cat->gameObject() : nullptr;
}

void CutScene::Awake() {
    // Through the virtual slot, so the most derived SkipBtn runs.
    if (ButtonBase* button = skipBtn.Get()) button->onClick.AddListener(this, &CutScene::SkipBtn);
}

void CutScene::OnDestroy() {
    // ButtonBase::RemoveListener refuses, so the listener leaves the event list itself.
    if (ButtonBase* button = skipBtn.Get()) button->onClick.RemoveListener(this, &CutScene::SkipBtn);
}

void CutScene::OnInit() {
    if (engine::GameObject* cat = CatObject("hide from the scene's camera"))
        CatUtilities::GameUtilities::SetLayer(cat, CatUtilities::Constants::Layer_CameraIgnore, true);
}

// Nothing in this class calls it; a derived scene must do so at its end, or the cat stays on the
// ignored layer.
void CutScene::CutSceneEndHandle() {
    if (engine::GameObject* cat = CatObject("put back on \"Player\""))
        CatUtilities::GameUtilities::SetLayer(cat, CatUtilities::Constants::Layer_Player, true);
}

void CutScene::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("skipBtn", skipBtn);
}
