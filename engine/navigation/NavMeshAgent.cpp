/*
 * Ties a component to one agent slot in the Detour crowd of a navigation mesh. Bind finds a mesh,
 * takes a slot and snaps the transform onto it; PreStep repairs the binding and sends changed
 * settings, and PostStep copies the crowd's position back to the transform. lastWritten_ links
 * them: a transform that no longer matches it was moved by other code, which leads to a new Bind.
 * boundInstance_, instance_ and crowdIndex_ are set together and cleared together.
 */
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCommon.h>
#include <DetourCrowd.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathFormat.h"
#include "engine/navigation/NavMeshInstance.h"
#include "engine/navigation/NavMeshSystem.h"

namespace engine {

ENGINE_REGISTER_TYPE(NavMeshAgent, Behaviour, "NavMeshAgent");

namespace {

// A moved transform farther than this from the last written position is a teleport.
constexpr float kTeleportSq = 1e-6f;

Vector3 V(const float* p) { return {p[0], p[1], p[2]}; }

}  // namespace

// Only settings are visited; the binding, destination and path flags are runtime state and stay
// out.
void NavMeshAgent::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("speed", speed);
    v.Field("angularSpeed", angularSpeed);
    v.Field("acceleration", acceleration);
    v.Field("stoppingDistance", stoppingDistance);
    v.Field("radius", radius);
    v.Field("height", height);
    v.Field("baseOffset", baseOffset);
    v.Field("areaMask", areaMask);
}

NavMeshInstance* NavMeshAgent::Instance() const { return instance_; }

// Although const, this can bind the agent and so move its transform. True needs a mesh, a crowd
// slot and a mesh that is still serving.
bool NavMeshAgent::isOnNavMesh() const {
    // An unbound agent moved by code since its last try (a pool placing it after enabling it)
    // binds where it stands now.
    if (!boundInstance_ && isActiveAndEnabled() && (transform()->position() - lastWritten_).sqrMagnitude() > kTeleportSq)
        const_cast<NavMeshAgent*>(this)->Bind();
    NavMeshInstance* inst = Instance();
    return inst && crowdIndex_ >= 0 && inst->IsServing();
}

NavMeshSurface* NavMeshAgent::navMeshSurface() const {
    return isOnNavMesh() ? Instance()->owner() : nullptr;
}

// The agent is registered even when Bind fails, since a later move or SetDestination can still
// bind it.
void NavMeshAgent::OnEnable() {
    NavMeshSystem::Current().AddAgent(this);
    hasPath_ = false;
    arrived_ = false;
    if (!Bind())
        Log::Warning("NavMeshAgent '{}': no navigation mesh under {}", gameObject()->name(),
                     fmt::format("{}", transform()->position()));
}

void NavMeshAgent::OnDisable() {
    Unbind(true);
    hasPath_ = false;
    arrived_ = false;
    // Find may return null, in which case there is no list left to leave.
    if (auto* sys = NavMeshSystem::Find()) sys->RemoveAgent(this);
}

void NavMeshAgent::OnDestroy() {
    if (auto* sys = NavMeshSystem::Find()) sys->RemoveAgent(this);
}

// Gives up the old slot first, so an agent never holds two, and the crowd's move target goes with
// it. With baseOffset 1 and the transform at y = 3 the search starts at y = 2; a mesh point at y =
// 1.8 puts the transform at 2.8.
bool NavMeshAgent::Bind() {
    Unbind(true);
    auto& sys = NavMeshSystem::Current();
    Vector3 feet = transform()->position() - Vector3{0.f, baseOffset, 0.f};
    NavMeshInstance::Nearest n;
    NavMeshInstance* inst = sys.Nearest(feet, height, areaMask, n);
    lastWritten_ = transform()->position();  // where it last tried, should it stay unbound
    if (!inst) return false;
    dtCrowd* crowd = inst->crowd();
    if (!crowd) return false;
    dtCrowdAgentParams p{};
    const float pos[3] = {n.point.x, n.point.y, n.point.z};
    // Parameters are filled by SyncParams right after; the crowd needs valid ones to add.
    p.radius = std::min(radius, NavMeshInstance::kMaxAgentRadius);
    p.height = height;
    p.maxAcceleration = acceleration;
    p.maxSpeed = speed;
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    int idx = crowd->addAgent(pos, &p);
    if (idx < 0) {
        Log::Warning("NavMeshAgent '{}': the crowd of its mesh is full ({} agents)", gameObject()->name(),
                     NavMeshInstance::kMaxAgents);
        return false;
    }
    boundInstance_ = inst->id();
    instance_ = inst;
    crowdIndex_ = idx;
    // The last value SyncParams compares is a constant 1, so filling with -1 guarantees a mismatch
    // and the full parameters are sent.
    std::fill(std::begin(sentParams_), std::end(sentParams_), -1.f);
    SyncParams();
    lastWritten_ = n.point + Vector3{0.f, baseOffset, 0.f};
    transform()->SetPosition(lastWritten_);
    return true;
}

