#pragma once
#include <glm/glm.hpp>

namespace Engine {

// How a navigation mesh is voxelised and which agents it is built for. All
// lengths are world units; a tile is a square of whole cells of the input.
struct NavSettings {
    float CellSize = 0.5f;     // horizontal resolution of the walkable surface
    float CellHeight = 0.5f;   // vertical resolution
    float AgentHeight = 1.8f;  // headroom a surface needs
    float AgentRadius = 0.4f;  // kept away from walls
    float AgentClimb = 1.1f;   // highest ledge walked up
    float MaxSlope = 45.0f;    // degrees
    int TileCells = 16;        // edge of a tile in input cells
};

// The input cells a mesh covers: tiles from Origin (x, z) on, TilesX by
// TilesZ of them, between MinY (inclusive) and MaxY (exclusive).
struct NavBounds {
    glm::ivec2 Origin{0};
    int TilesX = 1;
    int TilesZ = 1;
    int MinY = 0;
    int MaxY = 32;
};

}  // namespace Engine
