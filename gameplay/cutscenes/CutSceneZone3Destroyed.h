#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the third zone's destruction; its skip sends "Skip_Cut_Scene_Zone_3_Destroyed" first.
class CutSceneZone3Destroyed : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
