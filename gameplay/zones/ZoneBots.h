#pragma once
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "gameplay/bots/AggressionBot.h"
#include "gameplay/bots/MoveZone.h"

namespace zonebots {

// A spawner's bot: `pref` made at the point's position with no rotation as a child of the
// spawner, given `zone`, made active, OnInit, Sit first. Null (logged) without a template or a point.
AggressionBot* Make(engine::Behaviour* spawner, AggressionBot* pref, engine::Transform* point, ::MoveZone* zone);

}  // namespace zonebots
