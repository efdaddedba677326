#pragma once
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Object.h"

namespace engine {

class LayoutGroup;
class RectTransform;

// Rebuilds the layout groups that need it once a frame, before drawing (outer groups first).
class LayoutRebuilder : public EngineModule {
public:
    explicit LayoutRebuilder(Engine& engine);
    ~LayoutRebuilder() override;
    static LayoutRebuilder& Of(Engine& engine) { return engine.Module<LayoutRebuilder>(); }

    void Register(LayoutGroup* g);
    void Unregister(LayoutGroup* g);
    // Every enabled group that needs it.
    void RebuildDirty();
    // Every enabled group in the subtree, now, needed or not.
    static void ForceRebuildLayoutImmediate(RectTransform* root);

private:
    Engine& engine_;
    int hook_ = -1;
    std::vector<Ref<LayoutGroup>> groups_;
};

}  // namespace engine
