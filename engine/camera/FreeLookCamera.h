#pragma once
#include <vector>

#include "engine/camera/AxisState.h"
#include "engine/camera/VirtualCamera.h"

namespace engine {

// An orbit of the follow target: the horizontal axis is the angle around it in degrees, the
// vertical axis (0 to 1) moves between the bottom, middle and top rings (height and radius).
class FreeLookCamera : public VirtualCamera {
public:
    struct Orbit {
        float height = 0.f;
        float radius = 0.f;
        void VisitFields(FieldVisitor& v) {
            v.Field("height", height);
            v.Field("radius", radius);
        }
    };

    FreeLookCamera();
    void VisitFields(FieldVisitor& v) override;

    AxisState& xAxis() { return xAxis_; }
    AxisState& yAxis() { return yAxis_; }
    // Top, middle and bottom rings.
    std::vector<Orbit>& orbits() { return orbits_; }

    void UpdateState(float dt) override;
    // The orbit offset from the target for the current axis values.
    Vector3 OrbitOffset() const;

private:
    AxisState xAxis_;
    AxisState yAxis_;
    std::vector<Orbit> orbits_;
};

}  // namespace engine
