#pragma once
#include "engine/content/Resources.h"
#include "engine/core/Component.h"

namespace engine {

// A particle burst on a canvas: it plays for `duration` seconds (or until stopped when looped).
// Its particles show `texture` when it has one.
class UIParticle : public Behaviour {
public:
    float duration = 1.f;
    Ref<Texture> texture;
    bool loop = false;
    bool playOnAwake = false;
    bool unscaledTime = false;

    void Play();
    void Stop();
    void Clear() { Stop(); }
    void SetTexture(Texture* t) { texture = t; }
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    int playCount() const { return plays_; }

    void Awake() override;
    void OnDisable() override { playing_ = false; }
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool playing_ = false;
    float time_ = 0.f;
    int plays_ = 0;
};

}  // namespace engine
