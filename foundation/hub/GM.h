#pragma once
#include "engine/core/GameObject.h"
#include "sdk/Singleton.h"

class GM_Action;
class GM_ActionQueue;
class GM_UI;
class GM_PackageStaticData;
class GM_SoData;
class GM_DynamicData;
class GM_Flow;
class GM_GameplayMode;
class PoolObjects;

// The hub of the town scene: its fields reach the shared parts authored beside it.
class GM : public QUAV::Singleton<GM> {
public:
    engine::Ref<GM_Action> action;
    engine::Ref<GM_ActionQueue> actionQueue;
    engine::Ref<GM_UI> ui;
    engine::Ref<GM_PackageStaticData> packageStaticData;
    engine::Ref<GM_SoData> soData;  // authored once the shop services land
    engine::Ref<GM_DynamicData> dynamicData;
    engine::Ref<GM_Flow> flow;
    engine::Ref<GM_GameplayMode> gameplayMode;
    engine::Ref<PoolObjects> pool;

    void VisitFields(engine::FieldVisitor& v) override;
};
