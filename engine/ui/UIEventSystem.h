#pragma once
#include <array>
#include <glm/glm.hpp>
#include <map>
#include <unordered_set>
#include <vector>

#include "engine/core/InputEvent.h"
#include "engine/core/Service.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/UITree.h"

namespace Engine {

class Component;

// Routes the frame's mouse and touch events to the widgets under them (the
// top-most raycast target wins) and answers whether a pointer is over the UI.
// It runs before the input devices in BeginFrame, so the world's input schemes
// can ask IsPointerOverUI about the very events they are reading.
class UIEventSystem : public Service {
public:
    int Order() const override { return -110; }  // before the input devices
    void BeginFrame() override;

    // Mouse: kMousePointerId (-1). Touches: finger ids 0..9. True while the
    // pointer is over a raycast target, and for the whole press (up to the frame
    // of its release) when the press began on one, so a press that starts on a
    // widget never reaches the world. With --touch on a desktop, the mouse
    // stands in for finger 0, or finger 1 for a press made with Ctrl held.
    [[nodiscard]] bool IsPointerOverUI(int pointerId) const;
    [[nodiscard]] bool IsPointerOverUI() const { return IsPointerOverUI(kMousePointerId); }

    // The top-most raycast target at a window point, or null.
    GameObject* RaycastAt(glm::vec2 windowPoint) const;

    FocusReceiver* Focused() const { return _focused; }
    void SetFocus(FocusReceiver* receiver);

    // Tests and tools: feed events outside a frame.
    void Process(const InputEvent& event);
    void RefreshTargets();

    static UIEventSystem* Find();

private:
    struct Pointer {
        bool down = false;
        glm::vec2 position{0.0f};
        glm::vec2 pressPosition{0.0f};
        PointerReceiver* press = nullptr;
        PointerReceiver* drag = nullptr;
        PointerReceiver* hover = nullptr;
        bool dragging = false;
        bool clickEligible = false;
        bool pressOverUI = false;
        bool releasedThisFrame = false;
        bool overUI = false;
    };
    struct Target {
        GameObject* object;
        Graphic* graphic;
        RectTransform* rect;
        std::vector<RectTransform*> masks;
        Canvas* canvas;
    };

    void PointerMoved(int id, glm::vec2 position);
    void PointerPressed(int id, glm::vec2 position);
    void PointerReleased(int id, glm::vec2 position);
    void Scrolled(glm::vec2 delta);
    PointerReceiver* FindReceiver(GameObject* from, unsigned kind) const;
    bool Alive(PointerReceiver* r) const { return r && _live.count(r) != 0; }
    void Validate(Pointer& p);
    PointerEventData MakeData(int id, const Pointer& p, glm::vec2 position, GameObject* target) const;

    std::vector<Target> _targets;  // drawing order: the last one is on top
    std::unordered_set<const void*> _live;
    std::map<int, Pointer> _pointers;
    FocusReceiver* _focused = nullptr;
    const void* _focusedKey = nullptr;  // the same widget as a pointer receiver
    bool _mouseIsFinger = false;
    int _mouseFinger = 0;  // the finger the mouse stands in for: 1 when Ctrl was held at the press
    bool _ctrlDown = false;
};

}  // namespace Engine
