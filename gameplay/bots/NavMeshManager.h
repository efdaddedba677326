#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/events/IntEventChannelSO.h"
#include "engine/events/VoidEventChannelSO.h"
#include "engine/math/Vector3.h"
#include "gameplay/bots/NavMeshController.h"
#include "gameplay/bots/PassiveBotsController.h"

// Puts the navigation area of the cat's level range in the town and fills it with ten
// wandering cats; a level-up into another range replaces area and cats, the Halloween world
// removes them.
class NavMeshManager : public engine::Behaviour {
public:
    static constexpr int kBotsPerArea = 10;

    struct NavMeshByLevel {
        int levelStart = 0;  // inclusive
        int levelEnd = 0;    // inclusive
        engine::Ref<NavMeshController> navMeshPref;

        void VisitFields(engine::FieldVisitor& v) {
            v.Field("levelStart", levelStart);
            v.Field("levelEnd", levelEnd);
            v.Field("navMeshPref", navMeshPref);
        }
    };

    engine::Ref<engine::IntEventChannelSO> SetUpNewLevel;
    engine::Ref<engine::VoidEventChannelSO> DespawnAllObject;
    engine::Ref<engine::VoidEventChannelSO> OnInitEvent;
    engine::Ref<PassiveBotsController> passiveBotsController;
    std::vector<NavMeshByLevel> navMeshByLevels;
    engine::Ref<NavMeshController> currentNavMesh;
    int currentNavMeshIndex = -1;

    // The first row, in authored order, whose range holds `level`; -1 when none does.
    int FindNavMeshIndexForLevel(int level) const;
    // The area of the stored level's row, when there is one.
    void OnInit();
    // A new area only when the level's row exists and differs from the current one.
    void SetUpNewLevelHandle(int newLevel);
    // The old area's cats despawned and its object destroyed, then the row's area made at its
    // authored pose at the top level and filled with ten cats.
    void NewNavMesh(int index);
    void CreateNewPassiveBot(int amount, MoveZone* moveZone);
    // A random point of the current area's move zone on the mesh; the origin without an area.
    engine::Vector3 RandomPoint();
    void DespawnAllObjectHandle();

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // The cats despawned and the area's object destroyed, when there is one.
    void ClearArea();
};
