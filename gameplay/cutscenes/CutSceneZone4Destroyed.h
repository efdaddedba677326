#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the fourth zone's destruction; its skip sends "Skip_Cut_Scene_Zone_4_Destroyed" first.
class CutSceneZone4Destroyed : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
