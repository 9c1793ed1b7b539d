/*
 * Holds the loaded chunks and takes them through loading or generation, edits, meshing, unloading
 * and saving. GenerateChunk builds a chunk outside the map, possibly off the main thread, and
 * AcceptGenerated puts it into the map on the main thread. Tree and plant cells that reach into
 * absent chunks wait in _pendingParts until their chunk is made. Player edits go through
 * WriteCell, which marks the chunk for the next save and flags the touched chunks for meshing,
 * done at once or left to the streamer. Chunks can be created on demand once Initialize has run.
 */
#include "voxel/world/VoxelWorld.h"

#include <utility>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <filesystem>

#include "engine/core/DeviceThreads.h"
#include "engine/core/Log.h"
#include "voxel/persistence/StoreWriter.h"
#include "voxel/persistence/WorldStore.h"
#include "voxel/streaming/ChunkStreamer.h"

namespace Voxel {

// The seed is read from _definition because the parameter has been moved from by then. This relies
// on _definition being declared before _random, as members are initialised in declaration order.
VoxelWorld::VoxelWorld(WorldDefinition definition, WorldOptions options)
    : _definition(std::move(definition)), _options(options), _random(static_cast<std::uint32_t>(_definition.Seed)) {
    _fog.SetDistance(_fog.fogDistance);
}

// Shutdown asserts the main thread, so the world must be destroyed there. Having called Shutdown
// before does no harm: the streamer is already gone.
VoxelWorld::~VoxelWorld() { Shutdown(); }

void VoxelWorld::SetMeshSink(ChunkMeshSink* sink) {
    assert(_mainThread.IsCurrent());
    _sink = sink;
    // ShiftOrigin tells the sink in use at that moment, so a sink set after a shift must be given
    // the current pivot here.
    Sink().SetPivot(_pivot);
}

// False does not have to mean that there is no store: one that opened with a problem is kept and
// used, and StoreProblem() tells what happened.
bool VoxelWorld::OpenStore(const std::string& folder) {
    assert(_mainThread.IsCurrent());
    auto opened = WorldStore::Open(WorldStore::FileFor(folder, _definition.Name));
    _storeProblem = opened.problem;
    _store = std::move(opened.store);
    _storeUnreadable = !_store;
    // A store without chunks, such as one just created, does not count as a saved world.
    _savedWorldLoaded = _store && _store->ChunkCount() > 0;
    return _store != nullptr && _storeProblem.empty();
}

// The order matters: the generator may register types in its Initialize, so that runs before the
// registry is frozen, and the mesh type table is built from the finished registry. A second call
// does nothing.
void VoxelWorld::Initialize() {
    assert(_mainThread.IsCurrent());
    if (_initialized) return;
    if (_generator) {
        _generator->Bind(*this);
        std::lock_guard lock(_generatorMutex);
        _generator->Initialize();
    }
    _types.AddOutlineTypes();
    _types.Freeze();
    _meshTypes = std::make_shared<MeshTypeTable>(_types);
    _mainMesher = std::make_unique<ChunkMesher>(_meshTypes);
    _streamer = std::make_unique<ChunkStreamer>(*this, Engine::ChunkWorkersForDevice(_options.workerThreads));
    // Set before the event is raised, so that a listener can already create chunks, which GetChunk
    // refuses until this flag is true.
    _initialized = true;
    OnInitialized.Invoke();
}

// The streamer alone is taken down. Chunks, store and _initialized stay, so SaveGame still works
// afterwards and a later Initialize returns at once.
void VoxelWorld::Shutdown() {
    assert(_mainThread.IsCurrent());
    if (_streamer) _streamer->Stop();
    _streamer.reset();
}

void VoxelWorld::Update(const glm::dvec3& anchor) {
    assert(_mainThread.IsCurrent());
    if (_streamer) _streamer->Step(anchor);
}

// Also true before Initialize and after Shutdown, when there is no streamer, so true alone does
// not prove that a world was loaded.
bool VoxelWorld::StreamingIdle() const {
    assert(_mainThread.IsCurrent());
    return !_streamer || _streamer->Idle();
}

int VoxelWorld::ChunksPendingInSight() const {
    assert(_mainThread.IsCurrent());
    return _streamer ? _streamer->PendingInSight() : 0;
}

int VoxelWorld::MostChunksPendingInSight() const {
    assert(_mainThread.IsCurrent());
    return _streamer ? _streamer->MostPendingInSight() : 0;
}

void VoxelWorld::SetViewDistance(int chunks) {
    assert(_mainThread.IsCurrent());
    // Values out of range are pulled in rather than refused: 0 becomes 1 and 50 becomes 32. The
    // distance passed to the constructor does not go through this clamp.
    _options.viewDistance = std::clamp(chunks, 1, 32);
    if (_streamer) _streamer->ForgetPlan();
}

// --- chunks ---

VoxelChunk* VoxelWorld::GetChunk(const ChunkKey& key) const {
    assert(_mainThread.IsCurrent());
    auto it = _chunks.find(key);
    return it == _chunks.end() ? nullptr : it->second.get();
}

// Creating a chunk reads the store and may run the generator on the calling thread, so the call
// can take a while. Null means that the chunk is absent and creation was not asked for, came
// before Initialize, or failed because the store was unavailable.
VoxelChunk* VoxelWorld::GetChunk(const glm::dvec3& position, bool createIfMissing) {
    assert(_mainThread.IsCurrent());
    const ChunkKey key = ChunkKey::OfPosition(position);
    if (VoxelChunk* c = GetChunk(key)) return c;
    if (!createIfMissing || !_initialized) return nullptr;
    PendingMap foreign;
    std::vector<PendingVoxel> pending = TakePendingFor(key);
    auto chunk = GenerateChunk(key, pending, foreign);
    if (!chunk) {
        // TakePendingFor has removed these parts from the map. They go back to waiting, or the
        // chunk would lack them when it is made at last.
        for (const PendingVoxel& p : pending) RoutePart(key, p);
        return nullptr;  // the store cannot be read now; streaming tries again
    }
    return AcceptGenerated(std::move(chunk), foreign);
}

ChunkState VoxelWorld::GetChunkState(const glm::dvec3& position) const {
    assert(_mainThread.IsCurrent());
    const VoxelChunk* c = GetChunk(ChunkKey::OfPosition(position));
    return c ? c->State() : ChunkState::Absent;
}

bool VoxelWorld::ChunkIsRendered(const glm::dvec3& position) const {
    assert(_mainThread.IsCurrent());
    const VoxelChunk* c = GetChunk(ChunkKey::OfPosition(position));
    return c && c->Shown();
}

// Goes by state, so a chunk whose new mesh the sink refused (state Meshed) is not counted, though
// ChunkIsRendered may still report it as shown.
std::size_t VoxelWorld::RenderedChunkCount() const {
    assert(_mainThread.IsCurrent());
    return static_cast<std::size_t>(std::count_if(_chunks.begin(), _chunks.end(), [](const auto& e) {
        return e.second->State() == ChunkState::Rendered;
    }));
}

std::size_t VoxelWorld::ModifiedChunkCount() const {
    assert(_mainThread.IsCurrent());
    return static_cast<std::size_t>(
        std::count_if(_chunks.begin(), _chunks.end(), [](const auto& e) { return e.second->IsModified(); }));
}

std::size_t VoxelWorld::PendingPartCount() const {
    assert(_mainThread.IsCurrent());
    std::size_t parts = 0;
    for (const auto& [key, waiting] : _pendingParts) parts += waiting.size();
    return parts;
}

// An estimate summed from object sizes and voxel storage, not a figure from the allocator.
std::size_t VoxelWorld::ChunkMemoryBytes() const {
    assert(_mainThread.IsCurrent());
    std::size_t bytes = 0;
    for (const auto& [key, chunk] : _chunks) bytes += sizeof(VoxelChunk) + chunk->Voxels().MemoryBytes() + sizeof(key) + 16;
    return bytes;
}

// The store comes before the generator: a chunk found there is taken as saved, with neither
// painting nor pending parts applied to it. The new chunk is not in the map yet, so nobody else
// sees it half done.
std::unique_ptr<VoxelChunk> VoxelWorld::GenerateChunk(const ChunkKey& key, std::vector<PendingVoxel>& pending,
                                                      PendingMap& foreign) {
    auto chunk = std::make_unique<VoxelChunk>(key);
    bool loaded = false;
    if (_store) {
        ChunkVoxels stored;
        bool above = false;
        const StoreResult read = _store->Load(key, stored, above);
        if (read == StoreResult::Unavailable) return nullptr;
        if (read == StoreResult::Found) {
            chunk->ReplaceVoxels(std::make_shared<ChunkVoxels>(std::move(stored)));
            chunk->SetAboveSurface(above);
            loaded = true;
        }
    }
    if (!loaded) {
        if (_generator) {
            std::lock_guard lock(_generatorMutex);
            // While these two are set, PlacePart writes into this chunk or into `foreign` and
            // keeps away from the chunk map, which belongs to the main thread. They are set and
            // cleared under the generator lock, so a request cannot land in another call's chunk.
            _paintingChunk = chunk.get();
            _paintingForeign = &foreign;
            _generator->PaintChunk(*chunk);
            _paintingChunk = nullptr;
            _paintingForeign = nullptr;
        }
        // Parts of trees from chunks generated earlier.
        for (const PendingVoxel& p : pending) {
            // Painted ground wins over a part marked onlyIfEmpty: a leaf that falls inside a
            // hillside is skipped.
            if (p.onlyIfEmpty && chunk->Get(p.index).HasContent()) continue;
            chunk->Set(p.index, p.cell);
        }
        chunk->EditVoxels().Compact();
    }
    chunk->SetState(ChunkState::Generated);
    // A fresh chunk can be read or generated again, so there is nothing to save until it is
    // changed.
    chunk->SetModified(false);
    return chunk;
}

// Settles parts in both directions: those still waiting for this chunk are written into it, and
// those it asked for elsewhere are routed to their chunks.
VoxelChunk* VoxelWorld::AcceptGenerated(std::unique_ptr<VoxelChunk> chunk, PendingMap& foreign) {
    const ChunkKey key = chunk->Key();
    // The chunk in the map may hold edits and others may point to it, so it stays. The new one is
    // dropped, and its foreign parts are not routed.
    if (VoxelChunk* existing = GetChunk(key)) return existing;  // made meanwhile on this thread
    // Parts that arrived while it was being generated.
    for (const PendingVoxel& p : TakePendingFor(key)) {
        if (p.onlyIfEmpty && chunk->Get(p.index).HasContent()) continue;
        chunk->Set(p.index, p.cell);
    }
    // The map holds unique_ptrs, so this pointer survives the map growing and stays good until the
    // chunk is unloaded.
    VoxelChunk* inserted = _chunks.emplace(key, std::move(chunk)).first->second.get();
    for (auto& [target, parts] : foreign) {
        for (const PendingVoxel& p : parts) RoutePart(target, p);
        // A chunk made again (after it was let go) asks for the same parts again.
        if (auto it = _pendingParts.find(target); it != _pendingParts.end()) FoldRepeatedParts(it->second);
    }
    // Neighbours' border faces may change now that this chunk exists.
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if (dx == 0 && dy == 0 && dz == 0) continue;
                // Corner neighbours count too, as MakeMeshInput reads the full 3 × 3 × 3 block. A
                // neighbour still in state Generated is left alone: its first mesh is yet to come
                // and will see this chunk.
                if (VoxelChunk* n = GetChunk(key.Offset(dx, dy, dz)); n && n->State() != ChunkState::Generated)
                    n->SetNeedsMesh(true);
            }
    if (_streamer) _streamer->Wake();
    return inserted;
}

