#pragma once
#include <cassert>
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/ThreadOwner.h"
#include "voxel/meshing/ChunkMeshSink.h"
#include "voxel/meshing/ChunkMesher.h"
#include "voxel/persistence/WorldStore.h"
#include "voxel/physics/PhysicsBridge.h"
#include "voxel/query/VoxelHitInfo.h"
#include "voxel/storage/VoxelChunk.h"
#include "voxel/types/VoxelTypeRegistry.h"
#include "voxel/world/ColumnCache.h"
#include "voxel/world/PendingVoxel.h"
#include "voxel/world/TerrainGenerator.h"
#include "voxel/world/WorldDefinition.h"
#include "voxel/world/WorldRandom.h"
#include "voxel/world/WorldSettings.h"

namespace Voxel {

class ChunkStreamer;
class WorldStore;

struct WorldOptions {
    int viewDistance = 8;          // chunks, horizontally and vertically
    int workerThreads = 0;         // meshing workers; 0 = one per core less one (at least 1)
    int maxGenerationsInFlight = 64;
    float originShiftThreshold = 1024.0f;  // scene distance on x or z that triggers a shift
    bool enableOriginShift = true;
};

// Result of a damage.
struct VoxelDamageResult {
    bool damaged = false;
    bool destroyed = false;
    int remainingHitPoints = 0;
    glm::ivec3 cell{0};
    const VoxelType* type = nullptr;
};

// The voxel world. Its calls are for the main thread (debug builds assert
// it), but for what a generator hook may ask while it paints (Types,
// Definition, Random, heights, tree and plant requests). The world runs its
// own generation thread and meshing workers behind it. Positions are world
// positions: scene positions minus WorldPivot() on x and z.
class VoxelWorld {
public:
    explicit VoxelWorld(WorldDefinition definition = {}, WorldOptions options = {});
    VoxelWorld(const VoxelWorld&) = delete;
    VoxelWorld& operator=(const VoxelWorld&) = delete;
    ~VoxelWorld();

    // --- set-up (before Initialize) ---
    VoxelTypeRegistry& Types() { return _types; }
    [[nodiscard]] const VoxelTypeRegistry& Types() const { return _types; }
    WorldDefinition& Definition() { return _definition; }
    [[nodiscard]] const WorldDefinition& Definition() const { return _definition; }
    void SetGenerator(std::shared_ptr<TerrainGenerator> generator) { _generator = std::move(generator); }
    [[nodiscard]] TerrainGenerator* Generator() const { return _generator.get(); }
    void SetMeshSink(ChunkMeshSink* sink);  // null: the world's own null sink
    void SetPhysics(PhysicsBridge* physics) { _physics = physics; }
    // Opens (or creates) the store of this world's name in the folder. A
    // damaged store is moved aside; one that cannot be used now (in use, disk
    // full, read only) is left alone. Either is reported through StoreProblem().
    bool OpenStore(const std::string& folder);
    [[nodiscard]] const std::string& StoreProblem() const { return _storeProblem; }
    [[nodiscard]] WorldStore* Store() const { return _store.get(); }
    [[nodiscard]] const std::shared_ptr<WorldStore>& SharedStore() const { return _store; }
    // The store could not be read at start: this run's world was made without
    // it, so writing it would overwrite what was saved.
    [[nodiscard]] bool StoreUnreadable() const { return _storeUnreadable; }

    // Binds the generator, runs its Initialize, adds the outline types,
    // freezes the type registry, starts the threads and raises OnInitialized.
    void Initialize();
    [[nodiscard]] bool Initialized() const { return _initialized; }
    // Stops the threads; unsaved edits are lost unless SaveGame ran.
    void Shutdown();

    // --- per frame ---
    // Streams around `anchor` (the player) and hands finished work over
    // within the frame budget. Never waits for a worker.
    void Update(const glm::dvec3& anchor);
    [[nodiscard]] int ViewDistance() const { return _options.viewDistance; }
    // How far every direction is surely loaded and drawn once streaming has
    // caught up: the fog must be thick by then.
    [[nodiscard]] float SightDistance() const {
        return static_cast<float>(std::max(1, _options.viewDistance - 1) * ChunkSize);
    }
    [[nodiscard]] const WorldOptions& Options() const { return _options; }
    // True when nothing is left to generate, mesh or hand over around the last anchor.
    [[nodiscard]] bool StreamingIdle() const;
    // Chunks inside the fog (view distance - 1) not drawn yet, last frame and at worst.
    [[nodiscard]] int ChunksPendingInSight() const;
    [[nodiscard]] int MostChunksPendingInSight() const;
    void SetViewDistance(int chunks);

