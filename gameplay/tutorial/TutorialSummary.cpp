// The summary line's `hints=`: the tutorial hints showing at the end of a run, in the order
// line (a guide line drawn), attack (the attack hint), hand (the counted hand picture), or "none".
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Find.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunSummary.h"
#include "engine/render/LineRenderer.h"
#include "gameplay/tutorial/AttackTutorial.h"
#include "gameplay/tutorial/HandTutorial.h"
#include "gameplay/tutorial/LineRendererTutorial.h"

namespace {

bool AnyLineDrawn() {
    for (LineRendererTutorial* t : engine::FindObjectsOfType<LineRendererTutorial>(true))
        if (engine::LineRenderer* line = t->lineRenderer.Get(); line && line->isActiveAndEnabled()) return true;
    return false;
}

bool AnyAttackHint() {
    for (AttackTutorial* t : engine::FindObjectsOfType<AttackTutorial>(true))
        if (engine::GameObject* hint = t->tutorial.Get(); hint && hint->activeSelf()) return true;
    return false;
}

bool AnyHand() {
    for (HandTutorialFlicker* h : engine::FindObjectsOfType<HandTutorialFlicker>(true))
        if (h->gameObject()->activeSelf()) return true;
    return false;
}

const bool kSummaryField = [] {
    engine::RunSummary::AddField("hints", [] {
        if (!engine::Engine::TryCurrent()) return std::string("none");
        std::string shown;
        auto add = [&shown](bool on, const char* name) {
            if (!on) return;
            if (!shown.empty()) shown += ",";
            shown += name;
        };
        add(AnyLineDrawn(), "line");
        add(AnyAttackHint(), "attack");
        add(AnyHand(), "hand");
        return shown.empty() ? std::string("none") : shown;
    });
    return true;
}();

}  // namespace
