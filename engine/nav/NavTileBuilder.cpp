/*
 * Turns a box of solid cells into one Detour tile by running Recast's stages in order: spans,
 * filters, compact field, erosion, regions, contours, polygons and detail. TileInputBox sizes the
 * box and BuildNavTile the heightfield, both from NavTileGeometry, so the cells passed in must
 * come from a box made with the same settings and tile. Intermediate results have owners that free
 * them on an early return. An empty result stands both for a tile with nothing to walk on and for
 * a stage that failed.
 */
#include "engine/nav/NavTileBuilder.h"

#include <cmath>

#include <DetourAlloc.h>
#include <DetourNavMeshBuilder.h>
#include <Recast.h>

#include "engine/nav/NavTileGeometry.h"

namespace Engine {

// Detour allocates the buffer with its own allocator, so it must go back through dtFree, not
// delete.
void NavTileData::Free::operator()(unsigned char* data) const { dtFree(data); }

SolidCells TileInputBox(const NavSettings& settings, const NavBounds& bounds, glm::ivec2 tile) {
    const NavTileGeometry geometry(settings);
    SolidCells box;
    // With default settings the border is 2 cells, so tile 1 from origin 0 starts at x = 14 and is
    // 20 cells wide, 14 to 33. Height has no border: the box takes the whole band.
    box.Min = {bounds.Origin.x + tile.x * settings.TileCells - geometry.BorderCells, bounds.MinY,
               bounds.Origin.y + tile.y * settings.TileCells - geometry.BorderCells};
    box.Size = {settings.TileCells + 2 * geometry.BorderCells, bounds.MaxY - bounds.MinY,
                settings.TileCells + 2 * geometry.BorderCells};
    box.Solid.assign(static_cast<std::size_t>(box.Size.x) * box.Size.y * box.Size.z, 0);
    return box;
}

namespace {

// Recast's owners of its intermediate results.
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContoursDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct DetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

// The query filter in NavMesh includes this same bit; change both together.
constexpr unsigned short kWalkFlag = 1;

// Each vertical run of solid cells becomes one span in every heightfield
// column over it. A run that reaches the top of the band is cut off by it,
// so its top is no floor.
bool AddCellSpans(rcContext& ctx, rcHeightfield& hf, const SolidCells& cells, const NavTileGeometry& g) {
    for (int hz = 0; hz < hf.height; ++hz) {
        for (int hx = 0; hx < hf.width; ++hx) {
            // Several columns share a cell: at two per cell, columns 4 and 5 both read the cell at
            // offset 2.
            const int x = cells.Min.x + hx / g.ColumnsPerCell;
            const int z = cells.Min.z + hz / g.ColumnsPerCell;
            int y = 0;
            while (y < cells.Size.y) {
                if (!cells.At(x, cells.Min.y + y, z)) {
                    ++y;
                    continue;
                }
                const int start = y;
                while (y < cells.Size.y && cells.At(x, cells.Min.y + y, z)) ++y;
                // Heights are counted from the bottom of the box. At two spans per cell, solid
                // cells 3 and 4 give start 3 and y 5, so the span runs from 6 to 10.
                const auto smin = static_cast<unsigned short>(start * g.SpansPerCell);
                const auto smax = static_cast<unsigned short>(y * g.SpansPerCell);
                const unsigned char area = y == cells.Size.y ? RC_NULL_AREA : RC_WALKABLE_AREA;
                if (!rcAddSpan(&ctx, hf, hx, hz, smin, smax, area, 0)) return false;
            }
        }
    }
    return true;
}

}  // namespace

std::optional<NavTileData> BuildNavTile(const NavSettings& settings, const NavBounds& bounds, glm::ivec2 tile,
                                        const SolidCells& cells) {
    const NavTileGeometry g(settings);
    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = settings.CellSize;
    cfg.ch = settings.CellHeight;
    cfg.walkableSlopeAngle = settings.MaxSlope;
    cfg.walkableHeight = g.WalkableHeight;
    cfg.walkableClimb = g.WalkableClimb;
    cfg.walkableRadius = g.WalkableRadius;
    // Recast counts this in columns: 12 units are 24 columns at a cell size of 0.5.
    cfg.maxEdgeLen = static_cast<int>(12.0f / settings.CellSize);
    cfg.maxSimplificationError = 1.3f;
    // Region areas are in columns as well, so 4 is one square unit at a cell size of 0.5.
    cfg.minRegionArea = 4;
    cfg.mergeRegionArea = 20;
    cfg.maxVertsPerPoly = 6;
    cfg.tileSize = settings.TileCells * g.ColumnsPerCell;
    cfg.borderSize = g.BorderCells * g.ColumnsPerCell;
    // Must cover the input box exactly: by default 32 columns of tile and 4 of border on each side
    // make 40, which is 20 cells of two columns.
    cfg.width = cfg.tileSize + 2 * cfg.borderSize;
    cfg.height = cfg.width;
    cfg.detailSampleDist = settings.CellSize * 6.0f;
    cfg.detailSampleMaxError = settings.CellHeight;
    cfg.bmin[0] = static_cast<float>(cells.Min.x);
    cfg.bmin[1] = static_cast<float>(cells.Min.y);
    cfg.bmin[2] = static_cast<float>(cells.Min.z);
    cfg.bmax[0] = static_cast<float>(cells.Min.x + cells.Size.x);
    cfg.bmax[1] = static_cast<float>(cells.Min.y + cells.Size.y) + settings.AgentHeight;
    cfg.bmax[2] = static_cast<float>(cells.Min.z + cells.Size.z);

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> hf(rcAllocHeightfield());
    if (!hf || !rcCreateHeightfield(&ctx, *hf, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch)) return std::nullopt;
    if (!AddCellSpans(ctx, *hf, cells, g)) return std::nullopt;
    // This filter can make a span walkable again, so it runs before the two that only take the
    // mark away. By default a climb of 1.1 rounds down to 2 spans and a headroom of 1.8 rounds up
    // to 4.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *hf);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *hf);

    std::unique_ptr<rcCompactHeightfield, CompactDeleter> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *hf, *chf)) return std::nullopt;
    // The compact field holds what the later stages need, so the larger heightfield can go early.
    hf.reset();
    // Pulls the walkable area back from walls by the agent's radius. It comes before the regions,
    // so the polygons already keep that distance and a path can treat the agent as a point.
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf)) return std::nullopt;
    // rcBuildRegions grows its regions from this field, so it can't be left out.
    if (!rcBuildDistanceField(&ctx, *chf)) return std::nullopt;
    // The border columns get no walkable regions: they shape the erosion at the edge but belong to
    // the neighbouring tiles.
    if (!rcBuildRegions(&ctx, *chf, cfg.borderSize, cfg.minRegionArea, cfg.mergeRegionArea)) return std::nullopt;

    std::unique_ptr<rcContourSet, ContoursDeleter> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours)) return std::nullopt;
    if (contours->nconts == 0) return std::nullopt;
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> mesh(rcAllocPolyMesh());
    if (!mesh || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *mesh)) return std::nullopt;
    std::unique_ptr<rcPolyMeshDetail, DetailDeleter> detail(rcAllocPolyMeshDetail());
    // Samples heights from the compact field, which therefore has to live until here.
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *mesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *detail))
        return std::nullopt;
    if (mesh->npolys == 0) return std::nullopt;
    // A polygon with no flag is passed over by the query filter, so without this the tile would
    // load but never be found.
    for (int i = 0; i < mesh->npolys; ++i) mesh->flags[i] = mesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params{};
    params.verts = mesh->verts;
    params.vertCount = mesh->nverts;
    params.polys = mesh->polys;
    params.polyAreas = mesh->areas;
    params.polyFlags = mesh->flags;
    params.polyCount = mesh->npolys;
    params.nvp = mesh->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // World units here, unlike the spans and columns in cfg.
    params.walkableHeight = settings.AgentHeight;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = settings.AgentClimb;
    // Detour's tile y is the z index. NavMesh::Apply looks the tile up by these coordinates and
    // layer 0 when it replaces it.
    params.tileX = tile.x;
    params.tileY = tile.y;
    params.tileLayer = 0;
    // Recast has already taken the border off these bounds: a box from 14 to 34 gives a tile from
    // 16 to 32. Those in cfg would shift the tile by the border.
    rcVcopy(params.bmin, mesh->bmin);
    rcVcopy(params.bmax, mesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size)) return std::nullopt;
    NavTileData out;
    out.Data.reset(data);
    out.Size = size;
    out.PolygonCount = mesh->npolys;
    (void)bounds;
    return out;
}

}  // namespace Engine
