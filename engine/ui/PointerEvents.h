#pragma once
#include <glm/glm.hpp>
#include <string_view>

#include "engine/core/Keys.h"

namespace Engine {

class GameObject;

// Pointer ids: the mouse is -1, touches are their finger numbers 0..9.
constexpr int kMousePointerId = -1;
constexpr int kMaxTouches = 10;

struct PointerEventData {
    int PointerId = kMousePointerId;
    glm::vec2 Position{0.0f};       // window pixels, origin top left
    glm::vec2 Delta{0.0f};          // window pixels since the last event of this pointer
    glm::vec2 PressPosition{0.0f};
    glm::vec2 ScrollDelta{0.0f};
    GameObject* Target = nullptr;   // the object the raycast hit
};

enum PointerEventKind : unsigned {
    kPointerDown = 1u << 0,
    kPointerUp = 1u << 1,
    kPointerClick = 1u << 2,
    kPointerEnter = 1u << 3,
    kPointerExit = 1u << 4,
    kBeginDrag = 1u << 5,
    kDrag = 1u << 6,
    kEndDrag = 1u << 7,
    kScroll = 1u << 8,
};

// Implemented by components that react to pointers. The event system sends
// each event to the nearest object, from the hit object up through its
// parents, whose receiver accepts that kind.
class PointerReceiver {
public:
    virtual ~PointerReceiver() = default;
    virtual unsigned AcceptedPointerEvents() const = 0;
    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}
    virtual void OnScroll(const PointerEventData&) {}
};

// Implemented by widgets that take keyboard focus (the input field).
class FocusReceiver {
public:
    virtual ~FocusReceiver() = default;
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    virtual void OnTextInput(std::string_view) {}
    virtual void OnTextEditing(std::string_view) {}
    virtual void OnKey(Key) {}
};

}  // namespace Engine
