/*
 * Runs a voxel world as a component of the scene. Awake registers the environment and finds its
 * helpers, Start wires renderer, physics and store before initializing the world, and the two
 * update methods do nothing until it is initialized. Each frame the world updates around the
 * anchor position, then the renderer link presents it, and last the origin may shift. OnDestroy
 * takes the wiring down again.
 */
#include "voxel/binding/VoxelEnvironment.h"

#include <typeindex>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"

namespace Voxel {

VoxelEnvironment::VoxelEnvironment() : _world(std::make_unique<VoxelWorld>()) {}
VoxelEnvironment::~VoxelEnvironment() = default;

VoxelEnvironment* VoxelEnvironment::Instance() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    if (!runtime) return nullptr;
    Engine::Scene& scene = runtime->ActiveScene();
    // The registration made in Awake is the quick way. The search below serves callers that ask
    // before it.
    if (auto* registered = scene.Registered(std::type_index(typeid(VoxelEnvironment))))
        return static_cast<VoxelEnvironment*>(registered);
    return scene.FindObjectOfType<VoxelEnvironment>(true);
}

void VoxelEnvironment::Awake() {
    GetScene().Register(std::type_index(typeid(VoxelEnvironment)), this);
    if (!characterController) characterController = GetScene().FindObjectOfType<VoxelCharacterController>(true);
    if (!input) input = GetScene().FindObjectOfType<VoxelInputController>(true);
    if (!ui) ui = GetScene().FindObjectOfType<VoxelUIBase>(true);
    if (ui) ui->InitUI();
}

void VoxelEnvironment::Start() {
    if (!_world || _world->Initialized()) return;
    if (ui) ui->ToggleInitializationPanel(true, "Initializing...", 0.0f);
    _renderer = AttachRenderer(*_world, GetRuntime(), meshSink);
    if (addCollider) _physics = AttachPhysics(*_world, GetScene(), voxelLayer);
    if (loadSavedGame) {
        if (auto* platform = GetRuntime().Services().Get<Engine::Platform>(); platform && !platform->DataFolder().empty()) {
            _world->OpenStore((platform->DataFolder() / storeFolder).string());
            // A store problem is shown to the player, and the start goes on.
            if (!_world->StoreProblem().empty()) platform->ShowToast(_world->StoreProblem());
        }
    }
    _world->Initialize();
    // The callback holds this, so OnDestroy has to remove it before the object goes away.
    _reportListener = GetRuntime().CollectReport.AddListener([this](nlohmann::ordered_json& r) { WriteReport(r); });
    if (input) {
        input->GetGameObject().SetActive(true);
        input->Init();
    }
    if (ui) ui->ToggleInitializationPanel(false);
}

// The character comes first, then the anchor, then the camera. With none of them the scene's
// origin is used.
glm::dvec3 VoxelEnvironment::AnchorScenePosition() const {
    if (characterController) return glm::dvec3(characterController->GetTransform().Position());
    if (anchor) return glm::dvec3(anchor->GetTransform().Position());
    if (cameraMain) return glm::dvec3(cameraMain->GetTransform().Position());
    return glm::dvec3(0.0);
}

void VoxelEnvironment::MoveSceneBy(const glm::dvec3& delta) {
    const glm::vec3 d(delta);
    // Moving the roots is enough, since children are placed relative to their parents.
    for (Engine::GameObject* root : GetScene().RootObjects()) {
        Engine::Transform& t = root->GetTransform();
        t.SetLocalPosition(t.LocalPosition() + d);
    }
}

void VoxelEnvironment::Update() {
    if (!initialized()) return;
    _world->Update(_world->ToWorld(AnchorScenePosition()));
    if (input) input->EngineUpdate();
}

void VoxelEnvironment::LateUpdate() {
    if (!initialized()) return;
    if (input) input->EngineLateUpdate();
    if (_renderer) _renderer->LateUpdate(*_world);
    // The anchor is read afresh because it may have moved since Update. Objects move against the
    // shift: one of 1024 along x takes a body from 1030 to 6.
    _world->CheckOriginShift(AnchorScenePosition(), [this](const glm::dvec3& shift) { MoveSceneBy(-shift); });
}

void VoxelEnvironment::WriteReport(nlohmann::ordered_json& root) const {
    const VoxelWorld& w = *_world;
    auto& out = root["voxel"];
    out["world"] = w.Definition().Name;
    out["loadedChunks"] = w.LoadedChunkCount();
    out["renderedChunks"] = w.RenderedChunkCount();
    out["modifiedChunks"] = w.ModifiedChunkCount();
    out["cachedColumns"] = w.CachedColumnCount();
    out["pendingTreeParts"] = w.PendingPartCount();
    out["storeMemoryBytes"] = WorldStore::MemoryInUse();
    // With no chunk loaded the average is reported as 0, which avoids a division by zero.
    out["bytesPerChunk"] = w.LoadedChunkCount() ? w.ChunkMemoryBytes() / w.LoadedChunkCount() : 0;
    out["viewDistance"] = w.ViewDistance();
    out["pivot"] = {w.WorldPivot().x, w.WorldPivot().z};
    out["storeProblem"] = w.StoreProblem();
}

void VoxelEnvironment::OnDestroy() {
    GetScene().Unregister(std::type_index(typeid(VoxelEnvironment)), this);
    if (_reportListener) GetRuntime().CollectReport.RemoveListener(_reportListener);
    _reportListener = 0;
    if (!_world) return;
    // The world shuts down while the parts are still attached. They are detached afterwards, while
    // the world object still exists.
    _world->Shutdown();
    if (_physics) _physics->Detach(*_world);
    if (_renderer) _renderer->Detach(*_world);
}

}  // namespace Voxel
