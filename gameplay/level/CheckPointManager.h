#pragma once
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "engine/events/IntEventChannelSO.h"
#include "foundation/core/Singleton.h"
#include "gameplay/level/CheckPointData.h"

// The cat's current and previous checkpoint. The current one is kept in "checkpoint.json" in
// the persistent data folder, so a restarted game puts the cat where it last was; the default
// one follows the cat's level range.
class CheckPointManager : public CatUtilities::Singleton<CheckPointManager> {
public:
    static constexpr const char* Key_Have_a_CheckPoint = "Have_a_CheckPoint";

    engine::Ref<engine::Transform> currentCheckPoint;   // where the cat restarts
    engine::Ref<engine::Transform> previousCheckPoint;  // the current one before the last change
    std::vector<CheckPointFollowLevel> checkPointFollowLevels;  // the first entry is the fallback
    engine::Ref<engine::IntEventChannelSO> OnLevelUp;

    void OnCreated() override;
    void OnEnable() override;
    void OnDisable() override;

    void SetCurrentCheckPoint(engine::Transform* newCheckPoint, bool saveImmediately);
    engine::Transform* GetCurrentCheckPoint() const { return currentCheckPoint.Get(); }
    // The previous checkpoint becomes current again and is saved; without one (never set, or
    // its scene unloaded) the default of the level range is used.
    void ResetPreviousCheckPoint();
    // Writes the current checkpoint's pose to the file; failures are logged, never thrown.
    void SaveCurrentCheckPoint();
    // The stored checkpoint when the marker exists and the file is valid; otherwise the default.
    void LoadCurrentCheckPoint();
    // The first range holding the cat's level, else the first range; saved.
    void LoadDefaultCheckPoint();
    // Every range starting at `obj` becomes current and is saved. In the Halloween world the
    // range replaces the town slot (previous) and only the file, the Halloween checkpoint stays.
    void OnLevelUpHandler(int obj);

    const std::string& CheckpointFilePath() const { return checkpointFilePath; }

    void VisitFields(engine::FieldVisitor& v) override;

private:
    void SavePose(engine::Transform* checkPoint);
    bool ReadStoredPose(CheckPointData& data, std::string& error) const;

    std::string checkpointFilePath;
    engine::Connection levelUpConnection_;
};
