#pragma once
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/MaterialSlot.h"

namespace engine {

// A line through a list of points, drawn as a strip whose width and colour run from the start
// values to the end values along it. Points are world positions (or, with useWorldSpace off,
// local to the object). Headless it is data; the window draws enabled lines by sortingOrder.
// Content keys: "positions", "startWidth", "endWidth", "startColor", "endColor",
// "sortingOrder", "useWorldSpace", "material" (the shared asset).
class LineRenderer : public Behaviour {
public:
    float startWidth = 1.f;
    float endWidth = 1.f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    int sortingOrder = 0;
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; a negative count reads as 0.
    void SetPositionCount(int count);
    // An index outside [0, positionCount) is logged and ignored (reads the zero vector).
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    const std::vector<Vector3>& positions() const { return positions_; }
    void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
    // The point in world space, whatever useWorldSpace says.
    Vector3 GetWorldPosition(int index) const;
    // Width and colour at t in [0, 1] along the line.
    float WidthAt(float t) const;
    Color ColorAt(float t) const;

    // As on Renderer: material() is this line's own copy, made on first call.
    Material* material() { return material_.Instance(); }
    Material* sharedMaterial() const { return material_.shared(); }
    void SetSharedMaterial(Material* m) { material_.SetShared(m); }
    const Material* drawnMaterial() const { return material_.Drawn(); }

    void VisitFields(FieldVisitor& v) override;

private:
    bool CheckIndex(int index, const char* what) const;

    std::vector<Vector3> positions_{Vector3::zero(), Vector3::forward()};
    MaterialSlot material_;
};

}  // namespace engine
