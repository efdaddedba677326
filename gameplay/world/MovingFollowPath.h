/*
 * Holds the settings of a path follower together with its progress, the index and direction that
 * Update changes as it runs.
 */
#pragma once
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "gameplay/world/MoveType.h"

class PathCreator;

// Moves its object along a PathCreator's points every frame, looping or going back and forth.
class MovingFollowPath : public engine::Behaviour {
public:
    engine::Ref<PathCreator> _path;
    bool _autoGetPathInParent = false;
    MoveType _moveType = MoveType::MoveTowards;
    // True goes back and forth and needs at least two points; false jumps from the last point to
    // the first.
    bool _isMoveBackWard = false;
    float _speedMoving = 1.f;
    int _currentIndex = 0;
    // Added to _currentIndex at each arrival: 1 forwards, -1 backwards.
    int _moveDir = 1;
    std::function<void(int)> _callBackOnPointReach;

    std::vector<engine::Vector3> _points() const;

    MovingFollowPath* Init(std::function<void(int)> callBackOnPointReach);
    MovingFollowPath* SetMoveType(MoveType moveType);
    MovingFollowPath* setSpeed(float speed);

    void Start() override;
    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    bool shortPathLogged_ = false;
};
