#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the police dog's appearance; its skip sends "Skip_Cut_Scene_Dog_Police" first.
class CutSceneDogPolice : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
