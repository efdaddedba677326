#pragma once
#include <vector>

#include "engine/core/Enum.h"
#include "engine/math/Vector3.h"

namespace engine {

// Complete: the path reaches the target. Partial: it ends at the reachable point nearest to
// it. Invalid: there is no path (a point off every mesh).
ENGINE_ENUM(NavMeshPathStatus, int, PathComplete = 0, PathPartial = 1, PathInvalid = 2);

// The corners of a path, from the start point to its end.
class NavMeshPath {
public:
    const std::vector<Vector3>& corners() const { return corners_; }
    NavMeshPathStatus status() const { return status_; }
    void ClearCorners() { corners_.clear(); status_ = NavMeshPathStatus::PathInvalid; }

private:
    friend class NavMesh;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
