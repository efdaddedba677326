#pragma once
#include "gameplay/cutscenes/CutSceneByTimeLine.h"

// The cut scene of the cow's appearance; its skip sends "Skip_Cut_Scene_Cow" first.
class CutSceneCowAppear : public CutSceneByTimeLine {
public:
    void SkipBtn() override;
};
