#pragma once
#include "engine/events/IntEventChannelSO.h"
#include "foundation/core/Singleton.h"

// The cat's experience level: gathers the experience of destroyed items, raises the level one
// step per gain against the level table, stores level and experience, feeds the display's bar
// and announces each level-up. Kept across scene loads.
class ExperienceManager : public CatUtilities::Singleton<ExperienceManager> {
public:
    int currentLevel = 0;              // mirror of UserData's level
    int currentLevelExperience = 0;    // mirror of UserData's exp
    int nextLevelExperience = 0;       // the requirement of currentLevel
    engine::Ref<engine::IntEventChannelSO> OnLevelUpEvent;

    void OnCreated() override;
    void Start() override;

    // At most one level per call: experience beyond the new requirement stays for the next gain.
    void AddExperience(int amount);
    // The requirement of currentLevel from the level table, then the display.
    void UpdateLevel();
    void UpdateInterface();
    void ForceLevelUp();
    // Reports the change as from level - 1, whatever the level was.
    void CheatLevelTo(int level);

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void StoreLevel();
    void StoreExperience();
    void AnnounceLevel();
};
