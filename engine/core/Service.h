#pragma once

namespace Engine {

class Runtime;

// A subsystem that owns heavy work (input devices, physics, rendering, UI
// events, audio) and hooks into the phases of the frame. Services live on the
// Runtime (process-wide) or on a Scene (gone with the scene).
class Service {
public:
    virtual ~Service() = default;
    // Lower runs first within a phase.
    virtual int Order() const { return 0; }
    virtual void BeginFrame() {}                 // after platform events: read input
    virtual void PhysicsStep(float /*dt*/) {}    // after every FixedUpdate of the step
    virtual void AfterPhysicsStep(float /*dt*/) {}  // contact reports
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

}  // namespace Engine
