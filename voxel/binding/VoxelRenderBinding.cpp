/*
 * Connects the voxel world to the renderer. The component creates a sink on Awake and lends it to
 * the environment, which must happen before the environment starts. From then on finished chunk
 * meshes pass through the sink into the renderer's chunk store, keyed by chunk coordinates. On
 * destruction the loan is withdrawn first and the store emptied last. Two free functions build an
 * outline mesh and a type icon and share no state with the sink.
 */
#include "voxel/binding/VoxelRenderBinding.h"

#include <glm/gtc/matrix_transform.hpp>
#include <unordered_set>

#include "engine/core/Runtime.h"
#include "engine/render/BlockIcons.h"
#include "engine/render/CubeFaces.h"
#include "engine/core/Scene.h"
#include "voxel/binding/VoxelEnvironment.h"
#include "voxel/storage/ChunkCoords.h"

namespace Voxel {

bool RendererMeshSink::Upload(ChunkMesh&& mesh) {
    Engine::ChunkMeshStore& store = _renderer.Chunks();
    // With 8 meshes pending the next is refused before anything is moved out of it, so the caller
    // still holds it whole for another try.
    if (!_renderer.IsNull() && store.PendingCount() >= static_cast<std::size_t>(kMaxWaiting)) return false;
    Engine::ChunkMeshSet set;
    set.Origin = glm::vec3(mesh.Origin);
    for (std::size_t p = 0; p < set.Passes.size(); ++p) set.Passes[p] = std::move(mesh.Passes[p]);
    store.Submit({mesh.Key.X, mesh.Key.Y, mesh.Key.Z}, std::move(set));
    return true;
}

void RendererMeshSink::Remove(const ChunkKey& key) { _renderer.Chunks().Remove({key.X, key.Y, key.Z}); }

// The pivot moves the world on x and z only, as VoxelWorld::ToScene does.
void RendererMeshSink::SetPivot(const glm::dvec3& pivot) {
    _renderer.SetWorldOffset({static_cast<float>(pivot.x), 0.0f, static_cast<float>(pivot.z)});
}

Engine::MeshData MeshModelOutline(const ModelDefinition& model, Color32 tint) {
    namespace Cube = Engine::CubeFaces;
    std::unordered_set<int> filled;
    for (const ModelBit& bit : model.bits) filled.insert(bit.voxelIndex);
    // The bounds are tested first, so IndexOf is only asked about cells within the model; a
    // neighbour outside counts as open and its face is kept.
    const auto inside = [&](int x, int y, int z) {
        return x >= 0 && y >= 0 && z >= 0 && x < model.sizeX && y < model.sizeY && z < model.sizeZ &&
               filled.count(model.IndexOf(x, y, z)) > 0;
    };
    Engine::MeshData mesh;
    for (const ModelBit& bit : model.bits) {
        if (!bit.voxelDefinition || model.sizeX <= 0 || model.sizeZ <= 0) continue;
        const glm::ivec3 cell = model.CellOf(bit.voxelIndex);
        // The tint's own alpha is replaced by 110: 0xFF3366CC becomes 0x6E3366CC.
        const Color32 color = (tint & 0x00ffffffu) | (std::uint32_t{110} << 24);
        for (std::size_t f = 0; f < Cube::Count; ++f) {
            const auto& step = Cube::Normal[f];
            // Two touching bits therefore give 10 faces and 40 vertices, not 12 and 48.
            if (inside(cell.x + step[0], cell.y + step[1], cell.z + step[2])) continue;
            // Taken before the four corners are pushed, since the quad's indices count from its
            // first vertex.
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& corner = Cube::Corners[f][c];
                Engine::VoxelVertex v{};
                v.x = static_cast<float>(cell.x + corner[0]);
                v.y = static_cast<float>(cell.y + corner[1]);
                v.z = static_cast<float>(cell.z + corner[2]);
                v.u = Cube::CornerUV[c][0];
                v.v = Cube::CornerUV[c][1];
                v.layer = bit.voxelDefinition->Textures[f];
                v.normal = static_cast<std::uint8_t>(f);
                v.ao = 3;
                v.tint = color;
                v.skyLight = 15;
                v.flags = 1;
                mesh.vertices.push_back(v);
            }
            for (std::uint32_t i : Cube::QuadIndices) mesh.indices.push_back(base + i);
        }
    }
    return mesh;
}

Engine::TextureId CreateVoxelTypeIcon(Engine::Renderer& renderer, const VoxelType& type, int size) {
    // Color32 is 0xAABBGGRR; icons take 0xRRGGBB.
    const Color32 c = type.TintColor;
    // Swaps red and blue and drops alpha: 0xFF112233 becomes 0x332211.
    const std::uint32_t rgb = ((c & 0xffu) << 16) | (c & 0xff00u) | ((c >> 16) & 0xffu);
    return Engine::CreateBlockIcon(renderer, renderer.BlockAtlas(), type.Textures, type.IsPlant(), size, rgb);
}

VoxelRenderBinding::~VoxelRenderBinding() = default;

void VoxelRenderBinding::Awake() {
    _renderer = GetRuntime().Services().Get<Engine::Renderer>();
    if (!environment) environment = GetScene().FindObjectOfType<VoxelEnvironment>(true);
    if (!_renderer || !environment) return;
    _sink = std::make_unique<RendererMeshSink>(*_renderer);
    // The environment gets a bare pointer; this component keeps ownership, so OnDestroy has to
    // take it back.
    environment->meshSink = _sink.get();
}

void VoxelRenderBinding::OnDestroy() {
    // Cleared only while it is still this sink, so one installed by someone else stays.
    if (environment && environment->meshSink == _sink.get()) environment->meshSink = nullptr;
    // The initialized check also covers a missing world, which World() would dereference.
    if (environment && environment->initialized()) environment->World().SetMeshSink(nullptr);
    if (_renderer) _renderer->Chunks().Clear();
}

}  // namespace Voxel
