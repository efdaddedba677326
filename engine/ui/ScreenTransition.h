#pragma once
#include "engine/core/Component.h"
#include "engine/events/Delegate.h"

namespace engine {

class CanvasGroup;

// A screen's show and hide: fades its canvas group in (alpha 0 to 1) or out (1 to 0) over
// `duration` seconds of unscaled time, so a paused game still shows its screens.
class ScreenTransition : public Behaviour {
public:
    float duration = 0.2f;
    Delegate<void()> onComplete;

    void PlayIn();
    void PlayOut();
    bool isPlaying() const { return playing_; }
    bool playingIn() const { return playing_ && to_ > from_; }

    void Awake() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Play(float from, float to);
    CanvasGroup* Group();
    float from_ = 0.f, to_ = 1.f, t_ = 0.f;
    bool playing_ = false;
};

}  // namespace engine
