#pragma once
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Harness.h"

namespace Engine::Testing {

// A headless game on an empty scene with one canvas whose reference
// resolution equals the 1280 × 720 window, so canvas units are window pixels
// (with y flipped).
class UITestScene {
public:
    UITestScene() : game("GameScene") {
        GameObject& object = game.Scene().CreateObject("Canvas");
        canvas = &object.AddComponent<Canvas>();
        canvas->ReferenceResolution = {1280.0f, 720.0f};
        object.AddComponent<RectTransform>();
        root = &object;
    }

    // A child rectangle placed by its centre in window pixels (origin top left).
    RectTransform& Rect(const std::string& name, glm::vec2 windowCentre, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = game.Scene().CreateObject(name, parent ? parent : root);
        auto& r = o.AddComponent<RectTransform>();
        r.SizeDelta = size;
        const glm::vec2 canvasPoint = canvas->WindowToCanvas(windowCentre);
        r.SetCanvasPosition(canvasPoint);
        return r;
    }
    Button& MakeButton(const std::string& name, glm::vec2 windowCentre, glm::vec2 size, GameObject* parent = nullptr) {
        RectTransform& r = Rect(name, windowCentre, size, parent);
        r.GetGameObject().AddComponent<Image>();
        return r.GetGameObject().AddComponent<Button>();
    }

    Brickvale::Testing::Harness game;
    Canvas* canvas = nullptr;
    GameObject* root = nullptr;
};

}  // namespace Engine::Testing
