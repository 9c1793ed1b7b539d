/*
 * Keeps a tiled Detour mesh in step with a changing block of cells and runs the crowd that walks
 * on it. Edits only mark tiles; Update copies the cells of marked tiles, posts them to the worker,
 * adds finished tiles to the mesh and then steps the agents. A revision number per tile ties a
 * result to the copy it was built from, so outdated results are dropped. Points given to path
 * queries and agent calls are first snapped to the nearest polygon.
 */
#include "engine/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <utility>

#include <DetourCrowd.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include "engine/core/Log.h"
#include "engine/nav/NavTileBuilder.h"
#include "engine/nav/NavTileGeometry.h"
#include "engine/nav/NavTileWorker.h"

namespace Engine {

namespace {

struct MeshDeleter {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct QueryDeleter {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};
struct CrowdDeleter {
    void operator()(dtCrowd* p) const { dtFreeCrowd(p); }
};

// Half sizes of the search box: 2 units to each side, 4 up and down. A point with no polygon in
// that box counts as off the mesh.
constexpr float kSearchExtents[3] = {2.0f, 4.0f, 2.0f};
// Size of both buffers in FindPath; a longer route is cut there and handled as a partial path.
constexpr int kMaxPathPolys = 256;
// A destination closer than this to the last one keeps the agent's path.
constexpr float kReplanDistance = 0.35f;

unsigned int NextPowerOfTwo(unsigned int v) {
    unsigned int p = 1;
    while (p < v) p <<= 1;
    return p;
}

// Rounds up: 9 gives 4, as does 16.
unsigned int Log2(unsigned int v) {
    unsigned int r = 0;
    while ((1u << r) < v) ++r;
    return r;
}

}  // namespace

struct NavMesh::Impl {
    Impl(NavSettings s, NavBounds b, const NavCellSource& src) : settings(s), bounds(b), source(&src), worker(s, b) {}

    NavSettings settings;
    NavBounds bounds;
    // Borrowed and read at each Request, so it must outlive the mesh.
    const NavCellSource* source;
    // The query and the crowd keep pointers to the mesh, so they are declared after it and
    // destroyed before it.
    std::unique_ptr<dtNavMesh, MeshDeleter> mesh;
    std::unique_ptr<dtNavMeshQuery, QueryDeleter> query;
    std::unique_ptr<dtCrowd, CrowdDeleter> crowd;
    dtQueryFilter filter;
    std::vector<int> postedRevision;   // per tile
    std::vector<int> appliedRevision;  // per tile, -1 before its first build
    // Per tile: cells changed since its last copy. Copied once in the next
    // Update, however many edits or arriving chunks touched it meanwhile.
    std::vector<char> changed;
    bool anyChanged = false;
    std::vector<glm::vec3> lastDestination;  // per agent slot
    std::vector<NavTileResult> finished;
    int appliedBuilds = 0;
    NavTileWorker worker;  // last: stops first

    int TileIndex(glm::ivec2 t) const { return t.x + t.y * bounds.TilesX; }
    bool InBounds(glm::ivec2 t) const { return t.x >= 0 && t.y >= 0 && t.x < bounds.TilesX && t.y < bounds.TilesZ; }

    void Request(glm::ivec2 tile) {
        const int index = TileIndex(tile);
        // Raising the revision makes any build still under way for this tile outdated: after
        // requests 1 and 2, Apply drops result 1 and the old tile stays until result 2 arrives.
        NavTileJob job{tile, ++postedRevision[static_cast<std::size_t>(index)], TileInputBox(settings, bounds, tile)};
        source->ReadSolidCells(job.Cells);
        worker.Post(std::move(job));
    }

    void Apply(NavTileResult& result) {
        const auto index = static_cast<std::size_t>(TileIndex(result.Tile));
        if (result.Revision != postedRevision[index]) return;  // a newer copy is on its way
        // The old tile has to go first, since Detour refuses a second one at the same place. A
        // result without data stops here and leaves the tile empty.
        if (const dtTileRef old = mesh->getTileRefAt(result.Tile.x, result.Tile.y, 0)) mesh->removeTile(old, nullptr, nullptr);
        if (result.Data) {
            const dtStatus status = mesh->addTile(result.Data->Data.get(), result.Data->Size, DT_TILE_FREE_DATA, 0, nullptr);
            if (dtStatusSucceed(status)) {
                (void)result.Data->Data.release();  // the mesh frees it now
            } else {
                Log::warn("Navigation tile {},{} could not be added", result.Tile.x, result.Tile.y);
            }
        }
        // Recorded for an empty tile too, or Ready and Settled would wait for it forever.
        appliedRevision[index] = result.Revision;
        ++appliedBuilds;
    }