// Writes the part at once if its chunk is loaded, else leaves it waiting under the chunk's key
// until TakePendingFor collects it.
void VoxelWorld::RoutePart(const ChunkKey& key, const PendingVoxel& part) {
    if (VoxelChunk* c = GetChunk(key)) {
        if (part.onlyIfEmpty && c->Get(part.index).HasContent()) return;
        c->Set(part.index, part.cell);
        c->SetNeedsMesh(true);
        if (_streamer) _streamer->Wake();
        return;
    }
    _pendingParts[key].push_back(part);
}

// Removes the parts from the map so that they are not applied twice. The caller now holds the sole
// copy and must route them back if it cannot use them, as GetChunk does.
std::vector<PendingVoxel> VoxelWorld::TakePendingFor(const ChunkKey& key) {
    auto it = _pendingParts.find(key);
    if (it == _pendingParts.end()) return {};
    std::vector<PendingVoxel> parts = std::move(it->second);
    _pendingParts.erase(it);
    return parts;
}

// Takes one of three ways. While painting chunk x 0 to 15, a leaf at x = 15 is written directly,
// and one at x = 16 is collected in `foreign` under the next chunk's key, for AcceptGenerated to
// route later. With no painting under way the part is routed right now.
void VoxelWorld::PlacePart(const glm::ivec3& cell, const VoxelCell& v) {
    const ChunkKey key = ChunkKey::OfCell(cell);
    const PendingVoxel part{LocalIndex(cell), v, true};
    if (_paintingChunk) {
        if (key == _paintingChunk->Key()) {
            if (_paintingChunk->Get(part.index).IsEmpty()) _paintingChunk->Set(part.index, v);
        } else if (_paintingForeign) {
            (*_paintingForeign)[key].push_back(part);
        }
        return;
    }
    RoutePart(key, part);  // asked outside generation: main thread
}

