/*
 * Counts frame time up to a remote interval, then drops a chest near the cat, starts its fall,
 * records it and announces it. The kind comes from a weighted draw whose two weights keep their
 * defaults until the remote answers requested in Start arrive. The drop count and last kind live
 * in an engine module, so the static getters work without a ChestManager instance.
 */
#include "gameplay/chests/ChestManager.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Enum.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/RunSummary.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/hub/GM.h"
#include "foundation/hub/GM_Action.h"
#include "foundation/hub/GM_DynamicData.h"
#include "foundation/pools/SimplePool.h"
#include "foundation/state/GameManager.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/player/Player.h"
#include "screens/ads/FirebaseKeys.h"
#include "sdk/remote/FireBaseBridge.h"

ENGINE_REGISTER_TYPE(ChestManager, engine::Behaviour, "ChestManager");

namespace {

// The chests of one run.
struct ChestDrops final : engine::EngineModule {
    explicit ChestDrops(engine::Engine&) {}
    int dropped = 0;
    PoolType last = PoolType::None;
};

// The constant exists to run AddField during static initialization. The inner function reads the
// figures when called; a run without drops gives "0:none".
const bool kSummaryField = [] {
    engine::RunSummary::AddField("chests", [] {
        const int n = ChestManager::DroppedCount();
        return std::to_string(n) + ":" + (n ? engine::EnumName(ChestManager::LastKind()) : std::string("none"));
    });
    return true;
}();

GM* Hub() { return GM::TryGetInstance(); }

}  // namespace

int ChestManager::DroppedCount() {
    engine::Engine* eng = engine::Engine::TryCurrent();
    // No engine, or no module yet, reads as zero drops rather than as an error.
    const ChestDrops* d = eng ? eng->FindModule<ChestDrops>() : nullptr;
    return d ? d->dropped : 0;
}

PoolType ChestManager::LastKind() {
    engine::Engine* eng = engine::Engine::TryCurrent();
    const ChestDrops* d = eng ? eng->FindModule<ChestDrops>() : nullptr;
    return d ? d->last : PoolType::None;
}

void ChestManager::Start() {
    QUAV::FireBaseBridge* bridge = QUAV::FireBaseBridge::Instant();
    if (!bridge) return;
    // An answer may arrive after this object is gone, so the callbacks hold a Ref and test it
    // instead of using a bare this.
    engine::Ref<ChestManager> self(this);
    bridge->GetValueRemoteAsync("chest_rate_gold", [self](engine::RemoteConfigValue value) {
        ChestManager* m = self.Get();
        if (!m) return;
        // The cast cuts off the fraction: 24.9 becomes 24.
        m->_iRateGoldChest = static_cast<int>(value.DoubleValue());
        engine::Log::Info("chest_rate_gold: {}", m->_iRateGoldChest);
    });
    bridge->GetValueRemoteAsync("chest_rate_silver", [self](engine::RemoteConfigValue value) {
        ChestManager* m = self.Get();
        if (!m) return;
        m->_iRateSilverChest = static_cast<int>(value.DoubleValue());
        engine::Log::Info("chest_rate_silver: {}", m->_iRateSilverChest);
    });
}

void ChestManager::Tick() {
    GameManager* gm = GameManager::TryGetInstance();
    // Returns before time is added, so a cut scene pauses the countdown and does not reset it.
    if (!gm || gm->isCreativeBuild || gm->IsState(GameState::CutScene)) return;
    const float interval = FirebaseKeys::Time_Chest_Fall().FloatValue();
    // A chest every frame would bury the cat: a bad interval drops none while it lasts.
    if (interval <= 0.f) {
        if (!warnedInterval_)
            engine::Log::Warning("ChestManager: \"Time_Chest_Fall\" is {}; no chest drops while it is 0 or less", interval);
        warnedInterval_ = true;
        return;
    }
    lastChestFallTime += engine::Time::deltaTime();
    if (lastChestFallTime >= interval) {
        ChestFell();
        // Time beyond the interval is discarded: with an interval of 10, reaching 10.02 restarts
        // at 0. The restart also follows a failed drop, so the next attempt waits a full interval.
        lastChestFallTime = 0.f;
    }
}

PoolType ChestManager::KindFor(int openedCount, int a) const {
    if (openedCount == 0) return PoolType::Chest;
    // With silver 75 and gold 25 the draw is 0 to 99: 1 to 75 give silver, while 0 and 76 to 99
    // give gold, exactly 25 values.
    return (a <= 0 || a > _iRateSilverChest) ? PoolType::ChestGold : PoolType::ChestSilver;
}

void ChestManager::ChestFell() {
    LevelManager* lm = LevelManager::TryGetInstance();
    ::Player* cat = lm ? lm->Player() : nullptr;
    if (!cat) {
        engine::Log::Error("ChestManager: no cat to drop a chest beside");
        return;
    }
    const engine::Vector3 c = cat->transform()->position();
    // One unit up and one back along world z, whichever way the cat faces: a cat at (2, 0, 5) gets
    // its chest at (2, 1, 4).
    const engine::Vector3 at{c.x, c.y + 1.f, c.z - 1.f};
    GM* gm = Hub();
    // Without the hub or its data the count is 0, which makes KindFor choose the plain chest.
    const int opened = (gm && gm->dynamicData) ? gm->dynamicData->iChestOpenedCount() : 0;
    const int total = _iRateSilverChest + _iRateGoldChest;
    // Weights that sum to 0 or less skip the draw; the resulting 0 means gold once a chest has
    // been opened.
    const int a = total > 0 ? engine::Random::Range(0, total) : 0;
    const PoolType kind = KindFor(opened, a);
    Chest* dropped = SimplePool::Spawn<Chest>(kind, at, engine::Quaternion::identity());
    // Leaves before the bookkeeping, so a failed spawn is neither counted nor announced and
    // `chest` keeps its earlier value.
    if (!dropped) {
        engine::Log::Error("ChestManager: no chest from the pool {}", engine::EnumName(kind));
        return;
    }
    chest = engine::Ref<Chest>(dropped);
    dropped->OnInit();
    auto& drops = engine::Engine::Current().Module<ChestDrops>();
    ++drops.dropped;
    drops.last = kind;
    // Raised last, so listeners already see the new chest, count and kind.
    if (GM_Action* actions = gm ? gm->action.Get() : nullptr) actions->OnChestActiveChange(kind, true);
}

void ChestManager::CloseChest() {
    if (Chest* c = chest.Get()) c->OnDespawn();
}

void ChestManager::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("_iRateGoldChest", _iRateGoldChest);
    v.Field("_iRateSilverChest", _iRateSilverChest);
}
