#pragma once
#include "engine/timeline/PlayableDirector.h"
#include "gameplay/cutscenes/CutScene.h"

// A cut scene driven by its timeline, which plays by itself when the template is made. Its end
// (natural or by the skip, which stops the timeline) runs CutSceneEndHandle, then CutSceneEnd,
// then GM_Action's OnCutsceneEnd.
//
// Without a timeline player or a timeline it logs an error naming its object and ends on the
// next frame as a stop would (the host listens only after OnInit), so the game never stays in
// the cut scene.
class CutSceneByTimeLine : public CutScene {
public:
    engine::Ref<engine::PlayableDirector> _playableDirector;

    void OnInit() override;
    void SkipBtn() override;
    virtual void OnPlayableDirectorStop(engine::PlayableDirector* director);
    // The end of a scene that has nothing to play.
    void EndWithoutTimeline();

    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
