/*
 * Replays a frame's input events against the current UI and turns them into hover, press, click,
 * drag, scroll, text and focus callbacks. A frame first rebuilds the raycast targets and the set
 * of live receivers, then clears pointer state that refers to receivers outside that set, and then
 * handles the events in order. The mouse and each finger have their own Pointer record, so the
 * receivers chosen at the press are the ones later moves and the release talk to. A raycast yields
 * an object, and a walk up its parents yields the receiver.
 */
#include "engine/ui/UIEventSystem.h"

#include "engine/core/LaunchOptions.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {
namespace {
constexpr float kDragThreshold = 10.0f;  // window pixels before a press becomes a drag
}

UIEventSystem* UIEventSystem::Find() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Services().Get<UIEventSystem>() : nullptr;
}

void UIEventSystem::RefreshTargets() {
    _targets.clear();
    _live.clear();
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    if (auto* launch = runtime->Services().Get<LaunchOptions>()) _mouseIsFinger = launch->Touch;
    for (Canvas* canvas : RootCanvases(*runtime)) {
        for (UIDrawItem& item : CollectDrawItems(*canvas)) {
            GameObject& object = item.Widget->GetGameObject();
            for (const auto& c : object.Components()) {
                if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) _live.insert(r);
            }
            if (item.Widget->RaycastTarget) {
                _targets.push_back({&object, item.Widget, item.Rect, std::move(item.Masks), canvas});
            }
        }
    }
    // Receivers on objects without graphics (a scroll view's root) count as live
    // as long as one of their children is a target.
    for (const Target& t : _targets) {
        for (GameObject* o = t.object; o; o = o->Parent()) {
            for (const auto& c : o->Components()) {
                if (auto* r = dynamic_cast<PointerReceiver*>(c.get())) _live.insert(r);
            }
        }
    }
    // Compared by address only: a destroyed widget must not be touched.
    if (_focused && !_live.count(_focusedKey)) {
        _focused = nullptr;
        _focusedKey = nullptr;
    }
}

// Walks the drawing order backwards. The point is converted for each target because targets can
// belong to different canvases. A target with a mask that misses the point is passed over, and the
// search goes on beneath it.
GameObject* UIEventSystem::RaycastAt(glm::vec2 windowPoint) const {
    for (auto it = _targets.rbegin(); it != _targets.rend(); ++it) {
        const glm::vec2 p = it->canvas->WindowToCanvas(windowPoint);
        bool clipped = false;
        for (RectTransform* mask : it->masks) {
            if (!mask->ContainsCanvasPoint(p)) clipped = true;
        }
        if (clipped) continue;
        if (it->graphic->HitTest(*it->rect, p)) return it->object;
    }
    return nullptr;
}

// Climbs from the hit object through its parents, so a hit on a label can reach the button that
// holds it. One matching bit of kind is enough: a receiver that accepts just kDrag is found by the
// whole drag mask. A null start gives null.
PointerReceiver* UIEventSystem::FindReceiver(GameObject* from, unsigned kind) const {
    for (GameObject* o = from; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* r = dynamic_cast<PointerReceiver*>(c.get());
            if (r && c->Enabled() && (r->AcceptedPointerEvents() & kind)) return r;
        }
    }
    return nullptr;
}

// Drops receivers without a callback, because they may already be destroyed. Losing the drag
// receiver also ends the drag.
void UIEventSystem::Validate(Pointer& p) {
    if (!Alive(p.press)) p.press = nullptr;
    if (!Alive(p.drag)) {
        p.drag = nullptr;
        p.dragging = false;
    }
    if (!Alive(p.hover)) p.hover = nullptr;
}

// Delta is measured from p.position, so callers that want a real delta must build the data before
// they store the new position.
PointerEventData UIEventSystem::MakeData(int id, const Pointer& p, glm::vec2 position, GameObject* target) const {
    PointerEventData d;
    d.PointerId = id;
    d.Position = position;
    d.Delta = position - p.position;
    d.PressPosition = p.pressPosition;
    d.Target = target;
    return d;
}

