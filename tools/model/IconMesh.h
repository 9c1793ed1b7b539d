#pragma once
#include <string>

#include <glm/vec3.hpp>

#include "engine/render/VoxelVertex.h"
#include "game/state/ModelDefinition.h"
#include "voxel/types/VoxelTypeRegistry.h"

namespace Brickvale::ModelTool {

// A finished building as meshes: every bit in the real block its outline
// type stands for, faces hidden by a neighbour left out, corners darkened
// where blocks meet, as the world's mesher shades them.
struct FinishedModelMesh {
    Engine::MeshData Opaque;
    Engine::MeshData Cutout;  // glass, leaves, ice
    glm::ivec3 Min{0};        // the filled cells' box, inclusive
    glm::ivec3 Max{0};
};

// False with `error` naming the bit whose block the registry lacks.
bool MeshFinishedModel(const ModelDefinition& model, const Voxel::VoxelTypeRegistry& types, FinishedModelMesh& out,
                       std::string& error);

}  // namespace Brickvale::ModelTool