    // --- chunks ---
    [[nodiscard]] VoxelChunk* GetChunk(const ChunkKey& key) const;
    // The chunk holding the position; created (generated now, on this thread) if asked.
    VoxelChunk* GetChunk(const glm::dvec3& position, bool createIfMissing = false);
    VoxelChunk* GetCurrentChunk(const glm::dvec3& position) { return GetChunk(position, false); }
    [[nodiscard]] ChunkState GetChunkState(const glm::dvec3& position) const;
    // Whether the chunk is on screen. A chunk re-meshed after an edit keeps
    // showing its last mesh meanwhile, so it stays rendered: nobody waits for
    // a world they already see.
    [[nodiscard]] bool ChunkIsRendered(const glm::dvec3& position) const;
    [[nodiscard]] std::size_t LoadedChunkCount() const { return _chunks.size(); }
    [[nodiscard]] std::size_t RenderedChunkCount() const;
    [[nodiscard]] std::size_t ChunkMemoryBytes() const;
    // Column records kept for the generator and height queries.
    [[nodiscard]] std::size_t CachedColumnCount() const { return _columns.Size(); }
    // Loaded chunks with edits not in the store yet.
    [[nodiscard]] std::size_t ModifiedChunkCount() const;
    // Tree and plant cells waiting for chunks not generated yet.
    [[nodiscard]] std::size_t PendingPartCount() const;
    template <typename Fn> void ForEachChunk(Fn&& fn) const {
        assert(_mainThread.IsCurrent());
        for (const auto& [key, chunk] : _chunks) fn(*chunk);
    }

    // --- voxels ---
    [[nodiscard]] static glm::ivec3 GetVoxelCell(const glm::dvec3& position) { return FloorToCell(position); }
    // The centre of the cell that holds the position.
    [[nodiscard]] static glm::dvec3 GetVoxelPosition(const glm::dvec3& position);
    // Empty when the chunk is absent (unless createChunkIfNotExists).
    VoxelCell GetVoxel(const glm::dvec3& position, bool createChunkIfNotExists = false);
    [[nodiscard]] VoxelCell GetCell(const glm::ivec3& cell) const;  // by world cell; empty when absent
    [[nodiscard]] const VoxelType& TypeOf(const VoxelCell& cell) const { return _types.Get(cell.Type); }
    [[nodiscard]] bool IsSolid(const glm::ivec3& cell) const;

    // Places a voxel (null type: destroys). Bedrock is never overwritten.
    // refresh re-meshes at once; otherwise the chunk is re-meshed in the background.
    bool VoxelPlace(const glm::dvec3& position, const VoxelType* type, bool playSound = false, Color32 tint = White,
                    int amount = 1, int rotation = 0, bool refresh = true);
    bool VoxelDestroy(const glm::dvec3& position, bool playSound = false);
    // Takes hit points; the voxel breaks when none are left.
    VoxelDamageResult VoxelDamage(const glm::dvec3& position, int damage, bool playSound = true);
    // Fills a box of cells with one type (model tools, tests).
    void VoxelPlaceBox(const glm::ivec3& minCell, const glm::ivec3& maxCellInclusive, const VoxelType* type,
                       Color32 tint = White);

    // --- ray casts ---
    // Nearest voxel with opacity >= minOpacity (and not empty) within maxDistance
    // (0 = unlimited, capped at 1000), or a physics collider on the mask if nearer.
    // A half slab counts only where the ray meets its filled half.
    bool RayCast(const Ray& ray, VoxelHitInfo& hitInfo, float maxDistance = 0.0f, int minOpacity = 0,
                 ColliderId ignoreCollider = 0, Engine::LayerMask layerMask = Engine::AllLayers) const;
    // Casts and damages the voxel hit; with damageRadius above 1 also the
    // cells nearer than the radius (damage falls off with distance). Returns the hit; hit.OnVoxel() false when nothing was hit.
    VoxelHitInfo RayHit(const Ray& ray, int damage, float maxDistance = 0.0f, int damageRadius = 0);
    // Would a block of this type at the position overlap a collider on the mask?
    // Only the part of the cell the type fills counts (half slabs).
    bool IsVoxelOverlappingObjects(const glm::dvec3& position, const VoxelType* type, Engine::LayerMask layerMask = Engine::AllLayers) const;

