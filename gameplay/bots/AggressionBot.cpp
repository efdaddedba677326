/*
 * Drives a hunting bot through state objects and a few timers kept on the bot. Each frame Update
 * runs the current state, then either paces the chase sound or advances the timers that lead to a
 * chase or a sit. OnAttack stops the bot and asks LevelManager for the loss, while a LoseGame
 * state heard through the GameManager subscription sends the bot back to patrol. OnInit has to
 * come first, since it sets the speed and timers and subscribes. Catches are counted per engine
 * and reported in the run summary.
 */
#include "gameplay/bots/AggressionBot.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Find.h"
#include "engine/core/RunSummary.h"
#include "gameplay/bots/AggressionBotAttackState.h"
#include "gameplay/bots/AggressionBotChasingState.h"
#include "gameplay/bots/AggressionBotIdleState.h"
#include "gameplay/bots/AggressionBotPatrolState.h"
#include "gameplay/bots/AggressionBotSitState.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"

ENGINE_REGISTER_TYPE(BotBase<AggressionBot>, Character, "BotBaseOfAggressionBot");
ENGINE_REGISTER_TYPE(AggressionBot, BotBase<AggressionBot>, "AggressionBot");
ENGINE_REGISTER_METHOD(AggressionBot, ChangeIdleState);

namespace {

// The losses the bots of one run have started.
struct BotCatches final : engine::EngineModule {
    explicit BotCatches(engine::Engine&) {}
    int caught = 0;
};

// Fields of the headless run's summary line: the hunters alive and chasing, and their catches.
const bool kSummaryFields = [] {
    engine::RunSummary::AddField("bots", [] {
        int alive = 0, chasing = 0;
        if (engine::Engine::TryCurrent())
            for (AggressionBot* b : engine::FindObjectsOfType<AggressionBot>()) {
                ++alive;
                if (b->IsChasing()) ++chasing;
            }
        // Three hunters with one of them chasing print as "3:1"; without a current engine the
        // field is "0:0".
        return std::to_string(alive) + ":" + std::to_string(chasing);
    });
    engine::RunSummary::AddField("caught", [] { return std::to_string(AggressionBot::CaughtCount()); });
    return true;
}();

const BotDataSO& DataOf(const engine::Ref<BotDataSO>& data) {
    // Built once and kept until the program ends, so the returned reference stays valid for a bot
    // without an asset.
    static const BotDataSO defaults;
    const BotDataSO* d = data.Get();
    return d ? *d : defaults;
}

}  // namespace

int AggressionBot::CaughtCount() {
    engine::Engine* eng = engine::Engine::TryCurrent();
    if (!eng) return 0;
    const BotCatches* c = eng->FindModule<BotCatches>();
    return c ? c->caught : 0;
}

::Player* AggressionBot::target() const {
    LevelManager* lm = LevelManager::TryGetInstance();
    return lm ? lm->Player() : nullptr;
}

const BotDataSO& AggressionBot::Data() const { return DataOf(botDataSO); }

// ---- life cycle

void AggressionBot::OnInit() {
    if (!botDataSO)
        engine::Log::Error("AggressionBot '{}': botDataSO is not set; the code defaults stand in", gameObject()->name());
    lastSitTime = 0.f;
    lastTimeFindPlayer = 0.f;
    finalSpeed = Data().moveSpeed;
    // Starts past the cooldown, 6 against the default 5, so the first chase sounds at once.
    lastPlayChasingSound = coolDownChasingSound + 1.f;
    DisableBotSign().Forget();
    // One subscription, however often the bot is initialised.
    if (GameManager* gm = GameManager::TryGetInstance())
        stateSubscription_ = gm->OnGameStateChanged.AddOwned(this, [this](GameState s) { HandleGameStateChanged(s); });
    else
        engine::Log::Error("AggressionBot '{}': no GameManager; the bot does not hear the game state", gameObject()->name());
}

void AggressionBot::OnDespawn() {
    BotBase<AggressionBot>::OnDespawn();
    // Dropping the connection keeps a despawned bot from reacting to game states until OnInit
    // subscribes again.
    stateSubscription_ = engine::Connection{};
}

void AggressionBot::OnDestroy() { stateSubscription_ = engine::Connection{}; }

void AggressionBot::ChangeAnim(std::string animName) {
    if (Anim* a = anim.Get()) a->ChangeAnim(animName);
}

// ---- targets, states and game-state reactions

void AggressionBot::SetTarget(const engine::Vector3& position) {
    // A chase in progress keeps its destination, and its state is not entered a second time.
    if (IsChasing()) return;
    destination = position;
    ChangeState(SharedState<AggressionBotChasingState>());
}

// SharedState takes no bot, so anything that differs between bots, such as timers and destination,
// has to live on the bot and not in a state.
bool AggressionBot::IsChasing() const { return IsState(SharedState<AggressionBotChasingState>()); }

void AggressionBot::ChangeIdleState() {
    SetDestination(TF()->position(), "idle");
    ChangeState(SharedState<AggressionBotIdleState>());
}

void AggressionBot::HandleGameStateChanged(GameState state) {
    if (state == GameState::LoseGame) {
        ResetBot().Forget();
    } else if (state == GameState::LevelUp) {
        // A level-up interrupts only a chase; a bot in another state carries on.
        if (IsChasing()) ChangeIdleState();
    }
}

engine::Task<void> AggressionBot::ResetBot() {
    co_await engine::BindTask(this);
    SetDestination(TF()->position(), "");
    co_await engine::Delay(kResetDelayMs);
    ChangeState(SharedState<AggressionBotPatrolState>());
    // Cleared after the wait, so time counted during those 3000 ms does not carry over into the
    // patrol.
    lastSitTime = 0.f;
    lastTimeFindPlayer = 0.f;
    DisableBotSign().Forget();
}

