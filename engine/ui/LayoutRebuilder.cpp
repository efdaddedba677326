/*
 * Keeps the enabled layout groups and, in a hook on the Camera phase, rebuilds those that report a
 * need. Groups add and remove themselves through Register and Unregister. The hook captures this
 * object, so the destructor has to remove it.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine {

LayoutRebuilder::LayoutRebuilder(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Camera, [this] { RebuildDirty(); });
}

LayoutRebuilder::~LayoutRebuilder() { engine_.RemovePhaseHook(hook_); }

void LayoutRebuilder::Register(LayoutGroup* g) {
    for (auto& r : groups_)
        if (r.Get() == g) return;
    groups_.emplace_back(g);
}

void LayoutRebuilder::Unregister(LayoutGroup* g) {
    std::erase_if(groups_, [g](const Ref<LayoutGroup>& r) { return !r || r.Get() == g; });
}

namespace {
int Depth(const Transform* t) {
    int d = 0;
    for (; t; t = t->parent()) ++d;
    return d;
}
}  // namespace

void LayoutRebuilder::RebuildDirty() {
    EventSystem::Of(engine_).RefreshCanvases();
    std::vector<LayoutGroup*> live;
    for (auto& r : groups_)
        if (LayoutGroup* g = r.Get(); g && g->isActiveAndEnabled()) live.push_back(g);
    // An outer group sets the rectangles that inner groups then measure, so it must go first.
    // Groups of equal depth keep their registration order.
    std::stable_sort(live.begin(), live.end(),
                     [](LayoutGroup* a, LayoutGroup* b) { return Depth(a->transform()) < Depth(b->transform()); });
    // A rebuild may disable or destroy a group later in the list, so each is held by Ref and
    // checked again just before its turn.
    std::vector<Ref<LayoutGroup>> refs(live.begin(), live.end());
    for (auto& r : refs)
        if (LayoutGroup* g = r.Get(); g && g->isActiveAndEnabled() && g->NeedsRebuild())
            Guarded("layout rebuild", [g] { g->Rebuild(); });
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform* root) {
    if (!root) return;
    root->ValidateTree();
    for (LayoutGroup* g : root->gameObject()->GetComponentsInChildren<LayoutGroup>(false))
        if (g->isActiveAndEnabled()) g->Rebuild();
}

}  // namespace engine