// Pass false when the instance is gone and there is no crowd to leave. Path flags are left alone,
// so PreStep can resume a walk after a new Bind.
void NavMeshAgent::Unbind(bool removeFromCrowd) {
    if (removeFromCrowd && crowdIndex_ >= 0)
        if (NavMeshInstance* inst = Instance())
            if (dtCrowd* crowd = inst->crowdIfAny()) crowd->removeAgent(crowdIndex_);
    boundInstance_ = 0;
    instance_ = nullptr;
    crowdIndex_ = -1;
}

// Cheap to call every step: it returns unless a setting differs from what was last sent.
void NavMeshAgent::SyncParams() {
    NavMeshInstance* inst = Instance();
    dtCrowd* crowd = inst ? inst->crowdIfAny() : nullptr;
    if (!crowd || crowdIndex_ < 0) return;
    const float now[6] = {speed, acceleration, radius, height, static_cast<float>(areaMask), 1.f};
    if (std::equal(std::begin(now), std::end(now), std::begin(sentParams_))) return;
    std::copy(std::begin(now), std::end(now), std::begin(sentParams_));
    dtCrowdAgentParams p{};
    // The ranges below scale with this clamped radius: 0.5 gives a query range of 6 and an
    // optimization range of 15, as long as the mesh's limit allows 0.5.
    p.radius = std::clamp(radius, 0.01f, NavMeshInstance::kMaxAgentRadius);
    p.height = std::max(height, 0.01f);
    p.maxAcceleration = std::max(acceleration, 0.f);
    p.maxSpeed = std::max(speed, 0.f);
    p.collisionQueryRange = p.radius * 12.f;
    p.pathOptimizationRange = p.radius * 30.f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.obstacleAvoidanceType = 0;
    p.separationWeight = 2.f;
    // The crowd refers to filters by index, so the mask is first turned into one.
    p.queryFilterType = static_cast<unsigned char>(inst->CrowdFilter(areaMask));
    crowd->updateAgentParameters(crowdIndex_, &p);
}

bool NavMeshAgent::RequestMove() {
    NavMeshInstance* inst = Instance();
    dtCrowd* crowd = inst ? inst->crowdIfAny() : nullptr;
    if (!crowd || crowdIndex_ < 0) return false;
    NavMeshInstance::Nearest n;
    // Searches within twice the height but at least 2: a height of 1.8 gives 3.6, a height of 0.5
    // gives 2.
    if (!inst->FindNearest(destination_, std::max(height * 2.f, 2.f), areaMask, n)) return false;
    const float pos[3] = {n.point.x, n.point.y, n.point.z};
    if (!crowd->requestMoveTarget(crowdIndex_, n.ref, pos)) return false;
    // From here on the destination is the snapped mesh point, not the one asked for.
    destination_ = n.point;
    arrived_ = false;
    return true;
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
    if (!isActiveAndEnabled()) return false;
    bool moved = (transform()->position() - lastWritten_).sqrMagnitude() > kTeleportSq;
    if (!isOnNavMesh() || moved) {
        if (!Bind()) return false;
    }
    // Sent before the request so the crowd plans with the current area mask.
    SyncParams();
    Vector3 previous = destination_;
    destination_ = target;
    if (!RequestMove()) {
        // RequestMove reads destination_, so it was overwritten before the outcome was known; a
        // refusal puts the old value back.
        destination_ = previous;
        return false;
    }
    hasPath_ = true;
    return true;
}

// Drops the crowd's target but keeps the slot, so the agent remains on the mesh.
void NavMeshAgent::ResetPath() {
    if (NavMeshInstance* inst = Instance())
        if (dtCrowd* crowd = inst->crowdIfAny(); crowd && crowdIndex_ >= 0) crowd->resetMoveTarget(crowdIndex_);
    hasPath_ = false;
    arrived_ = false;
}

