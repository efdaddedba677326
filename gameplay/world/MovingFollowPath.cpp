/*
 * Moves the object towards one path point at a time and picks the next index once it is close
 * enough. Start finds a PathCreator if none was assigned; Update then reads the points afresh,
 * takes one step, reports an arrival through the callback and advances _currentIndex by _moveDir.
 * Init, SetMoveType and setSpeed return the object itself, so calls can be chained.
 */
#include "gameplay/world/MovingFollowPath.h"

#include "engine/core/Fields.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "gameplay/world/PathCreator.h"

ENGINE_REGISTER_TYPE(MovingFollowPath, engine::Behaviour, "MovingFollowPath");

namespace {
constexpr const char* kNoPath = "This component need path creator for follow!";
}

std::vector<engine::Vector3> MovingFollowPath::_points() const {
    PathCreator* path = _path.Get();
    return path ? path->getPoints() : std::vector<engine::Vector3>{};
}

MovingFollowPath* MovingFollowPath::Init(std::function<void(int)> callBackOnPointReach) {
    // Restarting from point 0 needs the direction reset too, or a follower that was on its way
    // back would count down from there.
    _currentIndex = 0;
    _moveDir = 1;
    _callBackOnPointReach = std::move(callBackOnPointReach);
    return this;
}

MovingFollowPath* MovingFollowPath::SetMoveType(MoveType moveType) {
    _moveType = moveType;
    return this;
}

MovingFollowPath* MovingFollowPath::setSpeed(float speed) {
    _speedMoving = speed;
    return this;
}

void MovingFollowPath::Start() {
    if (!_path) {
        // An assigned _path wins; the flag only chooses between searching the parents and
        // searching for any PathCreator.
        PathCreator* found = _autoGetPathInParent ? gameObject()->GetComponentInParent<PathCreator>()
                                                  : engine::FindObjectOfType<PathCreator>();
        _path = engine::Ref<PathCreator>(found);
    }
    if (!_path) engine::Log::Error(kNoPath);
}

void MovingFollowPath::Update() {
    if (!_path) {
        engine::Log::Error(kNoPath);
        return;
    }
    // Points are world positions worked out from the path object's current place, so the targets
    // shift along with it.
    const std::vector<engine::Vector3> points = _points();
    const int count = static_cast<int>(points.size());
    // Too short a path would send the index past the list; stay put and say so once.
    if (count == 0 || (_isMoveBackWard && count < 2)) {
        if (!shortPathLogged_) {
            engine::Log::Error("MovingFollowPath on {}: its path has {} point(s), too few to {}",
                               gameObject()->name(), count, _isMoveBackWard ? "go back and forth" : "follow");
            shortPathLogged_ = true;
        }
        return;
    }
    // A loaded index, or a path that has become shorter, can leave the index outside the list; it
    // must be valid before the lookup below.
    if (_currentIndex < 0 || _currentIndex >= count) _currentIndex = 0;

    engine::Transform* t = transform();
    const engine::Vector3 target = points[static_cast<size_t>(_currentIndex)];
    const engine::Vector3 here = t->position();
    const float step = _speedMoving * engine::Time::deltaTime();
    // The step means different things: for MoveTowards it is a distance, for the other two a
    // fraction of the gap. At speed 2 and a 0.02 s frame, that is 0.04 units against 4% of what
    // remains.
    switch (_moveType) {
        case MoveType::MoveTowards: t->SetPosition(engine::Vector3::MoveTowards(here, target, step)); break;
        case MoveType::Lerp: t->SetPosition(engine::Vector3::Lerp(here, target, step)); break;
        case MoveType::SLerp: t->SetPosition(engine::Vector3::Slerp(here, target, step)); break;
    }

    const engine::Vector3 now = t->position();
    const float dx = now.x - target.x, dy = now.y - target.y;
    // Arrival means closer than 0.5 in x and y (0.25 is the square); z is ignored.
    if (dx * dx + dy * dy < 0.25f) {
        // The callback gets the index of the point just reached, before it advances.
        if (_callBackOnPointReach) _callBackOnPointReach(_currentIndex);
        _currentIndex += _moveDir;
    }

    const int last = count - 1;
    if (!_isMoveBackWard) {
        if (_currentIndex > last) _currentIndex = 0;
        return;
    }
    if (_moveDir > 0 && _currentIndex > last) {
        // With 3 points, passing index 2 gives 3, which turns into 1, so the end point is not
        // targeted twice in a row.
        _moveDir = -1;
        _currentIndex = last - 1;
    } else if (_moveDir < 0 && _currentIndex <= 0) {
        _currentIndex = 0;
        _moveDir = 1;
    }
}

void MovingFollowPath::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_path", _path);
    v.Field("_autoGetPathInParent", _autoGetPathInParent);
    v.Field("_moveType", _moveType);
    v.Field("_isMoveBackWard", _isMoveBackWard);
    v.Field("_speedMoving", _speedMoving);
    v.Field("_currentIndex", _currentIndex);
    v.Field("_moveDir", _moveDir);
}