engine::Task<void> AggressionBot::DisableBotSign() {
    co_await engine::BindTask(this);
    SwitchSight(false);
    co_await engine::Delay(kSightOffMs);
    SwitchSight(true);
}

void AggressionBot::SwitchSight(bool on) {
    if (engine::GameObject* sight = botSight.Get()) sight->SetActive(on);
}

bool AggressionBot::IsTargetInRange() {
    ::Player* cat = target();
    if (!cat) return false;
    const engine::Vector3 c = cat->transform()->position();
    const engine::Vector3 b = TF()->position();
    // Height is tested apart from distance: with the default 2.5, a cat 3 above is out of reach
    // even directly overhead. Otherwise offsets of 3 in x and 4 in z give a distance of 5 to hold
    // against rangeAttack.
    if (std::fabs(c.y - b.y) > maxHeightDifference) return false;
    const float dx = c.x - b.x, dz = c.z - b.z;
    return std::sqrt(dx * dx + dz * dz) <= Data().rangeAttack;
}

void AggressionBot::OnAttack() {
    SwitchSight(false);
    OnMoveStop();
    if (::Player* cat = target()) {
        engine::Transform* tf = TF();
        tf->LookAt(cat->transform()->position());
        const engine::Vector3 e = tf->eulerAngles();
        // LookAt also tilts the bot toward a cat above or below it; clearing x keeps the turn and
        // drops the tilt.
        tf->SetEulerAngles({0.f, e.y, e.z});
    }
    BotBase<AggressionBot>::OnAttack();
    LevelManager* lm = LevelManager::TryGetInstance();
    if (!lm) {
        engine::Log::Error("AggressionBot '{}': no LevelManager; the catch ends nothing", gameObject()->name());
        return;
    }
    // Read before LoseGame so that only the call that starts the loss is counted: a second bot
    // catching during a running loss finds true here and adds nothing.
    const bool before = lm->IsLossRunning();
    lm->LoseGame();
    if (!before && lm->IsLossRunning()) ++engine::Engine::Current().Module<BotCatches>().caught;
}

void AggressionBot::UpdateSitPosition() {
    ::MoveZone* zone = moveZone.Get();
    engine::Transform* sit = zone ? zone->SitPoint() : nullptr;
    destination = sit ? sit->position() : TF()->position();
}

engine::Vector3 AggressionBot::GetRandomPointInZone(engine::Transform* minPoint, engine::Transform* maxPoint,
                                                    float yPosition) {
    const engine::Vector3 own = TF()->position();
    // A missing corner becomes the bot's own position; with both missing the two corners coincide
    // there.
    return ::MoveZone::RandomPointBetween(minPoint ? minPoint->position() : own, maxPoint ? maxPoint->position() : own,
                                          yPosition, "AggressionBot '" + gameObject()->name() + "'");
}

void AggressionBot::UpdateDestinationAtHeight(float yPosition) {
    if (::MoveZone* zone = moveZone.Get()) destination = zone->GetRandomPointInZone(yPosition);
    else BotBase<AggressionBot>::UpdateDestination(0);
}

// Computed from the data each time, so repeated calls do not compound: a moveSpeed of 2 and a
// multiplier of 1.5 give 3 on every call.
void AggressionBot::SetUpChasingState() { finalSpeed = Data().moveSpeed * Data().speedMultiplier; }
void AggressionBot::UpdateChasingSpeed() { SetUpChasingState(); }
void AggressionBot::UpdateNormalSpeed() { finalSpeed = Data().moveSpeed; }

void AggressionBot::HandlePlayerDetection() {
    // Time alone starts this chase; neither distance nor sight is tested here. The comparison is
    // strict and comes before the add, so the frame that passes the limit changes the state one
    // call later.
    if (lastTimeFindPlayer > Data().findPlayerAfterTime) ChangeState(SharedState<AggressionBotChasingState>());
    lastTimeFindPlayer += engine::Time::deltaTime();
}

void AggressionBot::HandleSitState() {
    // Sitting stops the walk timer, so time spent in the sit state does not count toward the next
    // sit.
    if (IsState(SharedState<AggressionBotSitState>())) return;
    if (lastSitTime > Data().walkTime) ChangeState(SharedState<AggressionBotSitState>());
    lastSitTime += engine::Time::deltaTime();
}

void AggressionBot::HandleChasingSound(const std::function<void()>& action) {
    if (lastPlayChasingSound >= coolDownChasingSound) {
        if (action) action();
        // Restarts the cooldown even when the action is empty. Update calls this only while
        // chasing, so the cooldown stands still between chases.
        lastPlayChasingSound = 0.f;
    }
    lastPlayChasingSound += engine::Time::deltaTime();
}

// ---- the per-frame step

void AggressionBot::Update() {
    if (!CanExecute()) return;
    currentState->OnExecute(this);
    // Asked after OnExecute, because the state may have just begun or ended a chase.
    if (IsChasing()) {
        if (std::function<void()> sound = ChasingSoundAction()) HandleChasingSound(sound);
        return;
    }
    HandlePlayerDetection();
    HandleSitState();
}

void AggressionBot::VisitFields(engine::FieldVisitor& v) {
    BotBase<AggressionBot>::VisitFields(v);
    // The timers are not visited here: they are run-time values that OnInit sets anew.
    v.Field("botSight", botSight);
    v.Field("coolDownChasingSound", coolDownChasingSound);
    v.Field("maxHeightDifference", maxHeightDifference);
}
