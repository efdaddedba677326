#pragma once
#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// The convex hull of a point set in local space. Only convex hulls are simulated; an empty
// point set stands in as a unit box (with a warning).
class MeshCollider : public Collider {
public:
    bool convex() const { return convex_; }
    void SetConvex(bool c) { convex_ = c; ShapeChanged(); }
    const std::vector<Vector3>& vertices() const { return vertices_; }
    void SetVertices(std::vector<Vector3> v) { vertices_ = std::move(v); ShapeChanged(); }

    ShapeDesc Describe() const override;
    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    bool convex_ = true;
    std::vector<Vector3> vertices_;
};

}  // namespace engine