void VoxelWorld::RequestTreeCreation(const glm::dvec3& position, const TreeDefinition* tree) {
    if (!tree || !_definition.enableTrees) return;
    const glm::ivec3 ground = FloorToCell(position);
    const ModelDefinition& m = tree->Model;
    for (const ModelBit& bit : m.bits) {
        if (!bit.voxelDefinition || m.sizeX <= 0 || m.sizeZ <= 0) continue;
        // Cells are counted from the model's Root, which lands one above the ground cell. For
        // position (5.5, 20.2, 7.1) the ground cell is (5, 20, 7), so a bit two above Root goes to
        // (5, 23, 7).
        const glm::ivec3 local = m.CellOf(bit.voxelIndex) - tree->Root;
        const VoxelType& t = *bit.voxelDefinition;
        // White in a bit stands for no colour of its own and gives way to the type's tint, so a
        // bit cannot force plain white onto a tinted type.
        PlacePart(ground + glm::ivec3(0, 1, 0) + local,
                  VoxelCell{t.Index, t.Opacity, 0, bit.color != White ? bit.color : t.TintColor});
    }
}

void VoxelWorld::RequestVegetationCreation(const glm::dvec3& position, const VoxelType* plant) {
    if (!plant || !_definition.enableVegetation) return;
    // Unlike a tree, a plant goes into the very cell that holds the position, so the caller passes
    // the cell above the ground.
    PlacePart(FloorToCell(position), VoxelCell{plant->Index, plant->Opacity, 0, plant->TintColor});
}