    // --- terrain ---
    // Height of the terrain surface (ground level + 1) of the column at position.
    float GetTerrainHeight(const glm::dvec3& position);
    // Top of the highest solid voxel in the column, searched from position.y
    // up to maxSearch above; position.y when none is found.
    float GetTopMostHeight(const glm::dvec3& position, float maxSearch = 128.0f);
    HeightMapInfo GetHeightMapInfo(double x, double z);
    // 256 records of the 16 × 16 columns starting at (x0, z0), index i = dx + 16·dz.
    void GetHeightMapInfo(int x0, int z0, std::span<HeightMapInfo, ColumnsPerChunk> out);
    WorldRandom& Random() { return _random; }

    // Trees and plants asked for by the generator (any thread that holds a
    // generator call). Parts outside the chunk being painted land when their
    // chunk is generated, or at once if it already is.
    void RequestTreeCreation(const glm::dvec3& position, const TreeDefinition* tree);
    void RequestVegetationCreation(const glm::dvec3& position, const VoxelType* plant);

    // --- origin shift ---
    [[nodiscard]] const glm::dvec3& WorldPivot() const { return _pivot; }
    // Moves the origin by `shift` on x and z (scene positions of everything
    // drop by shift, the pivot too; world positions stay). Listeners of
    // OnOriginShiftPre may veto by setting the flag false.
    // moveScene runs between the two events and moves the scene's objects.
    bool ShiftOrigin(const glm::dvec3& shift, const std::function<void(const glm::dvec3&)>& moveScene = {});
    // Shifts when the scene position lies beyond the threshold; returns the shift done.
    std::optional<glm::dvec3> CheckOriginShift(const glm::dvec3& scenePosition,
                                               const std::function<void(const glm::dvec3&)>& moveScene = {});
    [[nodiscard]] glm::dvec3 ToWorld(const glm::dvec3& scene) const { return {scene.x - _pivot.x, scene.y, scene.z - _pivot.z}; }
    [[nodiscard]] glm::dvec3 ToScene(const glm::dvec3& world) const { return {world.x + _pivot.x, world.y, world.z + _pivot.z}; }

    // --- presentation state the renderer reads ---
    FogSettings& Fog() { return _fog; }
    bool buildMode = false;
    VoxelPlayerRecord& Player() { return _player; }
    void VoxelHighlight(const VoxelHitInfo& hit, const glm::vec4& color, float edgeWidth = 10.0f);
    void VoxelHighlight(bool visible);  // false hides it
    [[nodiscard]] const VoxelHighlightState& Highlight() const { return _highlight; }
    // Shows a model's outline; returns the outline state (one per world).
    ModelOutline& ModelHighlight(const ModelDefinition* model, const glm::dvec3& position, float rotationDegrees = 0.0f);
    void ModelHighlightHide() { _outline.visible = false; }
    [[nodiscard]] const ModelOutline& Outline() const { return _outline; }

    // --- store ---
    // Writes every modified chunk and the named values in one transaction, on
    // the calling thread. False (logged) on failure. OnSaving runs first, so
    // whoever keeps a named value can set it.
    bool SaveGame();
    // The modified chunks as they are now, cheap to take: the cells are
    // shared until the chunk is next written.
    [[nodiscard]] std::vector<ChunkSnapshot> SnapshotModified() const;
    // Raises OnSaving and hands over the named values set since the last save,
    // as records to commit with the chunks.
    [[nodiscard]] std::vector<StoredRecord> TakeSavedValues();
    // After a save was committed: chunks unchanged since their snapshot are saved.
    void MarkSaved(const std::vector<ChunkSnapshot>& saved);
    [[nodiscard]] bool SavedWorldLoaded() const { return _savedWorldLoaded; }
    // A named text written with the next save, beside the chunks.
    void SetSavedValue(const std::string& key, std::string value);
    // The value of the last save (or the one set since); nothing without a store.
    [[nodiscard]] std::optional<std::string> SavedValue(const std::string& key) const;

