#pragma once
#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/events/Delegate.h"
#include "engine/math/Vector3.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "foundation/state/GameManager.h"
#include "foundation/world/CounterTime.h"
#include "gameplay/bots/BotDataSO.h"
#include "gameplay/bots/IState.h"
#include "gameplay/bots/MoveZone.h"
#include "gameplay/character/Anim.h"
#include "gameplay/character/Character.h"

// Every non-player character of the town: a Character that walks on the navigation mesh with
// its agent, runs a state machine of shared IState<T> objects and keeps one countdown for its
// states' time limits. T is the concrete family; it registers BotBase<T> with the type
// registry beside its own registration.
template <class T>
class BotBase : public Character {
public:
    static constexpr float kArrivalDistance = 0.5f;
    static constexpr float kRandomPointReach = 10.f;
    static constexpr int kWalkableMask = 1;

    engine::Ref<Anim> anim;
    engine::Ref<BotDataSO> botDataSO;
    std::string currentStateName = "None";
    engine::Delegate<void(std::string)> OnStateChanged;

    CounterTime& Counter() { return counter; }
    float FinalSpeed() const { return finalSpeed; }
    // Also sets the agent's speed.
    void SetFinalSpeed(float speed) {
        finalSpeed = speed;
        if (engine::NavMeshAgent* a = agent.Get()) a->speed = speed;
    }
    const engine::Vector3& Destination() const { return destination; }
    ::MoveZone* MoveZone() const { return moveZone.Get(); }
    // Arrived: the distance to `destination` less the height difference is below 0.5.
    bool IsDestination() const {
        engine::Vector3 at = const_cast<BotBase*>(this)->TF()->position();
        return engine::Vector3::Distance(at, destination) - std::fabs(at.y - destination.y) < kArrivalDistance;
    }

    // Exits the running state, makes `state` current and enters it, then names whatever state
    // is current at that point ("None" for none) in currentStateName and OnStateChanged.
    void ChangeState(IState<T>* state) {
        if (currentState) currentState->OnExit(Self());
        currentState = state;
        if (state) state->OnEnter(Self());
        currentStateName = state && currentState ? std::string(currentState->Name()) : std::string("None");
        if (OnStateChanged.HasHandlers()) OnStateChanged.Raise(currentStateName);
    }
    // Whether the running state is of the class of `state`; false with none running.
    bool IsState(const IState<T>* state) const {
        return currentState && state && currentState->Name() == state->Name();
    }
    IState<T>* CurrentState() const { return currentState; }
    void SetMoveZone(::MoveZone* zone) { moveZone = zone; }

    virtual void OnMoveStop() {
        if (engine::NavMeshAgent* a = agent.Get()) a->SetEnabled(false);
        ChangeAnim("idle");
    }
    // Turns the agent on with finalSpeed and sends it to `point` when it stands on a mesh;
    // `destination` is set either way. A non-empty animeName goes to `anim`.
    virtual void SetDestination(const engine::Vector3& point, const std::string& animeName) {
        engine::NavMeshAgent* a = agent.Get();
        if (a) {
            a->SetEnabled(true);
            a->speed = finalSpeed;
        }
        destination = point;
        if (a && a->isOnNavMesh())
            a->SetDestination(destination);
        else
            engine::Log::Info("BotBase [" + gameObject()->name() + "] -> SetDestination ERROR NOT ON NAV MESH ");
        if (!animeName.empty())
            if (Anim* an = anim.Get()) an->ChangeAnim(animeName);
    }
    // A point in a sphere of `range` around the bot, moved to the nearest walkable mesh point
    // within 10; the zero vector when there is none.
    virtual engine::Vector3 GetRandomPoint(float range) {
        engine::Vector3 p = TF()->position() + engine::Random::insideUnitSphere() * range;
        engine::NavMeshHit hit;
        if (engine::NavMesh::SamplePosition(p, hit, kRandomPointReach, kWalkableMask)) return hit.position;
        return engine::Vector3::zero();
    }
    virtual void OnAttack() {
        PlaySFXAttack();
        ChangeAnim("attack");
    }
    // `destination` becomes a random point of the move zone at the bot's own height.
    virtual void UpdateDestination(int level) {
        ::MoveZone* zone = moveZone.Get();
        if (!zone) {
            engine::Log::Error("BotBase [" + gameObject()->name() + "] has no move zone; its destination stays");
            return;
        }
        destination = zone->GetRandomPointInZone(TF()->position().y);
    }
    virtual void PlaySFXAttack() {}
    virtual void DoSpecial() {}
    virtual void UseSkill() {}
    virtual void DoNothing() {}
    virtual bool CanExecute() {
        GameManager* gm = GameManager::TryGetInstance();
        return gm && gm->IsState(GameState::GamePlay) && currentState != nullptr;
    }
    virtual void Tick() {}

    void VisitFields(engine::FieldVisitor& v) override {
        Character::VisitFields(v);
        v.Field("anim", anim);
        v.Field("botDataSO", botDataSO);
        v.Field("agent", agent);
        v.Field("moveZone", moveZone);
    }

protected:
    T* Self() { return static_cast<T*>(this); }

    engine::Ref<engine::NavMeshAgent> agent;
    engine::Vector3 destination;
    IState<T>* currentState = nullptr;
    CounterTime counter;
    engine::Ref<::MoveZone> moveZone;
};
