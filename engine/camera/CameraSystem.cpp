/*
 * Holds the lists of enabled cameras and brains and runs the camera step from a frame hook.
 * Components enter and leave the lists as they are enabled and disabled, and Tick updates the
 * virtual cameras before the brains, so a brain reads poses made in the same step. Live is worked
 * out on each call and not stored, so changes of priority count at once.
 */
#include "engine/camera/CameraSystem.h"

#include <algorithm>

#include "engine/camera/Camera.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {

CameraSystem::CameraSystem(Engine& engine) : engine_(engine) {
    hook_ = engine_.AddPhaseHook(FramePhase::Camera, [this] { Tick(); });
}

// The hook captures this, so it must not outlive the system.
CameraSystem::~CameraSystem() { engine_.RemovePhaseHook(hook_); }

namespace {
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T* item) {
    // An item already listed is not added again, so enabling twice does not make Tick run it
    // twice.
    for (auto& r : list)
        if (r.Get() == item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveItem(std::vector<Ref<T>>& list, T* item) {
    // References that have become empty are swept out along with the item.
    std::erase_if(list, [item](const Ref<T>& r) { return !r || r.Get() == item; });
}
}  // namespace

void CameraSystem::Enabled(VirtualCamera* v) {
    // Numbered anew each time it is enabled, so among equal priorities the camera enabled last
    // wins in Live.
    v->activationSeq_ = ++seq_;
    AddOnce(virtuals_, v);
}
void CameraSystem::Disabled(VirtualCamera* v) { RemoveItem(virtuals_, v); }
void CameraSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void CameraSystem::Remove(Camera* c) { RemoveItem(cameras_, c); }
void CameraSystem::Add(CameraBrain* b) { AddOnce(brains_, b); }
void CameraSystem::Remove(CameraBrain* b) { RemoveItem(brains_, b); }

// Returns a separate list, so Tick can walk it while an update enables or disables cameras.
std::vector<VirtualCamera*> CameraSystem::enabledCameras() const {
    std::vector<VirtualCamera*> out;
    for (auto& r : virtuals_)
        if (VirtualCamera* v = r.Get(); v && v->isActiveAndEnabled()) out.push_back(v);
    return out;
}

VirtualCamera* CameraSystem::Live() const {
    VirtualCamera* best = nullptr;
    for (VirtualCamera* v : enabledCameras())
        if (!best || v->priority() > best->priority() ||
            (v->priority() == best->priority() && v->activationSeq() > best->activationSeq()))
            best = v;
    return best;
}

Camera* CameraSystem::MainCamera() const {
    for (auto& r : cameras_)
        if (Camera* c = r.Get(); c && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
    return nullptr;
}

void CameraSystem::Tick() {
    const float dt = Time::deltaTime();
    for (VirtualCamera* v : enabledCameras()) {
        Ref<VirtualCamera> keep(v);
        Guarded("camera step", [&] {
            if (keep) v->UpdateState(dt);
        });
    }
    // Walks a copy, since UpdateBrain raises a signal whose listeners may enable or disable brains
    // and so change brains_.
    auto brains = brains_;
    for (auto& b : brains)
        if (CameraBrain* brain = b.Get(); brain && brain->isActiveAndEnabled())
            Guarded("camera brain", [&] { brain->UpdateBrain(dt); });
}

}  // namespace engine