    bool Nearest(glm::vec3 p, dtPolyRef& ref, float* out) const {
        ref = 0;
        const float pos[3] = {p.x, p.y, p.z};
        // Detour reports success even when the box holds no polygon, so the reference must be
        // checked as well.
        return dtStatusSucceed(query->findNearestPoly(pos, kSearchExtents, &filter, &ref, out)) && ref != 0;
    }

    const dtCrowdAgent* Agent(NavAgentId id) const {
        // The agent count is the crowd's number of slots, not of live agents, hence the active
        // test below. Slots are reused, so an id must not be kept after RemoveAgent.
        if (id < 0 || id >= crowd->getAgentCount()) return nullptr;
        const dtCrowdAgent* agent = crowd->getAgent(id);
        return agent && agent->active ? agent : nullptr;
    }
};

NavMesh::NavMesh(NavSettings settings, NavBounds bounds, const NavCellSource& source, int maxAgents)
    : _impl(std::make_unique<Impl>(settings, bounds, source)) {
    Impl& m = *_impl;
    const int tiles = bounds.TilesX * bounds.TilesZ;
    m.postedRevision.assign(static_cast<std::size_t>(tiles), 0);
    m.appliedRevision.assign(static_cast<std::size_t>(tiles), -1);
    m.changed.assign(static_cast<std::size_t>(tiles), 0);
    // Stands for no destination: no real one lies within kReplanDistance of it.
    m.lastDestination.assign(static_cast<std::size_t>(maxAgents), glm::vec3(1e30f));

    dtNavMeshParams params{};
    params.orig[0] = static_cast<float>(bounds.Origin.x);
    params.orig[1] = static_cast<float>(bounds.MinY);
    params.orig[2] = static_cast<float>(bounds.Origin.y);
    params.tileWidth = static_cast<float>(settings.TileCells);
    params.tileHeight = static_cast<float>(settings.TileCells);
    const unsigned int maxTiles = NextPowerOfTwo(static_cast<unsigned int>(tiles));
    params.maxTiles = static_cast<int>(maxTiles);
    // Tile and polygon numbers share 22 bits of a 32-bit reference, leaving 10 for Detour's salt.
    // For 9 tiles there are 16 slots, so 4 bits go to tiles and 18 to polygons.
    params.maxPolys = 1 << (22 - std::min(14u, Log2(maxTiles)));
    m.mesh.reset(dtAllocNavMesh());
    m.query.reset(dtAllocNavMeshQuery());
    m.crowd.reset(dtAllocCrowd());
    // The query may use up to 2048 search nodes, and the crowd is set up for agents of up to twice
    // the AgentRadius.
    if (!m.mesh || !dtStatusSucceed(m.mesh->init(&params)) || !m.query ||
        !dtStatusSucceed(m.query->init(m.mesh.get(), 2048)) || !m.crowd ||
        !m.crowd->init(maxAgents, settings.AgentRadius * 2.0f, m.mesh.get()))
        Log::error("Navigation mesh could not be set up");
    // Must match kWalkFlag, which BuildNavTile sets on walkable polygons; otherwise searches would
    // find nothing.
    m.filter.setIncludeFlags(1);
    m.filter.setExcludeFlags(0);
    // The crowd has filters of its own; AddAgent gives its agents number 0.
    if (dtQueryFilter* crowdFilter = m.crowd->getEditableFilter(0)) *crowdFilter = m.filter;
}

NavMesh::~NavMesh() = default;

const NavSettings& NavMesh::Settings() const { return _impl->settings; }
const NavBounds& NavMesh::Bounds() const { return _impl->bounds; }

void NavMesh::RebuildAll() {
    for (int z = 0; z < _impl->bounds.TilesZ; ++z)
        for (int x = 0; x < _impl->bounds.TilesX; ++x) _impl->Request({x, z});
    // The copies just taken already hold the earlier edits, so a mark left standing would only
    // build its tile twice.
    std::fill(_impl->changed.begin(), _impl->changed.end(), 0);
    _impl->anyChanged = false;
}

void NavMesh::CellsChanged(glm::ivec3 min, glm::ivec3 max) {
    Impl& m = *_impl;
    if (max.y < m.bounds.MinY - 1 || min.y >= m.bounds.MaxY) return;
    const int border = NavTileGeometry(m.settings).BorderCells;
    const int size = m.settings.TileCells;
    // Divides rounding down, also below the origin: with 16 cells a tile, -1 and -16 give tile -1
    // and -17 gives -2. Plain division would put -1 in tile 0.
    auto tileOf = [&](int c, int origin) {
        const int d = c - origin;
        return d >= 0 ? d / size : -((-d + size - 1) / size);
    };
    // Widened by the border because neighbours read past their own edge. With the default border
    // of 2 and origin 0, a change at x = 15 spans 13 to 17 and marks tiles 0 and 1.
    const int x0 = tileOf(min.x - border, m.bounds.Origin.x), x1 = tileOf(max.x + border, m.bounds.Origin.x);
    const int z0 = tileOf(min.z - border, m.bounds.Origin.y), z1 = tileOf(max.z + border, m.bounds.Origin.y);
    for (int z = z0; z <= z1; ++z)
        for (int x = x0; x <= x1; ++x)
            if (m.InBounds({x, z})) {
                m.changed[static_cast<std::size_t>(m.TileIndex({x, z}))] = 1;
                m.anyChanged = true;
            }
}

void NavMesh::Update(float dt) {
    Impl& m = *_impl;
    // Requests come before results, so a finished tile built from cells older than an edit is
    // already outdated when Apply sees it.
    if (m.anyChanged) {
        for (int z = 0; z < m.bounds.TilesZ; ++z)
            for (int x = 0; x < m.bounds.TilesX; ++x)
                if (std::exchange(m.changed[static_cast<std::size_t>(m.TileIndex({x, z}))], 0)) m.Request({x, z});
        m.anyChanged = false;
    }
    m.finished.clear();
    if (m.worker.TakeFinished(m.finished))
        for (NavTileResult& result : m.finished) m.Apply(result);
    // Runs after the tiles are swapped, so agents move on the newest mesh.
    if (m.crowd->getAgentCount() > 0 && dt > 0.0f) m.crowd->update(dt, nullptr);
}

// Looks at first builds only: after a later edit this stays true while Settled turns false.
bool NavMesh::Ready() const {
    return std::none_of(_impl->appliedRevision.begin(), _impl->appliedRevision.end(), [](int r) { return r < 0; });
}

// False before the first RebuildAll too, as applied revisions start at -1 and posted ones at 0.
bool NavMesh::Settled() const { return !_impl->anyChanged && _impl->appliedRevision == _impl->postedRevision; }

int NavMesh::PolygonCount() const {
    int count = 0;
    const dtNavMesh& mesh = *_impl->mesh;
    // Walks the tile slots, of which unused ones have no header.
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile && tile->header) count += tile->header->polyCount;
    }
    return count;
}

