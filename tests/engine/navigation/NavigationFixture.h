#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace navtest {

// A 40 x 40 plane; a platform of height 3 at x 8..16 reached by a ramp from x 0; a block at
// (-8, 0, 0); a Not Walkable box around (-8, 0, 10); an island plane at x 60 with its own
// mesh; and an area mesh over the town's corner x, z < 0, inactive until a test wants it.
// `blockX` moves the block, for stale-file checks; `data` names the town mesh's file.
inline std::string SceneJson(float blockX = -8.f, const std::string& data = "") {
    std::string navData = data.empty() ? "" : R"("navMeshData": "@)" + data + R"(", )";
    return R"({ "objects": [
      { "name": "Town", "children": [
        { "name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
          "components": [ { "type": "BoxCollider", "size": [40, 1, 40] } ] },
        { "name": "Platform", "layer": "Ground", "position": [12, 1.5, 0],
          "components": [ { "type": "BoxCollider", "size": [8, 3, 8] } ] },
        { "name": "Ramp", "layer": "Ground", "position": [4.035, 1.406, 0], "rotation": [0, 0, 20.556],
          "components": [ { "type": "BoxCollider", "size": [8.544, 0.2, 3] } ] },
        { "name": "Block", "layer": "Ground", "position": [)" +
           std::to_string(blockX) + R"(, 1, 0],
          "components": [ { "type": "BoxCollider", "size": [2, 2, 2] } ] },
        { "name": "Crate", "layer": "Item", "position": [0, 0.5, -10],
          "components": [ { "type": "BoxCollider", "size": [3, 1, 3] }, { "type": "Rigidbody" } ] },
        { "name": "Sensor", "layer": "Ground", "position": [0, 0.5, 10],
          "components": [ { "type": "BoxCollider", "size": [3, 1, 3], "isTrigger": true } ] },
        { "name": "NoWalk", "position": [-8, 0.5, 10],
          "components": [ { "type": "NavMeshModifierVolume", "size": [4, 2, 4], "area": 1 } ] } ] },
      { "name": "TownMesh",
        "components": [ { "type": "NavMeshSurface", )" + navData + R"("center": [0, 2, 0], "size": [40, 8, 40],
                          "layerMask": 2048 } ] },
      { "name": "Island", "layer": "Ground", "position": [60, -0.5, 0],
        "components": [ { "type": "BoxCollider", "size": [10, 1, 10] } ] },
      { "name": "IslandHolder", "children": [
        { "name": "IslandMesh", "position": [60, 0, 0],
          "components": [ { "type": "NavMeshSurface", "center": [0, 2, 0], "size": [10, 8, 10], "layerMask": 2048 } ] } ] },
      { "name": "AreaMesh", "active": false, "position": [-10, 0, -10],
        "components": [ { "type": "NavMeshSurface", "center": [0, 2, 0], "size": [20, 8, 20], "layerMask": 2048 } ] }
    ] })";
}

class NavTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        LoadSnippet(SceneJson());
    }

    // By name, inactive objects included.
    static engine::GameObject* Obj(const std::string& name) {
        engine::GameObject* found = nullptr;
        for (engine::Scene* s : engine::Engine::Current().sceneManager().LoadedScenes())
            for (engine::GameObject* r : s->GetRootGameObjects())
                r->ForEachInHierarchy([&](engine::GameObject* g) {
                    if (!found && g->name() == name) found = g;
                });
        return found;
    }
    static engine::NavMeshSurface* Surface(const std::string& name) {
        return Obj(name)->GetComponent<engine::NavMeshSurface>();
    }

    engine::NavMeshAgent* MakeAgent(const engine::Vector3& at, const char* name = "Agent") {
        auto* go = engine::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<engine::NavMeshAgent>();
    }

    // Frames until the agent rests near `target` horizontally, or the time runs out; the seconds taken.
    float WalkUntilNear(engine::NavMeshAgent* a, const engine::Vector3& target, float limit, float within = 0.1f) {
        float t = 0.f;
        while (t < limit) {
            engine::Vector3 d = a->transform()->position() - target;
            d.y = 0.f;
            if (d.magnitude() <= within) return t;
            Step();
            t += 1.f / 60.f;
        }
        return t;
    }
};

}  // namespace navtest
