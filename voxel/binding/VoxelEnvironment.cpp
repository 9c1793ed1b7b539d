#include "voxel/binding/VoxelEnvironment.h"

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
    return runtime->ActiveScene().FindObjectOfType<VoxelEnvironment>(true);
}

void VoxelEnvironment::Awake() {
    if (!characterController) characterController = GetScene().FindObjectOfType<VoxelCharacterController>(true);
    if (!input) input = GetScene().FindObjectOfType<VoxelInputController>(true);
    if (!ui) ui = GetScene().FindObjectOfType<VoxelUIBase>(true);
    if (ui) ui->InitUI();
}

void VoxelEnvironment::Start() {
    if (!_world || _world->Initialized()) return;
    if (ui) ui->ToggleInitializationPanel(true, "Initializing...", 0.0f);
    _world->SetMeshSink(meshSink);
    if (loadSavedGame) {
        if (auto* platform = GetRuntime().Services().Get<Engine::Platform>(); platform && !platform->DataFolder().empty()) {
            _world->OpenStore((platform->DataFolder() / storeFolder).string());
            if (!_world->StoreProblem().empty()) platform->ShowToast(_world->StoreProblem());
        }
    }
    _world->Initialize();
    if (input) {
        input->GetGameObject().SetActive(true);
        input->Init();
    }
    if (ui) ui->ToggleInitializationPanel(false);
}

glm::dvec3 VoxelEnvironment::AnchorScenePosition() const {
    if (characterController) return glm::dvec3(characterController->GetTransform().Position());
    if (anchor) return glm::dvec3(anchor->GetTransform().Position());
    if (cameraMain) return glm::dvec3(cameraMain->GetTransform().Position());
    return glm::dvec3(0.0);
}

void VoxelEnvironment::MoveSceneBy(const glm::dvec3& delta) {
    const glm::vec3 d(delta);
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
    _world->CheckOriginShift(AnchorScenePosition(), [this](const glm::dvec3& shift) { MoveSceneBy(-shift); });
}

void VoxelEnvironment::OnDestroy() {
    if (_world) _world->Shutdown();
}

}  // namespace Voxel
