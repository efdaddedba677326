#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Vector3.h"

// A path of points kept as offsets from the object; the object is pinned to where it stood
// when the path was first set up.
class PathCreator : public engine::Behaviour {
public:
    bool isLoop = false;  // authored, never read
    std::vector<engine::Vector3> List_Points;

    const engine::Vector3& originalTransformPosition() const { return _originalTransformPosition; }
    bool originalTransformPositionStatus() const { return _originalTransformPositionStatus; }

    // The points in world space (offsets added to the current position), in list order.
    std::vector<engine::Vector3> getPoints() const;

    void Start() override;
    virtual void Initialization();
    void VisitFields(engine::FieldVisitor& v) override;

private:
    engine::Vector3 _originalTransformPosition;
    bool _originalTransformPositionStatus = false;
};
