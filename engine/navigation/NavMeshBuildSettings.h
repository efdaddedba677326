#pragma once

namespace engine {

class FieldVisitor;

// How a surface turns its colliders into a navigation mesh: the voxel grid and the agent it
// is walkable for. Part of a mesh file, so a change makes the shipped file stale.
struct NavMeshBuildSettings {
    float cellSize = 1.f / 6.f;   // horizontal voxel size
    float cellHeight = 0.2f;      // vertical voxel size
    float agentRadius = 0.5f;     // kept clear of walls
    float agentHeight = 2.f;      // headroom needed
    float agentClimb = 0.4f;      // highest step walked up
    float agentSlope = 45.f;      // steepest walkable slope, degrees

    void VisitFields(FieldVisitor& v);
    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