// --- columns ---

HeightMapInfo VoxelWorld::RecordOf(const HeightAndMoisture& hm) const {
    HeightMapInfo info;
    info.altitude = hm.altitude;
    info.moisture = hm.moisture;
    // Rounded down: with maxHeight 128, altitude 0.5 gives level 64, and 0.16 (20.48) gives 20.
    info.groundLevel = FloorToInt(info.altitude * static_cast<float>(_definition.maxHeight));
    info.biome = _definition.BiomeFor(info.altitude, info.moisture);
    return info;
}

HeightMapInfo VoxelWorld::ColumnInfo(int x, int z) {
    // The cache is asked before the lock is taken, so a known column does not wait for a chunk
    // being painted.
    if (auto cached = _columns.Find(x, z)) return *cached;
    HeightAndMoisture hm;
    if (_generator) {
        std::lock_guard lock(_generatorMutex);
        hm = _generator->GetHeightAndMoisture(x, z);
    }
    const HeightMapInfo info = RecordOf(hm);
    _columns.Store(x, z, info);
    return info;
}

HeightMapInfo VoxelWorld::GetHeightMapInfo(double x, double z) { return ColumnInfo(FloorToInt(x), FloorToInt(z)); }

void VoxelWorld::GetHeightMapInfo(int x0, int z0, std::span<HeightMapInfo, ColumnsPerChunk> out) {
    // One test for both coordinates: a low bit set in either survives the OR. (32, -16) starts a
    // chunk and goes on to the block path; (32, 5) leaves 5 and is answered column by column.
    if (((x0 | z0) & ChunkMask) != 0) {
        for (int i = 0; i < ColumnsPerChunk; ++i)
            out[static_cast<std::size_t>(i)] = ColumnInfo(x0 + (i & ChunkMask), z0 + (i >> ChunkShift));
        return;
    }
    // A chunk's columns: one look-up, and on a miss one pass of the generator.
    if (_columns.FindBlock(x0, z0, out)) return;
    std::array<HeightAndMoisture, ColumnsPerChunk> block{};
    if (_generator) {
        std::lock_guard lock(_generatorMutex);
        _generator->GetColumnBlock(x0, z0, block);
    }
    // Neighbouring columns mostly share their height: the record of the last
    // one is reused as it stands (a record depends on height and moisture alone).
    for (std::size_t i = 0; i < block.size(); ++i) {
        // The bytes are compared, not the values. Equal values with different bytes, such as 0.0
        // and -0.0, cost one more RecordOf but cannot give a wrong record.
        const bool asLast = i > 0 && std::memcmp(&block[i], &block[i - 1], sizeof block[i]) == 0;
        out[i] = asLast ? out[i - 1] : RecordOf(block[i]);
    }
    _columns.StoreBlock(x0, z0, out);
}

// The ground cell's top face, so level 64 gives 65. It comes from the column record, not the
// voxels, so digging or building does not change it; GetTopMostHeight sees such edits.
float VoxelWorld::GetTerrainHeight(const glm::dvec3& position) {
    return static_cast<float>(GetHeightMapInfo(position.x, position.z).groundLevel + 1);
}

