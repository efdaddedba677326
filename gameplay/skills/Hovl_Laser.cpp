/*
 * Casts, draws and applies a beam once a frame. OnInit comes first, since Update does nothing
 * until Laser refers to a line. A pass finds the end point by raycast, moves the hit effect there
 * and stores the texture tiling in Length, which the next Update hands to the material.
 * UpdateSaver halts these passes, and LaserSaver records that the line has been switched on.
 */
#include "gameplay/skills/Hovl_Laser.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "foundation/core/Cache.h"
#include "gameplay/items/IHit.h"
#include "gameplay/skills/SkillHit.h"

ENGINE_REGISTER_TYPE(Hovl_Laser, engine::Behaviour, "Hovl_Laser");

namespace {
// A null object gives an empty list, so the loops over Effects and Hit also work without a
// HitEffect.
std::vector<engine::Ref<engine::ParticleSystem>> Systems(engine::GameObject* go) {
    std::vector<engine::Ref<engine::ParticleSystem>> out;
    if (go)
        for (engine::ParticleSystem* ps : go->GetComponentsInChildren<engine::ParticleSystem>()) out.emplace_back(ps);
    return out;
}
}  // namespace

void Hovl_Laser::OnInit(bool canHit_) {
    canHit = canHit_;
    // A beam that is set up again keeps the line and the systems it already found; only canHit
    // changes.
    if (Laser) return;
    Laser = GetComponent<engine::LineRenderer>();
    Effects = Systems(gameObject());
    Hit = Systems(HitEffect.Get());
}

void Hovl_Laser::DisablePrepare() {
    if (engine::LineRenderer* line = Laser.Get()) line->SetEnabled(false);
    // Without this flag, the next Update to meet something would restart the particles stopped
    // below.
    UpdateSaver = true;
    for (auto& ref : Effects)
        if (engine::ParticleSystem* ps = ref.Get(); ps && ps->isPlaying()) ps->Stop();
}

void Hovl_Laser::Update() {
    engine::LineRenderer* line = Laser.Get();
    // Length comes from the previous pass, so the tiling trails the beam's length by one frame.
    if (line) line->material()->SetTextureScale(engine::Material::MainTexId(), {Length.x, Length.y});
    if (!line || UpdateSaver) return;

    engine::Transform* t = transform();
    const engine::Vector3 start = t->position();
    const engine::Vector3 forward = t->forward();
    line->SetPosition(0, start);
    engine::GameObject* effect = HitEffect.Get();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(start, forward, hit, MaxLength, layerMask)) {
        line->SetPosition(1, hit.point);
        if (effect) {
            // The offset lifts the effect off the surface: 0.1 on a floor at height 0 puts it at
            // height 0.1.
            effect->transform()->SetPosition(hit.point + hit.normal * HitOffset);
            if (useLaserRotation) effect->transform()->SetRotation(t->rotation());
            else effect->transform()->LookAt(hit.point + hit.normal);
        }
        for (auto& ref : Effects)
            if (engine::ParticleSystem* ps = ref.Get(); ps && !ps->isPlaying()) ps->Play();
        // The tiling grows with the beam so that the texture is not stretched: with a
        // MainTextureLength of 1, a hit at distance 8 gives 8 repeats, and a miss with a MaxLength
        // of 20 gives 20.
        Length.x = MainTextureLength * hit.distance;
        Length.z = NoiseTextureLength * hit.distance;
        // Without canHit the lookup is skipped and the beam is purely visual.
        if (IHit* target = canHit ? Cache::GetIHit(hit.collider) : nullptr) {
            target->OnHit(999999.f);
            if (skill_hit::CatLevel() < target->GetLevelRequired()) {
                engine::Log::Info("Level too low. Required level: {}", target->GetLevelRequired());
                target->ShowLevelRequired();
            } else {
                target->SetExplosionPos(hit.point);
            }
        }
    } else {
        const engine::Vector3 end = start + forward * MaxLength;
        line->SetPosition(1, end);
        if (effect) effect->transform()->SetPosition(end);
        // Nothing is struck, so the systems under HitEffect stop, though the object itself still
        // follows the far end.
        for (auto& ref : Hit)
            if (engine::ParticleSystem* ps = ref.Get(); ps && ps->isPlaying()) ps->Stop();
        Length.x = MainTextureLength * MaxLength;
        Length.z = NoiseTextureLength * MaxLength;
    }
    // The line is switched on only after both points are set, so it does not appear with old
    // positions.
    if (!line->enabled() && !LaserSaver) {
        LaserSaver = true;
        line->SetEnabled(true);
    }
}

void Hovl_Laser::VisitFields(engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    v.Field("damageOverTime", damageOverTime);
    v.Field("HitEffect", HitEffect);
    v.Field("HitOffset", HitOffset);
    v.Field("useLaserRotation", useLaserRotation);
    v.Field("MaxLength", MaxLength);
    v.Field("layerMask", layerMask);
    v.Field("Laser", Laser);
    v.Field("MainTextureLength", MainTextureLength);
    v.Field("NoiseTextureLength", NoiseTextureLength);
    v.Field("Length", Length);
    v.Field("LaserSaver", LaserSaver);
    v.Field("UpdateSaver", UpdateSaver);
    v.Field("Effects", Effects);
    v.Field("Hit", Hit);
    v.Field("canHit", canHit);
}