int NavMesh::AppliedTileBuilds() const { return _impl->appliedBuilds; }

std::vector<glm::vec3> NavMesh::FindPath(glm::vec3 from, glm::vec3 to) const {
    const Impl& m = *_impl;
    std::vector<glm::vec3> corners;
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    if (!m.Nearest(from, startRef, start) || !m.Nearest(to, endRef, end)) return corners;
    std::array<dtPolyRef, kMaxPathPolys> polys{};
    int polyCount = 0;
    // Finds the chain of polygons first; findStraightPath then pulls it tight into corners. A goal
    // that can't be reached still succeeds, with a chain that stops short.
    if (!dtStatusSucceed(m.query->findPath(startRef, endRef, start, end, &m.filter, polys.data(), &polyCount, kMaxPathPolys)) ||
        polyCount == 0)
        return corners;
    // A partial path ends at the polygon nearest the goal: aim at its closest point.
    if (polys[static_cast<std::size_t>(polyCount - 1)] != endRef)
        m.query->closestPointOnPoly(polys[static_cast<std::size_t>(polyCount - 1)], end, end, nullptr);
    std::array<float, kMaxPathPolys * 3> points{};
    int pointCount = 0;
    if (!dtStatusSucceed(m.query->findStraightPath(start, end, polys.data(), polyCount, points.data(), nullptr, nullptr,
                                                   &pointCount, kMaxPathPolys)))
        return corners;
    // The first corner is the snapped start, so a clear walk between two different points gives
    // two corners.
    for (int i = 0; i < pointCount; ++i) {
        const auto k = static_cast<std::size_t>(i * 3);
        corners.emplace_back(points[k], points[k + 1], points[k + 2]);
    }
    return corners;
}

