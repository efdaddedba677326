#pragma once
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

// A highlight that sweeps across the image of its object while its flag is on; the window
// draws the sweep over the image. Off by default.
class ShineEffect : public Behaviour {
public:
    Color color{1.f, 1.f, 1.f, 0.6f};
    float width = 0.25f;  // the band's width as a fraction of the image's width
    float period = 0.8f;  // seconds of unscaled time per sweep

    bool shine() const { return shine_; }
    void SetShine(bool on);
    // Where the band's centre is across the image, 0 to 1 (meaningful while shining).
    float phase() const;

    void OnEnable() override;
    void Update() override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool shine_ = false;
    float t_ = 0.f;
};

}  // namespace engine
