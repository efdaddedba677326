#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the clown's appearance; its skip sends "Skip_Cut_Scene_Clown" first.
class CutSceneClown : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
