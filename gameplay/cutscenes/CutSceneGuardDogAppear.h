#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the guard dog's appearance; its skip sends "Skip_Cut_Scene_Dog" first.
// While it plays the door is hidden and the sofa swapped for its twin; both come back
// after the base end (so after OnCutsceneEnd).
class CutSceneGuardDogAppear : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
    void OnInit() override;
    void OnPlayableDirectorStop(engine::PlayableDirector* director) override;
};
