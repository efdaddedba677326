/*
 * Brings a natural end, a skip and a missing timeline together in OnPlayableDirectorStop, so the
 * cat's layer and both end events are handled in one place. A derived class that overrides it has
 * to call this version.
 */
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"

ENGINE_REGISTER_TYPE(CutSceneByTimeLine, CutScene, "CutSceneByTimeLine");
// Registered because OnInit invokes the method by its name; the string there must match.
ENGINE_REGISTER_METHOD(CutSceneByTimeLine, EndWithoutTimeline);

void CutSceneByTimeLine::OnInit() {
    CutScene::OnInit();
    engine::PlayableDirector* director = _playableDirector.Get();
    if (director && director->playableAsset) {
        director->stopped.Add(this, &CutSceneByTimeLine::OnPlayableDirectorStop);
        return;
    }
    engine::Log::Error("CutSceneByTimeLine '{}': {}; the scene ends on the next frame", gameObject()->name(),
                       director ? "its timeline player has no timeline" : "no timeline player");
    Invoke("EndWithoutTimeline", 0.f);
}

// Gives Invoke a method without parameters. The call is virtual, so a derived scene's own end work
// runs too.
void CutSceneByTimeLine::EndWithoutTimeline() { OnPlayableDirectorStop(_playableDirector.Get()); }

void CutSceneByTimeLine::SkipBtn() {
    CutScene::SkipBtn();
    // Stopping is enough, since `stopped` leads to the end handler; calling that here as well
    // would raise the end twice.
    if (engine::PlayableDirector* director = _playableDirector.Get()) director->Stop();
}

void CutSceneByTimeLine::OnPlayableDirectorStop(engine::PlayableDirector*) {
    CutSceneEndHandle();
    if (CutSceneEnd.HasHandlers()) CutSceneEnd.Raise();
    GM* gm = GM::TryGetInstance();
    GM_Action* action = gm ? gm->action.Get() : nullptr;
    if (action && action->OnCutsceneEnd.HasHandlers()) action->OnCutsceneEnd.Raise();
}

void CutSceneByTimeLine::OnDestroy() {
    CutScene::OnDestroy();
    // Keeps the timeline player from calling into a destroyed scene.
    if (engine::PlayableDirector* director = _playableDirector.Get())
        director->stopped.Remove(this, &CutSceneByTimeLine::OnPlayableDirectorStop);
}

void CutSceneByTimeLine::VisitFields(engine::FieldVisitor& v) {
    CutScene::VisitFields(v);
    v.Field("_playableDirector", _playableDirector);
}
