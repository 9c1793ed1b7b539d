/*
 * Builds round icon buttons out of plain UI objects and pins them to a point of their parent.
 * IconButton makes a root object that carries the button, hangs the rim, face, icon and optional
 * caption below it, and places the root with Pin. IconOf finds the glyph again by the child's
 * name, so the two must agree on "Icon".
 */
#include "game/ui/PlayScreenWidgets.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UIStyle.h"

namespace Brickvale::PlayWidgets {

// The pivot equals the anchor, so the rectangle's own matching corner is what gets offset: anchor
// (1, 0) with offset (-20, 30) puts its bottom right corner 20 left of and 30 above the parent's.
void Pin(Engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset) {
    rect.AnchorMin = anchor;
    rect.AnchorMax = anchor;
    rect.Pivot = anchor;
    rect.AnchoredPosition = offset;
}

Engine::Button& IconButton(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t icon,
                           float size, glm::vec2 anchor, glm::vec2 offset, const std::string& caption) {
    Engine::RectTransform& root = UIStyle::CreateRect(scene, name, parent, glm::vec2(size));
    Pin(root, anchor, offset);
    Engine::GameObject& object = root.GetGameObject();
    Engine::RectTransform& rim = UIStyle::CreateStretched(scene, "Rim", object);
    UIStyle::AddImage(rim.GetGameObject(), GlassEdge, size * 0.5f).RaycastTarget = false;
    Engine::RectTransform& face = UIStyle::CreateStretched(scene, "Face", object);
    face.Stretch(glm::vec4(4.0f));
    // The face is inset 4 on each side and its radius shrinks by the same 4, so both stay circles:
    // at size 100 the rim has radius 50 and the face, 92 wide, has 46.
    Engine::Image& faceImage = UIStyle::AddImage(face.GetGameObject(), Glass, size * 0.5f - 4.0f);

    Engine::RectTransform& iconRect = UIStyle::CreateStretched(scene, "Icon", object);
    auto& glyph = iconRect.GetGameObject().AddComponent<Engine::Text>();
    glyph.SetText(Engine::IconText(icon));
    glyph.FontSize = size * 0.42f;
    glyph.Color = UIStyle::Colors::TextLight;
    glyph.OutlineStyle = Engine::Text::Outline{glm::vec4(0.0f, 0.0f, 0.0f, 0.5f), 2.0f};
    if (!caption.empty()) {
        Engine::Text& label = UIStyle::CreateLabel(scene, "Caption", object, caption, size * 0.2f,
                                                   UIStyle::Colors::TextLight, {size * 1.6f, size * 0.3f},
                                                   {0.0f, -size * 0.62f});
        label.OutlineStyle = Engine::Text::Outline{UIStyle::Colors::Outline, 2.0f};
    }
    auto& button = object.AddComponent<Engine::Button>();
    button.TargetGraphic = &faceImage;
    button.PressedScale = 0.88f;
    button.ReportName = name;
    return button;
}

// Looks at direct children only; the last one named "Icon" wins, and without one the result is
// null.
Engine::Text* IconOf(Engine::Button& button) {
    Engine::GameObject* icon = nullptr;
    for (Engine::GameObject* child : button.GetGameObject().Children()) {
        if (child->Name() == "Icon") icon = child;
    }
    return icon ? icon->GetComponent<Engine::Text>() : nullptr;
}

}  // namespace Brickvale::PlayWidgets