Vector3 NavMeshAgent::destination() const { return hasPath_ ? destination_ : transform()->position(); }

// Adds up the legs to the corners the crowd currently holds. These may stop before the end, and
// the rest is then a straight line, so the result can fall short of the real path. Corners 3 and 7
// units ahead on a line to a destination at 12 give 3 + 4 + 5 = 12.
float NavMeshAgent::remainingDistance() const {
    if (!hasPath() || arrived_) return 0.f;
    NavMeshInstance* inst = Instance();
    const dtCrowdAgent* ag = inst->crowdIfAny()->getAgent(crowdIndex_);
    Vector3 at = V(ag->npos);
    float sum = 0.f;
    bool reachesEnd = false;
    for (int i = 0; i < ag->ncorners; ++i) {
        Vector3 c = V(&ag->cornerVerts[i * 3]);
        sum += Vector3::Distance(at, c);
        at = c;
        if (ag->cornerFlags[i] & DT_STRAIGHTPATH_END) reachesEnd = true;
    }
    if (!reachesEnd) sum += Vector3::Distance(at, destination_);
    return sum;
}

Vector3 NavMeshAgent::velocity() const {
    if (!isOnNavMesh() || arrived_) return Vector3::zero();
    return V(Instance()->crowdIfAny()->getAgent(crowdIndex_)->vel);
}

void NavMeshAgent::PreStep() {
    if (!boundInstance_) {
        // An unbound agent tries again only after moving more than 0.001 from its last try, which
        // avoids a mesh search on every step.
        if ((transform()->position() - lastWritten_).sqrMagnitude() > kTeleportSq) Bind();
        return;
    }
    NavMeshInstance* inst = Instance();
    if (!inst || !inst->IsServing()) {
        Unbind(inst != nullptr);
        return;
    }
    if ((transform()->position() - lastWritten_).sqrMagnitude() > kTeleportSq) {
        // Binding again loses the crowd's target, so a walk in progress has to be requested anew.
        bool walking = hasPath_ && !arrived_;
        if (!Bind()) return;
        if (walking && !RequestMove()) hasPath_ = false;
    }
    SyncParams();
}

void NavMeshAgent::CheckArrival() {
    if (!hasPath_ || arrived_ || crowdIndex_ < 0) return;
    // The minimum lets an agent with a stoppingDistance of 0 still arrive.
    if (remainingDistance() > std::max(stoppingDistance, kMinStoppingDistance)) return;
    dtCrowd* crowd = Instance()->crowdIfAny();
    crowd->resetMoveTarget(crowdIndex_);
    dtCrowdAgent* ag = crowd->getEditableAgent(crowdIndex_);
    // Clearing the target does not stop existing motion, so all three velocities are zeroed to
    // prevent coasting.
    dtVset(ag->vel, 0, 0, 0);
    dtVset(ag->dvel, 0, 0, 0);
    dtVset(ag->nvel, 0, 0, 0);
    // hasPath_ stays true, so destination() goes on reporting the point reached.
    arrived_ = true;
}

void NavMeshAgent::PostStep(float dt) {
    if (!boundInstance_) return;
    NavMeshInstance* inst = Instance();
    if (!inst || !inst->IsServing()) {
        Unbind(inst != nullptr);
        return;
    }
    const dtCrowdAgent* ag = inst->crowdIfAny()->getAgent(crowdIndex_);
    // Recorded together with the transform write; otherwise the next PreStep would take this move
    // for a teleport.
    lastWritten_ = V(ag->npos) + Vector3{0.f, baseOffset, 0.f};
    transform()->SetPosition(lastWritten_);
    Vector3 v = V(ag->vel);
    // Dropping the vertical part keeps the agent upright on slopes. Below a speed of 0.001 there
    // is no clear heading, and the rotation is left as it is.
    v.y = 0.f;
    if (!arrived_ && v.sqrMagnitude() > 1e-6f && angularSpeed > 0.f) {
        Quaternion want = Quaternion::LookRotation(v);
        // The turn is capped per step: an angularSpeed of 120 with dt 0.02 allows 2.4.
        transform()->SetRotation(Quaternion::RotateTowards(transform()->rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