void UIEventSystem::BeginFrame() {
    Runtime* runtime = Runtime::Current();
    if (!runtime) return;
    // Must come first: Validate below checks against the live set that this rebuilds.
    RefreshTargets();
    for (auto& [id, p] : _pointers) {
        p.releasedThisFrame = false;
        Validate(p);
    }
    for (const InputEvent& e : runtime->FrameInputEvents()) Process(e);
    // Touches that ended are forgotten once their release frame is over.
    std::erase_if(_pointers, [](const auto& entry) {
        // A finger lifted in frame N still has releasedThisFrame set here and stays. In frame N+1
        // the loop above clears the flag and the entry goes, unless the finger touched again. The
        // mouse entry stays because its position is needed between presses.
        return entry.first != kMousePointerId && !entry.second.down && !entry.second.releasedThisFrame;
    });
}

void UIEventSystem::Process(const InputEvent& e) {
    using T = InputEvent::Type;
    switch (e.type) {
    case T::MouseMove:
        if (e.hasPosition) PointerMoved(kMousePointerId, {e.x, e.y});
        break;
    case T::MouseDown:
        if (e.button == MouseButton::Left) {
            // Fixed at the press, so letting go of Ctrl halfway does not move the press to the
            // other finger.
            _mouseFinger = _ctrlDown ? 1 : 0;
            PointerPressed(kMousePointerId, {e.x, e.y});
        }
        break;
    case T::MouseUp:
        if (e.button == MouseButton::Left) PointerReleased(kMousePointerId, {e.x, e.y});
        break;
    case T::TouchDown:
        // The lower bound also keeps a negative finger id from landing on the mouse's entry.
        if (e.finger >= 0 && e.finger < kMaxTouches) PointerPressed(e.finger, {e.x, e.y});
        break;
    case T::TouchMove:
        if (e.finger >= 0 && e.finger < kMaxTouches) PointerMoved(e.finger, {e.x, e.y});
        break;
    case T::TouchUp:
        if (e.finger >= 0 && e.finger < kMaxTouches) PointerReleased(e.finger, {e.x, e.y});
        break;
    case T::Scroll:
        Scrolled({e.dx, e.dy});
        break;
    case T::Text:
        if (_focused) _focused->OnTextInput(e.text);
        break;
    case T::TextEditing:
        if (_focused) _focused->OnTextEditing(e.text);
        break;
    case T::KeyDown:
        if (e.key == Key::LeftCtrl || e.key == Key::RightCtrl) _ctrlDown = true;
        if (_focused) _focused->OnKey(e.key);
        break;
    case T::KeyUp:
        if (e.key == Key::LeftCtrl || e.key == Key::RightCtrl) _ctrlDown = false;
        break;
    default:
        break;
    }
}

void UIEventSystem::PointerMoved(int id, glm::vec2 position) {
    Pointer& p = _pointers[id];
    GameObject* hit = RaycastAt(position);
    p.overUI = hit != nullptr;
    PointerEventData data = MakeData(id, p, position, hit);

    // Receivers are compared, not hit objects, so moving between two children of one button sends
    // no exit or enter.
    PointerReceiver* hover = FindReceiver(hit, kPointerEnter | kPointerExit);
    if (hover != p.hover) {
        if (p.hover) p.hover->OnPointerExit(data);
        p.hover = hover;
        if (hover) hover->OnPointerEnter(data);
    }
    if (p.down) {
        // Distance from the press point, not path length: a move of (6, 8) has length 10 and
        // starts the drag.
        if (!p.dragging && p.drag && glm::length(position - p.pressPosition) >= kDragThreshold) {
            p.dragging = true;
            // A drag taken by another object (a scroll view) cancels the press.
            if (p.press && p.press != p.drag) {
                p.press->OnPointerUp(data);
                p.press = nullptr;
            }
            p.clickEligible = false;
            PointerEventData begin = data;
            // The first delta makes up for the moves below the threshold. Pressed at x 100, moved
            // to 106 and then 112, OnBeginDrag gets 12 and the OnDrag that follows gets 6.
            begin.Delta = position - p.pressPosition;
            p.drag->OnBeginDrag(begin);
        }
        if (p.dragging && p.drag) p.drag->OnDrag(data);
    }
    // Stored last, since the deltas above need the previous position.
    p.position = position;
}

