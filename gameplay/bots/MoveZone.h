#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"

// A bot's walking area: the axis-aligned rectangle between two corner objects, with the
// point where an aggressive bot of the zone goes to sit. The corners' renderers are hidden
// when it is created.
class MoveZone : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> moveZoneMinPoint;
    engine::Ref<engine::Transform> moveZoneMaxPoint;

    engine::Transform* SitPoint() const { return sitPoint.Get(); }

    // x and z drawn between the corners, moved to the nearest walkable mesh point (no limit);
    // that point's x and z at `yPosition`. With no mesh serving: the drawn point, with a warning.
    virtual engine::Vector3 GetRandomPointInZone(float yPosition);
    // x and z drawn the same way at height 0; the nearest walkable mesh point itself. With no
    // mesh serving: the drawn point, with a warning.
    engine::Vector3 RandomPoint();
    // GetRandomPointInZone's sampling between two given corner positions; `owner` names the
    // asker in the warning when no mesh serves.
    static engine::Vector3 RandomPointBetween(const engine::Vector3& a, const engine::Vector3& b, float yPosition,
                                              const std::string& owner);
    // Authoring aid: the first two children become the corners; with fewer, a warning and no change.
    void LoadMoveZone();

    void Awake() override;
    void VisitFields(engine::FieldVisitor& v) override;

private:
    // x and z uniform between the corners, whichever corner is larger.
    engine::Vector3 Draw(float y) const;
    static engine::Vector3 DrawBetween(const engine::Vector3& a, const engine::Vector3& b, float y);
    // The nearest walkable mesh point's x and z at `yPosition`; without a mesh, `drawn` with a warning.
    static engine::Vector3 OnMeshAt(const engine::Vector3& drawn, float yPosition, const std::string& owner);
    engine::Ref<engine::Transform> sitPoint;
};