    // --- events ---
    Engine::Event<> OnInitialized;
    Engine::Event<> OnSaving;
    Engine::Event<VoxelChunk&> OnChunkRendered;
    Engine::Event<bool&> OnOriginShiftPre;
    Engine::Event<const glm::dvec3&> OnOriginShiftPost;
    Engine::Event<const glm::ivec3&, const VoxelType&, bool> OnVoxelPlaced;     // cell, type, play sound
    Engine::Event<const glm::ivec3&, const VoxelType&, bool> OnVoxelDestroyed;  // cell, former type, play sound
    Engine::Event<const VoxelDamageResult&> OnVoxelDamaged;

private:
    friend class ChunkStreamer;

    // Generation (any thread; takes the generator lock unless this thread holds it).
    // Null, with `pending` left as it was, while the store cannot be read: a
    // saved chunk must not come back as generated ground.
    std::unique_ptr<VoxelChunk> GenerateChunk(const ChunkKey& key, std::vector<PendingVoxel>& pending,
                                              PendingMap& foreign);
    HeightMapInfo ColumnInfo(int x, int z);
    [[nodiscard]] HeightMapInfo RecordOf(const HeightAndMoisture& hm) const;
    void PlacePart(const glm::ivec3& cell, const VoxelCell& v);
    // Main thread.
    VoxelChunk* AcceptGenerated(std::unique_ptr<VoxelChunk> chunk, PendingMap& foreign);
    void RoutePart(const ChunkKey& key, const PendingVoxel& part);
    std::vector<PendingVoxel> TakePendingFor(const ChunkKey& key);
    bool WriteCell(const glm::ivec3& cell, const VoxelCell& v, bool refresh, bool createChunk);
    void AfterEdit(const glm::ivec3& cell, bool refresh);
    void RemeshNow(VoxelChunk& chunk);
    [[nodiscard]] MeshInput MakeMeshInput(const ChunkKey& key) const;
    bool HandToSink(ChunkMesh&& mesh);
    void Unload(const ChunkKey& key);
    ChunkMeshSink& Sink() { return _sink ? *_sink : _nullSink; }
    // The cell a placed voxel of the type holds.
    [[nodiscard]] static VoxelCell PlacedCell(const VoxelType& type, Color32 tint);
    VoxelHitInfo FillHit(const glm::ivec3& cell, const VoxelCell& v, const glm::dvec3& point, const glm::vec3& normal,
                         float distance) const;

    Engine::ThreadOwner _mainThread;  // public calls, but for the generator hooks, come from here
    WorldDefinition _definition;
    WorldOptions _options;
    VoxelTypeRegistry _types;
    std::shared_ptr<TerrainGenerator> _generator;
    ChunkMeshSink* _sink = nullptr;
    NullMeshSink _nullSink;
    PhysicsBridge* _physics = nullptr;
    std::shared_ptr<WorldStore> _store;  // shared with a save in progress
    std::string _storeProblem;
    bool _storeUnreadable = false;
    std::unique_ptr<ChunkStreamer> _streamer;
    std::unordered_map<ChunkKey, std::unique_ptr<VoxelChunk>, ChunkKeyHash> _chunks;
    PendingMap _pendingParts;  // main thread only

    // Held around every generator hook call; a hook may call back into the
    // world (a column while painting), so the holder may take it again.
    std::recursive_mutex _generatorMutex;
    ColumnCache _columns;                    // misses are filled under the generator lock
    WorldRandom _random;                     // its sequence is only advanced under the generator lock
    PendingMap* _paintingForeign = nullptr;  // parts outside the chunk being painted (generator lock)
    VoxelChunk* _paintingChunk = nullptr;
    std::shared_ptr<const MeshTypeTable> _meshTypes;
    std::unique_ptr<ChunkMesher> _mainMesher;  // edits re-mesh on the main thread

    std::unordered_map<glm::ivec3, int, CellHash> _damage;  // remaining hit points of damaged cells
    glm::dvec3 _pivot{0.0};
    FogSettings _fog;
    VoxelPlayerRecord _player;
    VoxelHighlightState _highlight;
    ModelOutline _outline;
    bool _initialized = false;
    bool _savedWorldLoaded = false;
    std::vector<StoredRecord> _pendingValues;
    std::unordered_map<std::string, std::string> _savedValues;  // taken for a save since the start
};

}  // namespace Voxel
