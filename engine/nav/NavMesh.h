#pragma once
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/nav/NavCellSource.h"
#include "engine/nav/NavSettings.h"

namespace Engine {

using NavAgentId = int;
inline constexpr NavAgentId NoNavAgent = -1;

struct NavAgentParams {
    float Radius = 0.4f;
    float Height = 1.8f;
    float MaxSpeed = 2.5f;
    float MaxAcceleration = 8.0f;
};

// A tiled navigation mesh over a box of cells, with the agents that walk on
// it. Tiles are built on a worker from cells copied on the main thread and
// added to the mesh on the main thread in Update; a cell edit rebuilds the
// tiles that can see it, copied once in the next Update whatever the number
// of edits. Every call is for the main thread.
class NavMesh {
public:
    NavMesh(NavSettings settings, NavBounds bounds, const NavCellSource& source, int maxAgents = 32);
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    const NavSettings& Settings() const;
    const NavBounds& Bounds() const;

    // Copies every tile's cells and hands them to the worker.
    void RebuildAll();
    // A cell changed: the tiles whose input holds it are copied again at the next Update.
    void CellChanged(glm::ivec3 cell) { CellsChanged(cell, cell); }
    // Every cell of the inclusive box [min, max] may have changed.
    void CellsChanged(glm::ivec3 min, glm::ivec3 max);
    // Takes the finished tiles (never waiting for the worker), then moves the agents.
    void Update(float dt);

    // Every tile has been built at least once and none waits for a rebuild.
    [[nodiscard]] bool Ready() const;
    [[nodiscard]] bool Settled() const;
    [[nodiscard]] int PolygonCount() const;
    // How many tile builds were added to the mesh so far.
    [[nodiscard]] int AppliedTileBuilds() const;

    // The corners of the shortest path; empty when either end is off the
    // mesh or nothing joins them. The last corner is the nearest reachable point to `to`.
    [[nodiscard]] std::vector<glm::vec3> FindPath(glm::vec3 from, glm::vec3 to) const;
    [[nodiscard]] std::optional<glm::vec3> NearestPoint(glm::vec3 p) const;

    // Agents: NoNavAgent when the position is off the mesh or the crowd is full.
    NavAgentId AddAgent(glm::vec3 position, const NavAgentParams& params);
    void RemoveAgent(NavAgentId id);
    // Asks for a path only when the destination has moved noticeably.
    bool SetDestination(NavAgentId id, glm::vec3 destination);
    void Stop(NavAgentId id);
    [[nodiscard]] glm::vec3 AgentPosition(NavAgentId id) const;
    [[nodiscard]] glm::vec3 DesiredVelocity(NavAgentId id) const;
    [[nodiscard]] glm::vec3 Velocity(NavAgentId id) const;
    // Walks the agent at a velocity of its own instead of toward a destination.
    void MoveAtVelocity(NavAgentId id, glm::vec3 velocity);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
