#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/events/Delegate.h"
#include "gameplay/cutscenes/CutScene.h"

// The playing of a cut scene for the zones and the zone bot spawners, written once.
//
// Play: state CutScene, the free-look camera removed, the display closed at once, the template
// made under its parent, its OnInit, its CutSceneEnd awaited; when it comes the host stops
// listening and calls the owner's end handler, which calls End with its own work.
// End: the scene's object destroyed, the work before the display returns (a zone destroyed),
// the display opened at once, the free-look camera back, state GamePlay, then the work after it
// (bots made).
//
// Without a template Play names the host in an error and touches nothing (not the state, the
// camera nor the display); the owner then does its end work at once.
class CutSceneHost {
public:
    using Work = std::function<void()>;

    // `owner` ties the wait to the owner's life; `who` names it in logs. False, with the error,
    // when there is no template.
    bool Play(engine::Behaviour* owner, const std::string& who, CutScene* pref, engine::Transform* parent, Work onEnd);
    void End(const Work& beforeDisplay, const Work& afterGamePlay);

    // The running copy, or null.
    CutScene* Current() const { return current_.Get(); }

private:
    engine::Ref<CutScene> current_;
    engine::Connection endConnection_;
};