float VoxelWorld::GetTopMostHeight(const glm::dvec3& position, float maxSearch) {
    assert(_mainThread.IsCurrent());
    const glm::ivec3 base = FloorToCell(position);
    // Cells are tried from the top down, both ends included. From y = 10.5 with maxSearch 4 these
    // are 14 to 10, and a full block in cell 12 gives 13. Absent chunks read as empty and are
    // passed over.
    const int top = FloorToInt(position.y + static_cast<double>(maxSearch));
    for (int y = top; y >= base.y; --y) {
        const VoxelCell v = GetCell({base.x, y, base.z});
        if (v.HasContent() && TypeOf(v).IsSolid()) return static_cast<float>(y) + TypeOf(v).ShapeTop();
    }
    return static_cast<float>(position.y);
}

// --- voxels ---

glm::dvec3 VoxelWorld::GetVoxelPosition(const glm::dvec3& position) {
    // Floors before adding the half, so negative positions work too: (2.7, -0.3, 5.0) gives (2.5,
    // -0.5, 5.5).
    return glm::dvec3(FloorToCell(position)) + glm::dvec3(0.5);
}

VoxelCell VoxelWorld::GetVoxel(const glm::dvec3& position, bool createChunkIfNotExists) {
    assert(_mainThread.IsCurrent());
    VoxelChunk* c = GetChunk(position, createChunkIfNotExists);
    return c ? c->Get(LocalIndex(FloorToCell(position))) : EmptyCell;
}

// An absent chunk reads the same as an empty cell; GetChunkState tells the two apart.
VoxelCell VoxelWorld::GetCell(const glm::ivec3& cell) const {
    assert(_mainThread.IsCurrent());
    const VoxelChunk* c = GetChunk(ChunkKey::OfCell(cell));
    return c ? c->Get(LocalIndex(cell)) : EmptyCell;
}

bool VoxelWorld::IsSolid(const glm::ivec3& cell) const {
    assert(_mainThread.IsCurrent());
    const VoxelCell v = GetCell(cell);
    return v.HasContent() && _types.Get(v.Type).IsSolid();
}

// Placing, destroying and box filling all write through here, which applies the bedrock rule to
// each of them. False means that nothing was written; raising events is left to the callers.
bool VoxelWorld::WriteCell(const glm::ivec3& cell, const VoxelCell& v, bool refresh, bool createChunk) {
    VoxelChunk* c = GetChunk(ChunkKey::OfCell(cell));
    if (!c && createChunk) c = GetChunk(glm::dvec3(cell) + glm::dvec3(0.5), true);
    if (!c) return false;
    const int index = LocalIndex(cell);
    if (_types.Get(c->Get(index).Type).IsBedrock) return false;
    c->Set(index, v);
    c->SetModified(true);
    // Damage belongs to the old voxel. If it stayed, a new block in this cell would start with the
    // old one's remaining hit points.
    _damage.erase(cell);
    AfterEdit(cell, refresh);
    return true;
}

void VoxelWorld::AfterEdit(const glm::ivec3& cell, bool refresh) {
    const ChunkKey key = ChunkKey::OfCell(cell);
    const glm::ivec3 local = LocalCell(cell);
    // The chunk itself and every neighbour whose faces or corners touch the cell.
    const int lo[3] = {local.x == 0 ? -1 : 0, local.y == 0 ? -1 : 0, local.z == 0 ? -1 : 0};
    // Local cell (0, 5, 15) gives dx -1 to 0, dy 0 and dz 0 to 1, so 4 chunks. A cell off the
    // borders touches its own chunk alone, and one in a corner touches 8.
    const int hi[3] = {local.x == ChunkMask ? 1 : 0, local.y == ChunkMask ? 1 : 0, local.z == ChunkMask ? 1 : 0};
    for (int dz = lo[2]; dz <= hi[2]; ++dz)
        for (int dy = lo[1]; dy <= hi[1]; ++dy)
            for (int dx = lo[0]; dx <= hi[0]; ++dx) {
                VoxelChunk* c = GetChunk(key.Offset(dx, dy, dz));
                if (!c) continue;
                // Without refresh the flag stays up for the streamer, woken below; with it,
                // RemeshNow lowers the flag again unless the sink refuses the mesh.
                c->SetNeedsMesh(true);
                if (refresh && _initialized) RemeshNow(*c);
            }
    if (_streamer) _streamer->Wake();
}

VoxelCell VoxelWorld::PlacedCell(const VoxelType& type, Color32 tint) {
    VoxelCell v{type.Index, type.Opacity, 0, tint};
    // Placed water gets the level the terrain paints its type with.
    if (type.IsWater()) v.SetWaterLevel(type.WaterHeight);
    return v;
}

