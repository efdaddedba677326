#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the second zone's destruction; its skip sends "Skip_Cut_Scene_Zone_2_Destroyed" first.
class CutSceneZone2Destroyed : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
