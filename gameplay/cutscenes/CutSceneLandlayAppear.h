#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the landlady's appearance; its skip sends "Skip_Cut_Scene_Landlady" first.
// While it plays the sofa is swapped for its twin and the door hidden; both come back
// after the base end (so after OnCutsceneEnd).
class CutSceneLandlayAppear : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
    void OnInit() override;
    void OnPlayableDirectorStop(engine::PlayableDirector* director) override;
};
