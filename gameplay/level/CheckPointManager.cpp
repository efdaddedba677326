/*
 * Tracks where the cat restarts, as a current and a previous checkpoint, and mirrors a pose to a
 * JSON file. Changes go through SetCurrentCheckPoint, which shifts the slots and can save; loading
 * a stored pose and a level-up in the Halloween world set a slot directly instead. A stored pose
 * that is absent or invalid leads to the default for the cat's level. OnCreated must run before
 * any load or save, since it builds the file path.
 */
#include "gameplay/level/CheckPointManager.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/storage/JsonUtility.h"
#include "engine/storage/Prefs.h"
#include "engine/storage/SafeFile.h"
#include "foundation/data/UserData.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_GameplayMode.h"

ENGINE_REGISTER_TYPE(CheckPointManager, engine::Behaviour, "CheckPointManager");

namespace {

bool Finite(const engine::Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(const engine::Quaternion& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

// A missing hub or gameplay mode counts as not being in the Halloween world, so level-ups then
// take the ordinary path.
bool InHalloweenWorld() {
    GM* gm = GM::TryGetInstance();
    GM_GameplayMode* mode = gm ? gm->gameplayMode.Get() : nullptr;
    return mode && mode->eGameplayMode() == EGameplayMode::Halloween;
}

}  // namespace

void CheckPointManager::OnCreated() {
    Singleton::OnCreated();
    checkpointFilePath = (std::filesystem::path(engine::Application::persistentDataPath()) / "checkpoint.json").string();
}

void CheckPointManager::OnEnable() {
    if (engine::IntEventChannelSO* e = OnLevelUp.Get())
        levelUpConnection_ = e->OnEventRaised.Add(this, &CheckPointManager::OnLevelUpHandler);
}

void CheckPointManager::OnDisable() { levelUpConnection_.Disconnect(); }

void CheckPointManager::SetCurrentCheckPoint(engine::Transform* newCheckPoint, bool saveImmediately) {
    // The old value moves over before it is replaced: with A current, setting B leaves A as
    // previous and B as current.
    previousCheckPoint = currentCheckPoint;
    currentCheckPoint = newCheckPoint;
    if (saveImmediately) SaveCurrentCheckPoint();
}

void CheckPointManager::ResetPreviousCheckPoint() {
    if (engine::Transform* previous = previousCheckPoint.Get()) {
        // This swaps the two slots, because the setter stores the outgoing checkpoint as previous;
        // a second call swaps them back.
        SetCurrentCheckPoint(previous, true);
        return;
    }
    engine::Log::Warning("CheckPointManager: no previous checkpoint to go back to; using the default");
    LoadDefaultCheckPoint();
}

void CheckPointManager::SaveCurrentCheckPoint() { SavePose(currentCheckPoint.Get()); }

// Takes the checkpoint as an argument so that a level-up in the Halloween world can write a pose
// that is not the current one.
void CheckPointManager::SavePose(engine::Transform* checkPoint) {
    if (!checkPoint) {
        engine::Log::Error("Failed to save checkpoint: no checkpoint is set");
        return;
    }
    CheckPointData data{checkPoint->position(), checkPoint->rotation()};
    if (!engine::SafeFile::WriteAtomic(checkpointFilePath, engine::JsonUtility::ToJson(data))) {
        engine::Log::Error("Failed to save checkpoint: could not write " + checkpointFilePath);
        return;
    }
    engine::Log::Info("Checkpoint saved to: " + checkpointFilePath);
}

// Fills `data` only when the whole record is valid; on failure `data` is untouched and `error`
// says why.
bool CheckPointManager::ReadStoredPose(CheckPointData& data, std::string& error) const {
    std::optional<std::string> text = engine::SafeFile::ReadAll(checkpointFilePath);
    if (!text) {
        std::error_code ec;
        // The error_code overload of exists reports trouble without throwing; the check only
        // chooses between the two messages.
        error = std::filesystem::exists(checkpointFilePath, ec) ? "could not read " + checkpointFilePath
                                                                : "file not found: " + checkpointFilePath;
        return false;
    }
    // Absent fields keep what the record held, so NaN marks them as missing.
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    CheckPointData read{{nan, nan, nan}, {nan, nan, nan, nan}};
    std::string why;
    // An empty `why` means success further down, so a parse failure without a message is given one
    // here.
    if (!engine::JsonUtility::FromJson(*text, read, &why)) why = why.empty() ? "not a checkpoint" : why;
    else if (!Finite(read.position)) why = "position: missing";
    else if (!Finite(read.rotation)) why = "rotation: missing";
    else if (!(std::sqrt(engine::Quaternion::Dot(read.rotation, read.rotation)) > 1e-6f))
        why = "rotation: zero-length quaternion";
    if (!why.empty()) {
        error = why + " in " + checkpointFilePath;
        return false;
    }
    data.position = read.position;
    // Scaled to unit length, so a stored (0, 0, 0, 2) becomes (0, 0, 0, 1); the length test above
    // rules out dividing by almost zero.
    data.rotation = read.rotation.normalized();
    return true;
}

void CheckPointManager::LoadCurrentCheckPoint() {
    if (engine::Prefs::HasKey(Key_Have_a_CheckPoint)) {
        CheckPointData data;
        std::string error;
        if (ReadStoredPose(data, error)) {
            // The slot refers to a transform, not a bare pose, so a new object is created to carry
            // the loaded values.
            engine::GameObject* loaded = engine::GameObject::Create("LoadedCheckPoint");
            loaded->transform()->SetPositionAndRotation(data.position, data.rotation);
            // Assigned directly: the previous slot stays as it was, and the pose just read is not
            // written back.
            currentCheckPoint = loaded->transform();
            engine::Log::Info("Checkpoint loaded from: " + checkpointFilePath);
            return;
        }
        engine::Log::Error("Failed to load checkpoint: " + error);
    } else {
        // On the first run the marker is set and the default below is saved, so the next load
        // tries the file.
        engine::Prefs::SetInt(Key_Have_a_CheckPoint, 1);
    }
    LoadDefaultCheckPoint();
}

void CheckPointManager::LoadDefaultCheckPoint() {
    if (checkPointFollowLevels.empty()) {
        engine::Log::Error("CheckPointManager on '{}': checkPointFollowLevels is empty; the current checkpoint is kept",
                           gameObject()->name());
        return;
    }
    UserData* data = UserData::Ins();
    // Without user data the level counts as 0, which may match no range and so end at the first
    // entry.
    const int level = data ? data->level : 0;
    for (const auto& range : checkPointFollowLevels) {
        // Both ends are inclusive and the first match wins: with ranges 1-5 and 5-9, level 5 takes
        // the first.
        if (range.levelStart <= level && level <= range.levelEnd) {
            SetCurrentCheckPoint(range.checkPoint.Get(), true);
            engine::Log::Info("Using checkpoint for level range {0}-{1}", range.levelStart, range.levelEnd);
            return;
        }
    }
    SetCurrentCheckPoint(checkPointFollowLevels.front().checkPoint.Get(), true);
    engine::Log::Info("No checkpoint file found and no matching level range. Using default checkpoint.");
}

void CheckPointManager::OnLevelUpHandler(int obj) {
    if (checkPointFollowLevels.empty()) {
        engine::Log::Error("CheckPointManager on '{}': checkPointFollowLevels is empty; the current checkpoint is kept",
                           gameObject()->name());
        return;
    }
    const bool halloween = InHalloweenWorld();
    for (const auto& range : checkPointFollowLevels) {
        // Only the start of a range counts here: for 5-9, reaching 5 moves the checkpoint and
        // reaching 7 changes nothing. The loop goes on after a match, so among ranges with the
        // same start the last one stays.
        if (range.levelStart != obj) continue;
        if (halloween) {
            // The town slot takes the new range, so the return to the town lands there.
            previousCheckPoint = range.checkPoint;
            SavePose(range.checkPoint.Get());
        } else {
            SetCurrentCheckPoint(range.checkPoint.Get(), true);
        }
    }
}

// The file path and the level-up connection are not visited; OnCreated and OnEnable set them up at
// run time.
void CheckPointManager::VisitFields(engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    v.Field("currentCheckPoint", currentCheckPoint);
    v.Field("previousCheckPoint", previousCheckPoint);
    v.Field("checkPointFollowLevels", checkPointFollowLevels);
    v.Field("OnLevelUp", OnLevelUp);
}
