/*
 * Decides where a surface's mesh comes from and when it serves. OnEnable registers the surface
 * with the navigation system and keeps the id that OnDisable hands back; no baking happens there.
 * The first query reaches EnsureData through the surface's instance, which returns what the file
 * held or runs Bake and stores the result. Bake collects geometry from scene roots into a source
 * and passes it to NavMeshBuilder.
 */
#include "engine/navigation/NavMeshSurface.h"

#include <chrono>
#include <nlohmann/json.hpp>

#include "engine/content/ContentLoader.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathFormat.h"
#include "engine/navigation/NavMeshBuilder.h"
#include "engine/navigation/NavMeshSystem.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"

namespace engine {

// Surfaces enable before the agents of the same load, so an authored agent finds its mesh.
ENGINE_REGISTER_TYPE_ORDER(NavMeshSurface, Behaviour, "NavMeshSurface", -500);

void NavMeshSurface::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("navMeshData", navMeshData);
    v.Field("center", center);
    v.Field("size", size);
    v.Field("layerMask", layerMask);
    // Given the same visitor, the settings appear flat beside the surface's own fields, so their
    // names must not clash.
    settings.VisitFields(v);
    v.Field("bakeScene", bakeScene);
}

// The walk starts at the surface's own object and goes up to the root; one marked object on the
// way is enough to stop serving.
bool NavMeshSurface::IsServing() const {
    if (!isActiveAndEnabled() || IsPendingDestroy()) return false;
    for (const Transform* t = transform(); t; t = t->parent())
        if (t->gameObject()->IsPendingDestroy()) return false;
    return true;
}

// Only the position is applied; rotation and scale do not change the box. At (5, 0, 0) with center
// (0, 1, 0) and size 10 it spans 0 to 10 in x and -4 to 6 in y.
Bounds NavMeshSurface::WorldVolume() const {
    return Bounds::FromCenterSize(transform()->position() + center, size);
}

// Roots passed by the caller are used as given, and then no scene is looked up or read. A failure
// to read `bakeScene` returns false with the exception's text in `error`.
bool NavMeshSurface::Bake(NavMeshData& out, std::string& error, const std::vector<GameObject*>* bakeRoots) const {
    Bounds volume = WorldVolume();
    NavMeshSource source;
    std::vector<GameObject*> staged;
    if (!bakeRoots) {
        if (bakeScene.empty()) {
            // With neither a scene nor `bakeScene`, nothing is collected and the builder gets an
            // empty source.
            if (Scene* s = gameObject()->scene()) bakeRoots = &s->GetRootGameObjects();
        } else {
            auto file = Engine::Current().contentFolder() / "scenes" / (bakeScene + ".json");
            try {
                // Built into the template scene, which keeps these objects apart from the
                // surface's own scene.
                staged = ContentLoader::BuildDocument(ContentLoader::ParseFile(file), file.string(),
                                                      Engine::Current().sceneManager().templateScene());
            } catch (const std::exception& e) {
                error = std::string("bakeScene: ") + e.what();
                return false;
            }
            bakeRoots = &staged;
        }
    }
    // When `bakeScene` is set, the loop skips the surface's own root and the line after it
    // collects that root once, so its colliders do not count twice. Otherwise the own root is
    // collected as one of its scene's roots.
    const GameObject* ownRoot = transform()->root()->gameObject();
    if (bakeRoots)
        for (GameObject* r : *bakeRoots)
            if (r != ownRoot || bakeScene.empty()) NavMeshBuilder::Collect(*r, volume, layerMask, source);
    if (!bakeScene.empty()) NavMeshBuilder::Collect(*ownRoot, volume, layerMask, source);
    // Staged objects serve only for collecting. They go before the build, which must therefore
    // find what it needs in `source`.
    for (GameObject* r : staged)
        if (Object::IsAlive(r->handle())) Engine::Current().DestroyImmediate(r);
    return NavMeshBuilder::Build(source, settings, volume, transform()->position(), transform()->rotation(), out, error);
}

// The three warnings cover no asset, no file and an unusable file. A file that was read but holds
// no tiles gives none, as it serves as it is.
void NavMeshSurface::OnEnable() {
    NavMeshData* data = navMeshData.Get();
    if (!data) {
        Log::Warning("NavMeshSurface '{}': no navMeshData is set; the mesh is baked in memory at first use",
                     gameObject()->name());
    } else if (!data->HasTiles() && !data->fileFound()) {
        Log::Warning("NavMeshSurface '{}': no mesh file {}; it is baked in memory at first use", gameObject()->name(),
                     data->ExpectedFile().string());
    } else if (!data->HasTiles() && !data->loadError().empty()) {
        Log::Warning("NavMeshSurface '{}': the mesh file {} cannot be used ({}); it is baked in memory at first use",
                     gameObject()->name(), data->ExpectedFile().string(), data->loadError());
    }
    instanceId_ = NavMeshSystem::Current().AddSurface(this);
}

void NavMeshSurface::OnDisable() {
    // Find can return null when the engine or the system is already gone, and then there is
    // nothing to remove.
    if (auto* sys = NavMeshSystem::Find()) sys->RemoveSurface(instanceId_);
    instanceId_ = 0;
}

NavMeshData* NavMeshSurface::EnsureData() {
    NavMeshData* data = navMeshData.Get();
    if (!data) data = &memoryData_;
    // A file that was read serves as it is, even when it holds nothing walkable.
    if (data->HasTiles() || (data->fileFound() && data->loadError().empty())) return data;
    // The hash marks a finished bake even when it gave no tiles, so an empty result is not baked
    // again at the next enable.
    if (data->inputHash != 0) return data;  // already baked in memory
    auto start = std::chrono::steady_clock::now();
    // Baking into a local keeps a failed bake from leaving half a result in the asset.
    NavMeshData baked;
    std::string error;
    if (!Bake(baked, error)) {
        Log::Error("NavMeshSurface '{}': the bake failed: {}", gameObject()->name(), error);
        return nullptr;
    }
    // When an asset is set, the asset itself receives the bake, so another surface that refers to
    // it finds the tiles there.
    data->Assign(baked);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    Log::Info("NavMeshSurface '{}': baked in memory in {:.1f} ms", gameObject()->name(), ms);
    return data;
}

// Only compares and reports: the tiles are in world space and do not follow the surface. Shifts up
// to 0.001 and angles up to 0.01, as Quaternion::Angle measures them, pass as rounding.
void NavMeshSurface::CheckPose(const NavMeshData& data) {
    if (poseWarned_) return;
    Vector3 pos = transform()->position();
    float angle = Quaternion::Angle(transform()->rotation(), data.bakedRotation);
    if (Vector3::Distance(pos, data.bakedPosition) <= 1e-3f && angle <= 0.01f) return;
    poseWarned_ = true;
    Log::Warning("NavMeshSurface '{}': the mesh lies where it was baked ({}); the surface stands at {}",
                 gameObject()->name(), fmt::format("{}", data.bakedPosition), fmt::format("{}", pos));
}

}  // namespace engine