std::optional<glm::vec3> NavMesh::NearestPoint(glm::vec3 p) const {
    dtPolyRef ref = 0;
    float out[3];
    if (!_impl->Nearest(p, ref, out)) return std::nullopt;
    return glm::vec3(out[0], out[1], out[2]);
}

NavAgentId NavMesh::AddAgent(glm::vec3 position, const NavAgentParams& params) {
    Impl& m = *_impl;
    dtPolyRef ref = 0;
    float pos[3];
    if (!m.Nearest(position, ref, pos)) return NoNavAgent;
    dtCrowdAgentParams p{};
    p.radius = params.Radius;
    p.height = params.Height;
    p.maxAcceleration = params.MaxAcceleration;
    p.maxSpeed = params.MaxSpeed;
    // Both ranges grow with the agent: a radius of 0.4 looks 4.8 units around for neighbours and
    // 12 ahead to shorten its path.
    p.collisionQueryRange = params.Radius * 12.0f;
    p.pathOptimizationRange = params.Radius * 30.0f;
    p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                    DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    p.separationWeight = 2.0f;
    p.obstacleAvoidanceType = 3;
    p.queryFilterType = 0;
    const int id = m.crowd->addAgent(pos, &p);
    // The slot may have served an earlier agent, whose destination must not count for this one.
    if (id >= 0) m.lastDestination[static_cast<std::size_t>(id)] = glm::vec3(1e30f);
    return id >= 0 ? id : NoNavAgent;
}

void NavMesh::RemoveAgent(NavAgentId id) {
    if (_impl->Agent(id)) _impl->crowd->removeAgent(id);
}

bool NavMesh::SetDestination(NavAgentId id, glm::vec3 destination) {
    Impl& m = *_impl;
    const dtCrowdAgent* agent = m.Agent(id);
    if (!agent) return false;
    glm::vec3& last = m.lastDestination[static_cast<std::size_t>(id)];
    // Compares with the last accepted destination, so small moves add up: in steps of 0.1 from it,
    // the first three are skipped and the fourth, 0.4 away, asks for a new path.
    const bool pathStillGood = agent->targetState != DT_CROWDAGENT_TARGET_NONE &&
                               agent->targetState != DT_CROWDAGENT_TARGET_FAILED;
    if (pathStillGood && glm::distance(last, destination) < kReplanDistance) return true;
    dtPolyRef ref = 0;
    float pos[3];
    // On failure the agent keeps its former target, and the stored destination stays as it was.
    if (!m.Nearest(destination, ref, pos)) return false;
    if (!m.crowd->requestMoveTarget(id, ref, pos)) return false;
    last = destination;
    return true;
}

void NavMesh::Stop(NavAgentId id) {
    if (!_impl->Agent(id)) return;
    _impl->crowd->resetMoveTarget(id);
    _impl->lastDestination[static_cast<std::size_t>(id)] = glm::vec3(1e30f);
}

void NavMesh::MoveAtVelocity(NavAgentId id, glm::vec3 velocity) {
    if (!_impl->Agent(id)) return;
    const float v[3] = {velocity.x, velocity.y, velocity.z};
    _impl->crowd->requestMoveVelocity(id, v);
    // An agent walking at a velocity has a target state that passes the test in SetDestination.
    // Without this reset, sending it back to its old destination would return true and change
    // nothing.
    _impl->lastDestination[static_cast<std::size_t>(id)] = glm::vec3(1e30f);
}

glm::vec3 NavMesh::AgentPosition(NavAgentId id) const {
    const dtCrowdAgent* a = _impl->Agent(id);
    // An unknown id gives the origin, which a caller can't tell from a real position.
    return a ? glm::vec3(a->npos[0], a->npos[1], a->npos[2]) : glm::vec3(0.0f);
}

// What the agent wants before obstacle avoidance and the acceleration limit change it.
glm::vec3 NavMesh::DesiredVelocity(NavAgentId id) const {
    const dtCrowdAgent* a = _impl->Agent(id);
    return a ? glm::vec3(a->dvel[0], a->dvel[1], a->dvel[2]) : glm::vec3(0.0f);
}

// The speed after avoidance and the acceleration limit, so it can lag behind DesiredVelocity.
glm::vec3 NavMesh::Velocity(NavAgentId id) const {
    const dtCrowdAgent* a = _impl->Agent(id);
    return a ? glm::vec3(a->vel[0], a->vel[1], a->vel[2]) : glm::vec3(0.0f);
}

}  // namespace Engine
