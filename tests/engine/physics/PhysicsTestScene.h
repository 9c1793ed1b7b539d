/*
 * Gives the physics tests a running scene with a voxel world, and a listener that keeps the
 * contacts it hears. A test fills Grid, adds bodies and boxes, sets their sizes through the
 * returned references and then calls Step. The scene is reached through the runtime, and the
 * physics world through the scene.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CellShapeGrid.h"
#include "engine/physics/CollisionListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/VoxelCollider.h"

namespace Engine::Testing {

// Hears the contacts of its object and keeps them.
class ContactRecorder : public Component, public CollisionListener {
public:
    struct Entry {
        enum class Kind { Enter, Stay, Exit } kind;
        Collision collision;
        // The number of the fixed step in which the contact was heard.
        std::int64_t fixedStep;
    };
    void OnCollisionEnter(const Collision& c) override { Record(Entry::Kind::Enter, c); }
    void OnCollisionStay(const Collision& c) override { Record(Entry::Kind::Stay, c); }
    void OnCollisionExit(const Collision& c) override { Record(Entry::Kind::Exit, c); }
    int Count(Entry::Kind kind) const {
        int n = 0;
        for (const Entry& e : entries) n += e.kind == kind ? 1 : 0;
        return n;
    }
    std::vector<Entry> entries;

private:
    void Record(Entry::Kind kind, const Collision& c) {
        // Dividing the two times can land just under a whole number, so 0.5 is added before the
        // cast: 2.9999 becomes step 3 and not 2.
        entries.push_back({kind, c, static_cast<std::int64_t>(GetTime().FixedTime / GetTime().FixedDeltaTime + 0.5)});
    }
};

// A real scene stepped at the fixed step, with a voxel world made of a cell grid.
class PhysicsTestScene {
public:
    PhysicsTestScene() {
        _runtime = std::make_unique<Runtime>();
        // The scene's setup function does nothing, so the scene starts without objects. It has to
        // be registered before it can be loaded by name.
        _runtime->Scenes().Register("Physics", [](Engine::Scene&) {});
        _runtime->Scenes().LoadImmediately("Physics");
        VoxelWorld = &Scene().CreateObject("VoxelWorld").AddComponent<VoxelCollider>();
        VoxelWorld->SetSource(&Grid);
    }

    Engine::Scene& Scene() { return _runtime->ActiveScene(); }
    PhysicsWorld& World() { return PhysicsWorld::Of(Scene()); }
    Runtime& GetRuntime() { return *_runtime; }
    void Step(int count = 1) {
        // Each frame is given exactly one fixed step of time, so a count of 3 means three physics
        // steps.
        for (int i = 0; i < count; ++i) _runtime->Frame(_runtime->GetTime().FixedDeltaTime);
    }

    // Adds a Rigidbody and then the collider, and returns the collider so that its size can be set
    // in the same statement. Pass body to get the Rigidbody as well.
    template <typename Shape>
    Shape& AddBody(const std::string& name, glm::vec3 position, Rigidbody** body = nullptr) {
        GameObject& o = Scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        Rigidbody& rb = o.AddComponent<Rigidbody>();
        if (body) *body = &rb;
        return o.AddComponent<Shape>();
    }
    // Adds no Rigidbody, so the box stays where it is put.
    BoxCollider& AddBox(const std::string& name, glm::vec3 position, glm::vec3 size) {
        GameObject& o = Scene().CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.Size = size;
        return box;
    }

    // The voxel collider holds a pointer to this grid. Declared before _runtime, it is destroyed
    // after it, so the collider's source lasts as long as the scene does.
    CellShapeGrid Grid;
    VoxelCollider* VoxelWorld = nullptr;

private:
    std::unique_ptr<Runtime> _runtime;
};

}  // namespace Engine::Testing
