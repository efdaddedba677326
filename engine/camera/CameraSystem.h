#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class Camera;
class CameraBrain;
class VirtualCamera;

// The cameras of one engine and the camera step (after late updates): every enabled virtual
// camera computes its pose, then every brain picks the live one and moves its camera.
class CameraSystem final : public EngineModule {
public:
    explicit CameraSystem(Engine& engine);
    ~CameraSystem() override;

    static CameraSystem& Of(Engine& engine) { return engine.Module<CameraSystem>(); }
    static CameraSystem& Current() { return Of(Engine::Current()); }

    // The enabled virtual camera of highest priority (the latest enabled among equals), or null.
    VirtualCamera* Live() const;
    std::vector<VirtualCamera*> enabledCameras() const;
    // The first enabled camera tagged "MainCamera", or null.
    Camera* MainCamera() const;

    // Component bookkeeping.
    void Enabled(VirtualCamera* v);
    void Disabled(VirtualCamera* v);
    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(CameraBrain* b);
    void Remove(CameraBrain* b);

    // The camera step; the frame runs it, tests may call it.
    void Tick();

private:
    Engine& engine_;
    int hook_ = -1;
    uint64_t seq_ = 0;
    std::vector<Ref<VirtualCamera>> virtuals_;
    std::vector<Ref<Camera>> cameras_;
    std::vector<Ref<CameraBrain>> brains_;
};

}  // namespace engine