bool VoxelWorld::VoxelPlace(const glm::dvec3& position, const VoxelType* type, bool playSound, Color32 tint, int amount,
                            int rotation, bool refresh) {
    assert(_mainThread.IsCurrent());
    // Decided before amount is looked at, so a null or empty type destroys even when amount is 0.
    if (!type || type->Index == EmptyType) return VoxelDestroy(position, playSound);
    if (amount <= 0) return false;
    VoxelCell v = PlacedCell(*type, tint);
    // In C++ the remainder keeps the sign, hence the added 4: -1 becomes 3 and 5 becomes 1.
    v.SetRotation(static_cast<std::uint8_t>(((rotation % 4) + 4) % 4));
    const glm::ivec3 cell = FloorToCell(position);
    if (!WriteCell(cell, v, refresh, true)) return false;
    OnVoxelPlaced.Invoke(cell, *type, playSound);
    return true;
}

bool VoxelWorld::VoxelDestroy(const glm::dvec3& position, bool playSound) {
    assert(_mainThread.IsCurrent());
    const glm::ivec3 cell = FloorToCell(position);
    const VoxelCell old = GetCell(cell);
    if (old.IsEmpty()) return false;
    // Looked up before the write, because the event names the former type and the cell is empty by
    // then.
    const VoxelType& type = _types.Get(old.Type);
    if (!WriteCell(cell, EmptyCell, true, false)) return false;
    OnVoxelDestroyed.Invoke(cell, type, playSound);
    return true;
}

// Writes the whole box first and meshes afterwards, so a chunk is rebuilt once here and not for
// each of its cells. Both corners are included, missing chunks are created, and bedrock cells stay
// as they are. No placed or destroyed events are raised.
void VoxelWorld::VoxelPlaceBox(const glm::ivec3& minCell, const glm::ivec3& maxCell, const VoxelType* type, Color32 tint) {
    assert(_mainThread.IsCurrent());
    const VoxelCell v = type && type->Index != EmptyType ? PlacedCell(*type, tint) : EmptyCell;
    for (int y = minCell.y; y <= maxCell.y; ++y)
        for (int z = minCell.z; z <= maxCell.z; ++z)
            for (int x = minCell.x; x <= maxCell.x; ++x) WriteCell({x, y, z}, v, false, true);
    // Reaches one chunk further on x and z for neighbours whose border faces changed. Flagged
    // chunks above and below the box are left to the streamer.
    for (int cy = ChunkCoord(minCell.y); cy <= ChunkCoord(maxCell.y); ++cy)
        for (int cz = ChunkCoord(minCell.z) - 1; cz <= ChunkCoord(maxCell.z) + 1; ++cz)
            for (int cx = ChunkCoord(minCell.x) - 1; cx <= ChunkCoord(maxCell.x) + 1; ++cx)
                if (VoxelChunk* c = GetChunk(ChunkKey{cx, cy, cz}); c && c->NeedsMesh()) RemeshNow(*c);
}

VoxelDamageResult VoxelWorld::VoxelDamage(const glm::dvec3& position, int damage, bool playSound) {
    assert(_mainThread.IsCurrent());
    VoxelDamageResult result;
    result.cell = FloorToCell(position);
    const VoxelCell v = GetCell(result.cell);
    if (v.IsEmpty() || damage <= 0) return result;
    const VoxelType& type = _types.Get(v.Type);
    result.type = &type;
    // The type is already filled in but `damaged` is false, so the caller can tell a hit on
    // bedrock from a hit on nothing.
    if (type.IsBedrock) return result;
    auto it = _damage.find(result.cell);
    // The first hit starts from the type's hardness, later ones from what is left. With hardness
    // 15 and damage 6, 9 and then 3 are stored; the third hit reaches -3, reports 0 and breaks the
    // voxel.
    const int hp = (it != _damage.end() ? it->second : type.Hardness) - damage;
    result.damaged = true;
    result.remainingHitPoints = std::max(0, hp);
    if (hp <= 0) {
        // WriteCell erases the _damage entry on this path. OnVoxelDestroyed is raised before
        // OnVoxelDamaged.
        result.destroyed = VoxelDestroy(position, playSound);
    } else {
        _damage[result.cell] = hp;
    }
    OnVoxelDamaged.Invoke(result);
    return result;
}

