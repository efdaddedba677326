#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the restaurant; its skip sends "Skip_Cut_Scene_Chef" first.
// It brings the cat to its checkpoint when it starts.
class CutSceneRestaurants : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
    void OnInit() override;
};
