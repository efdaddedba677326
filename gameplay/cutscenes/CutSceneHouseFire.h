#pragma once
#include <vector>

#include "gameplay/cutscenes/CutSceneByTimeLine.h"
#include "gameplay/character/Skin.h"

// The cut scene of the house fire; its skip sends "Skip_Cut_Scene_HouseFire" first.
// It hides the door and brings the cat to its checkpoint when it starts; the door comes back
// inside CutSceneEndHandle, before CutSceneEnd.
class CutSceneHouseFire : public CutSceneByTimeLine {
public:
    std::vector<engine::Ref<Skin>> cutSceneSkin;  // never read

    void SkipBtn() override;
    void OnInit() override;
    void CutSceneEndHandle() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