bool VoxelWorld::IsVoxelOverlappingObjects(const glm::dvec3& position, const VoxelType* type, Engine::LayerMask layerMask) const {
    assert(_mainThread.IsCurrent());
    if (!_physics || !type || !type->IsSolid()) return false;
    // The part of the cell the block would fill (a half slab leaves the other
    // half free), a little inside it, so a body resting on a face does not count.
    constexpr double inset = 0.01;
    const glm::dvec3 cell(FloorToCell(position));
    // For a full block at y = 10 the box spans 10.01 to 10.99; for a lower half slab, 10.01 to
    // 10.49.
    const double bottom = cell.y + type->ShapeBottom() + inset, top = cell.y + type->ShapeTop() - inset;
    const glm::dvec3 centre{cell.x + 0.5, (bottom + top) * 0.5, cell.z + 0.5};
    const glm::vec3 halfExtents{static_cast<float>(0.5 - inset), static_cast<float>((top - bottom) * 0.5),
                                static_cast<float>(0.5 - inset)};
    return _physics->OverlapBox(centre, halfExtents, layerMask);
}

// --- presentation ---

void VoxelWorld::VoxelHighlight(const VoxelHitInfo& hit, const glm::vec4& color, float edgeWidth) {
    assert(_mainThread.IsCurrent());
    if (!hit.OnVoxel()) {
        _highlight.visible = false;
        return;
    }
    // The box hugs the filled part of a half slab.
    const float bottom = hit.type ? hit.type->ShapeBottom() : 0.0f;
    const float top = hit.type ? hit.type->ShapeTop() : 1.0f;
    _highlight = {true, hit.voxelPosition, color, edgeWidth, bottom, top};
}

void VoxelWorld::VoxelHighlight(bool visible) {
    assert(_mainThread.IsCurrent());
    // True cannot bring back a hidden box, as there may be no current hit to show; that takes the
    // other overload.
    _highlight.visible = visible && _highlight.visible;
}

ModelOutline& VoxelWorld::ModelHighlight(const ModelDefinition* model, const glm::dvec3& position, float rotationDegrees) {
    assert(_mainThread.IsCurrent());
    _outline.model = model;
    _outline.position = position;
    _outline.rotationDegrees = rotationDegrees;
    _outline.visible = model != nullptr;
    return _outline;
}

// --- origin shift ---

bool VoxelWorld::ShiftOrigin(const glm::dvec3& shift, const std::function<void(const glm::dvec3&)>& moveScene) {
    assert(_mainThread.IsCurrent());
    const glm::dvec3 s{shift.x, 0.0, shift.z};
    // Tested before the event, so listeners are not asked about a shift that moves nothing.
    if (s.x == 0.0 && s.z == 0.0) return false;
    bool allow = true;
    OnOriginShiftPre.Invoke(allow);
    if (!allow) return false;
    if (moveScene) moveScene(s);
    // A world position is the scene position minus the pivot, so the pivot must drop by as much as
    // the scene. Scene x 1030 with pivot 0, shifted by 1024, becomes 6 with pivot -1024: still
    // world x 1030.
    _pivot -= s;
    Sink().SetPivot(_pivot);
    OnOriginShiftPost.Invoke(s);
    return true;
}

std::optional<glm::dvec3> VoxelWorld::CheckOriginShift(const glm::dvec3& scenePosition,
                                                       const std::function<void(const glm::dvec3&)>& moveScene) {
    assert(_mainThread.IsCurrent());
    if (!_options.enableOriginShift) return std::nullopt;
    const double limit = _options.originShiftThreshold;
    // One axis at the limit is enough, and then both are shifted. With limit 1024, x = 1030 shifts
    // by 1024 and leaves 6; x = -1030 is floored to -1040 and leaves 10.
    if (std::abs(scenePosition.x) < limit && std::abs(scenePosition.z) < limit) return std::nullopt;
    // Whole chunks, so scene cells stay aligned with world cells.
    const glm::dvec3 shift{std::floor(scenePosition.x / ChunkSize) * ChunkSize, 0.0,
                           std::floor(scenePosition.z / ChunkSize) * ChunkSize};
    // A veto also ends here, so the shift is tried again at the next check.
    if (!ShiftOrigin(shift, moveScene)) return std::nullopt;
    return shift;
}

// --- meshing hand-over ---

MeshInput VoxelWorld::MakeMeshInput(const ChunkKey& key) const {
    // Holds snapshots of the chunk and its 26 neighbours, so the mesher does not read live chunks.
    // GetChunk asserts the main thread, so the input must be gathered there. Slots of absent
    // chunks are left unset.
    MeshInput input;
    input.key = key;
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (const VoxelChunk* c = GetChunk(key.Offset(dx, dy, dz)))
                    input.chunks[static_cast<std::size_t>(MeshInput::Slot(dx, dy, dz))] = c->Snapshot();
    return input;
}

