#pragma once
#include <functional>
#include <string>

#include "engine/async/Task.h"
#include "engine/core/GameObject.h"
#include "engine/events/Delegate.h"
#include "engine/math/Vector3.h"
#include "foundation/state/GameState.h"
#include "gameplay/bots/BotBase.h"

class Player;

// The town's hunters: a bot that sits, patrols its move zone and idles until it sees the cat,
// then chases it at the chase speed for a limited time and, in range, catches it, which ends
// the run. It stops where it is at a loss and patrols again 3000 ms later, and gives up a chase
// at a level-up. Its own per-frame step runs only in GamePlay.
class AggressionBot : public BotBase<AggressionBot> {
public:
    static constexpr float kDefaultMaxHeightDifference = 2.5f;
    static constexpr int kResetDelayMs = 3000;
    static constexpr int kSightOffMs = 5000;

    engine::Ref<engine::GameObject> botSight;  // the sight volume, switched off and on by the bot
    float lastSitTime = 0.f;                   // seconds walked since the last sit
    float lastTimeFindPlayer = 0.f;            // seconds since the last chase
    float lastPlayChasingSound = 0.f;          // seconds since the last chase sound
    float coolDownChasingSound = 5.f;          // seconds between chase sounds
    float maxHeightDifference = kDefaultMaxHeightDifference;  // largest height difference of a catch

    // The cat, or null.
    ::Player* target() const;
    // botDataSO, or the code defaults without one.
    const BotDataSO& Data() const;

    void OnInit() override;
    // The base despawn, then the game-state subscription given back.
    void OnDespawn() override;
    void ChangeAnim(std::string animName) override;
    // Sight off, stopped, facing the cat level, the base attack, then the loss.
    void OnAttack() override;

    // When not chasing: chase toward `position`.
    virtual void SetTarget(const engine::Vector3& position);
    virtual void RemoveTarget() {}
    // `destination` = the move zone's sit point, or the bot's own position.
    virtual void UpdateSitPosition();
    virtual void UpdateSitRotation() {}
    virtual void PlayChasingSound() {}
    // A point drawn between two given corners, as a move zone draws it.
    virtual engine::Vector3 GetRandomPointInZone(engine::Transform* minPoint, engine::Transform* maxPoint, float yPosition);
    // The chase speed.
    virtual void SetUpChasingState();

    // Stops where it stands and idles. From BotIdleTrigger and at a level-up.
    void ChangeIdleState();
    void HandleGameStateChanged(GameState state);
    // Stops where it is; 3000 ms later Patrol, the timers cleared and the sight off for 5000 ms.
    engine::Task<void> ResetBot();
    // The sight off, then on again 5000 ms later.
    engine::Task<void> DisableBotSign();
    // Cat and bot within maxHeightDifference vertically and rangeAttack horizontally (both inclusive).
    bool IsTargetInRange();
    void HandlePlayerDetection();
    void HandleSitState();
    void HandleChasingSound(const std::function<void()>& action);
    void UpdateChasingSpeed();
    void UpdateNormalSpeed();
    void ResetLastPlayChasingSound() { lastPlayChasingSound = 0.f; }
    bool IsChasing() const;

    // The steps of the states.
    void SetDestinationField(const engine::Vector3& p) { destination = p; }
    void SwitchSight(bool on);

    void Update() override;
    void OnDestroy() override;
    void VisitFields(engine::FieldVisitor& v) override;

    // Losses started by bots in this run.
    static int CaughtCount();

protected:
    // UpdateDestination with the zone's point at a fixed height instead of the bot's own.
    void UpdateDestinationAtHeight(float yPosition);
    // The action of the chase sound, empty for a bot without one.
    virtual std::function<void()> ChasingSoundAction() { return {}; }

private:
    engine::ScopedConnection stateSubscription_;
};
