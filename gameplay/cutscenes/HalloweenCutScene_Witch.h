#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/timeline/PlayableDirector.h"

// The Halloween world's intro of the witch, played once per installation when the loading bar
// is done: the display hidden while it plays, then the Halloween display and the display shown.
// It counts as shown from its start, so an interrupted intro never comes back. Its object is
// hidden at its scene start and shown to play the intro.
class HalloweenCutScene_Witch : public engine::Behaviour {
public:
    static constexpr const char* kShowedKey = "HalloweenCutScene_WitchShowed";

    engine::Ref<engine::PlayableDirector> timeline;
    std::string cutSceneName;  // never read

    // The stored value is 1.
    static bool Showed();
    static void SetShowed(bool showed);

    void OnHalloweenLoadingDone();
    void OnTimelineStop(engine::PlayableDirector* director);
    // Bound to the skip button in content: "Skip_Cut_Scene_Witch", then the timeline stopped.
    void SkipBtn();

    void Start() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    void OpenHalloweenDisplay();
    static void ShowDisplay(bool shown);
    static void RaiseCutsceneEnd();
};