void UIEventSystem::PointerPressed(int id, glm::vec2 position) {
    Pointer& p = _pointers[id];
    // Stored before MakeData so a press reports a zero delta; a new finger's entry would otherwise
    // measure from (0, 0).
    p.position = position;
    GameObject* hit = RaycastAt(position);
    p.down = true;
    p.overUI = hit != nullptr;
    p.pressOverUI = hit != nullptr;
    p.pressPosition = position;
    p.dragging = false;
    PointerEventData data = MakeData(id, p, position, hit);
    // A finger can press without having moved first, so its enter is sent here.
    if (!p.hover && hit) {
        p.hover = FindReceiver(hit, kPointerEnter | kPointerExit);
        if (p.hover) p.hover->OnPointerEnter(data);
    }
    p.press = FindReceiver(hit, kPointerDown | kPointerClick);
    // Looked up apart from the press, so a button inside a scroll view gets the press while the
    // scroll view waits for a drag.
    p.drag = FindReceiver(hit, kBeginDrag | kDrag | kEndDrag);
    p.clickEligible = p.press != nullptr;

    auto* focus = dynamic_cast<FocusReceiver*>(p.press);
    // A press on anything that takes no focus, or on no widget, gives null here and clears the
    // focus. This happens before OnPointerDown.
    if (focus != _focused) SetFocus(focus);
    if (p.press && (p.press->AcceptedPointerEvents() & kPointerDown)) p.press->OnPointerDown(data);
}

void UIEventSystem::PointerReleased(int id, glm::vec2 position) {
    Pointer& p = _pointers[id];
    // Catches up on a move that came with the release, so it can still start or continue a drag
    // before the click is decided.
    if (p.position != position) PointerMoved(id, position);
    GameObject* hit = RaycastAt(position);
    PointerEventData data = MakeData(id, p, position, hit);
    if (p.press) {
        p.press->OnPointerUp(data);
        // A click needs the release to resolve to the receiver that was pressed, though the object
        // hit may be another child of it. A drag has already cleared clickEligible.
        if (p.clickEligible && FindReceiver(hit, kPointerDown | kPointerClick) == p.press) {
            p.press->OnPointerClick(data);
        }
    }
    if (p.dragging && p.drag) p.drag->OnEndDrag(data);
    p.down = false;
    p.press = nullptr;
    p.drag = nullptr;
    p.dragging = false;
    p.clickEligible = false;
    p.releasedThisFrame = true;
    p.overUI = hit != nullptr;
    if (id != kMousePointerId) {
        // A lifted finger hovers nothing.
        if (p.hover) p.hover->OnPointerExit(data);
        p.hover = nullptr;
    }
}

void UIEventSystem::Scrolled(glm::vec2 delta) {
    const Pointer& mouse = _pointers[kMousePointerId];
    GameObject* hit = RaycastAt(mouse.position);
    if (PointerReceiver* r = FindReceiver(hit, kScroll)) {
        PointerEventData data = MakeData(kMousePointerId, mouse, mouse.position, hit);
        data.ScrollDelta = delta;
        r->OnScroll(data);
    }
}

void UIEventSystem::SetFocus(FocusReceiver* receiver) {
    if (_focused == receiver) return;
    FocusReceiver* old = _focused;
    _focused = receiver;
    // Stored as a PointerReceiver address because _live holds those; the FocusReceiver part of the
    // same widget can have a different address.
    _focusedKey = dynamic_cast<PointerReceiver*>(receiver);
    if (old) old->OnDeselect();
    if (receiver) receiver->OnSelect();
}

bool UIEventSystem::IsPointerOverUI(int pointerId) const {
    auto answer = [&](int id) {
        auto it = _pointers.find(id);
        if (it == _pointers.end()) return false;
        const Pointer& p = it->second;
        // A press that began on the UI counts even after the pointer has slid off it.
        if ((p.down || p.releasedThisFrame) && p.pressOverUI) return true;
        return p.overUI && (id == kMousePointerId || p.down || p.releasedThisFrame);
    };
    if (answer(pointerId)) return true;
    if (pointerId != _mouseFinger || !_mouseIsFinger || !answer(kMousePointerId)) return false;
    const Pointer& mouse = _pointers.at(kMousePointerId);
    // A mouse that merely hovers does not count as a finger, since a finger that is not touching
    // is over nothing.
    return mouse.down || mouse.releasedThisFrame;
}

}  // namespace Engine
