/*
 * Builds one bot from a template and brings it to its first state. The order is part of the
 * contract: the move zone is set before the object is switched on, and OnInit runs on the active
 * object before the first state is entered.
 */
#include "gameplay/zones/ZoneBots.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Quaternion.h"
#include "gameplay/bots/AggressionBotSitState.h"

namespace zonebots {

AggressionBot* Make(engine::Behaviour* spawner, AggressionBot* pref, engine::Transform* point, ::MoveZone* zone) {
    // With both missing, the message names the template, since pref is tested first.
    if (!pref || !point) {
        engine::Log::Error("{} '{}': a bot row without {}; no bot made", spawner->GetType().shortName,
                           spawner->gameObject()->name(), pref ? "a spawn point" : "a zoneBot template");
        return nullptr;
    }
    engine::GameObject* go = engine::GameObject::Instantiate(pref->gameObject(), point->position(),
                                                             engine::Quaternion::identity(), spawner->transform());
    AggressionBot* bot = go ? go->GetComponent<AggressionBot>() : nullptr;
    if (!bot) return nullptr;
    bot->SetMoveZone(zone);
    go->SetActive(true);
    bot->OnInit();
    bot->ChangeState(SharedState<AggressionBotSitState>());
    return bot;
}

}  // namespace zonebots