void VoxelWorld::RemeshNow(VoxelChunk& chunk) {
    ChunkMesh mesh = _mainMesher->Build(MakeMeshInput(chunk.Key()));
    // Lowered before the hand-over, because a listener of OnChunkRendered may edit the chunk and
    // raise the flag again; lowering it afterwards would lose that edit's mesh.
    chunk.SetNeedsMesh(false);
    chunk.SetState(ChunkState::Meshed);
    if (!HandToSink(std::move(mesh))) chunk.SetNeedsMesh(true);  // the sink refused: the streamer retries
}

bool VoxelWorld::HandToSink(ChunkMesh&& mesh) {
    VoxelChunk* chunk = GetChunk(mesh.Key);
    // The chunk is gone, so its mesh is dropped. True keeps the caller from trying again.
    if (!chunk) return true;
    if (!Sink().Upload(std::move(mesh))) return false;
    chunk->SetState(ChunkState::Rendered);
    OnChunkRendered.Invoke(*chunk);
    return true;
}

// Does not look at unsaved edits: they go with the chunk, so the caller must have dealt with them
// before.
void VoxelWorld::Unload(const ChunkKey& key) {
    auto it = _chunks.find(key);
    if (it == _chunks.end()) return;
    if (it->second->State() == ChunkState::Rendered) Sink().Remove(key);
    _chunks.erase(it);
}

// --- store ---

bool VoxelWorld::SaveGame() {
    assert(_mainThread.IsCurrent());
    if (!_store) {
        Engine::Log::error("World \"{}\" has no store to save into", _definition.Name);
        return false;
    }
    SaveJob job;
    // Taken before OnSaving is raised, so voxels changed by its listeners are not part of this
    // save.
    job.chunks = SnapshotModified();
    job.records = TakeSavedValues();
    // Nothing to write counts as success, and the store is not touched.
    if (job.chunks.empty() && job.records.empty()) return true;
    job.store = _store;
    const SaveOutcome outcome = StoreWriter::Run(job);
    // The chunks need no undoing, as they stay modified until MarkSaved. The values were taken out
    // of the pending list, so they must be put back.
    if (!outcome.worldSaved) {
        // Kept for the next save unless set again before it.
        for (StoredRecord& r : job.records) SetSavedValue(r.name, std::string(r.bytes.begin(), r.bytes.end()));
        return false;
    }
    MarkSaved(outcome.chunks);
    return true;
}

std::vector<StoredRecord> VoxelWorld::TakeSavedValues() {
    assert(_mainThread.IsCurrent());
    // Raised before the list is read, so values set by listeners go into this same save.
    OnSaving.Invoke();
    // A copy stays here so that SavedValue can still answer once the pending list is empty, even
    // before the save is committed.
    for (StoredRecord& r : _pendingValues) _savedValues[r.name] = std::string(r.bytes.begin(), r.bytes.end());
    return std::exchange(_pendingValues, {});
}

std::vector<ChunkSnapshot> VoxelWorld::SnapshotModified() const {
    assert(_mainThread.IsCurrent());
    std::vector<ChunkSnapshot> modified;
    for (const auto& [key, chunk] : _chunks)
        if (chunk->IsModified()) modified.push_back({key, chunk->Snapshot(), chunk->IsAboveSurface(), chunk->Revision()});
    return modified;
}

void VoxelWorld::MarkSaved(const std::vector<ChunkSnapshot>& saved) {
    assert(_mainThread.IsCurrent());
    for (const ChunkSnapshot& s : saved) {
        auto it = _chunks.find(s.key);
        // If the chunk was at revision 7 in the snapshot and is at 8 now, it was edited meanwhile
        // and stays modified for the next save. Chunks unloaded since are skipped.
        if (it != _chunks.end() && it->second->Revision() == s.revision) it->second->SetModified(false);
    }
    _savedWorldLoaded = true;
}

// Keeps one pending entry per name: setting a name again replaces its bytes, so the last value
// before the save is the one written.
void VoxelWorld::SetSavedValue(const std::string& key, std::string value) {
    assert(_mainThread.IsCurrent());
    for (StoredRecord& pending : _pendingValues)
        if (pending.name == key) {
            pending.bytes.assign(value.begin(), value.end());
            return;
        }
    _pendingValues.push_back({key, 0, std::vector<unsigned char>(value.begin(), value.end())});
}

// Asks from newest to oldest: values not yet taken for a save, then those taken during this run,
// then the store.
std::optional<std::string> VoxelWorld::SavedValue(const std::string& key) const {
    assert(_mainThread.IsCurrent());
    for (const StoredRecord& pending : _pendingValues)
        if (pending.name == key) return std::string(pending.bytes.begin(), pending.bytes.end());
    if (const auto it = _savedValues.find(key); it != _savedValues.end()) return it->second;
    return _store ? _store->LoadValue(key) : std::nullopt;
}

}  // namespace Voxel
