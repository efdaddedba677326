#pragma once
#include <vector>

#include "engine/math/Vector4.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/physics/Physics.h"

// The beam: every frame a ray from this object along its forward, up to MaxLength on
// `layerMask`, drawn as a two-point line to what it meets (or to its full length), with the hit
// effect at its end. With canHit it deals 999999 to every IHit it touches, so an item of
// sufficient level dies in the first frame of contact; a too-high one logs the level it needs,
// every frame.
class Hovl_Laser : public engine::Behaviour {
public:
    int damageOverTime = 30;  // never read
    engine::Ref<engine::GameObject> HitEffect;
    float HitOffset = 0.f;
    bool useLaserRotation = false;
    float MaxLength = 20.f;
    int layerMask = engine::Physics::DefaultRaycastLayers;  // what the beam's ray meets
    engine::Ref<engine::LineRenderer> Laser;
    float MainTextureLength = 1.f;
    float NoiseTextureLength = 1.f;
    engine::Vector4 Length{1.f, 1.f, 1.f, 1.f};
    bool LaserSaver = false;
    bool UpdateSaver = false;
    std::vector<engine::Ref<engine::ParticleSystem>> Effects;
    std::vector<engine::Ref<engine::ParticleSystem>> Hit;
    bool canHit = false;

    // Stores canHit; the first time, finds the line and the particle systems.
    void OnInit(bool canHit);
    // The beam off for good: its line off, updating stopped, its own particles stopped.
    void DisablePrepare();

    void Update() override;
    void VisitFields(engine::FieldVisitor& v) override;
};
