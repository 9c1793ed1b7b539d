/*
 * Builds the game's UI pieces in code: each helper creates an object under a given parent, adds
 * the components it needs and returns a reference to the part a caller is likely to adjust
 * further. The helpers stack on one another: CreateRect is the base, CreateStretched and AddImage
 * sit on top of it, and panels, labels, buttons, progress bars and lists are put together from
 * those. CreateInitPanel then composes a whole loading screen from these parts. PopIn is separate:
 * it builds nothing and animates the scale of an object that already exists.
 */
#include "game/screens/UIStyle.h"

#include "engine/core/Scene.h"
#include "engine/platform/DataFolder.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UITree.h"

namespace Brickvale::UIStyle {

// The 1920 by 1080 reference gives the units for the sizes, offsets and font sizes used with this
// canvas. The object also gets a RectTransform, so that children can be laid out against it.
Engine::GameObject& CreateCanvas(Engine::Scene& scene, const std::string& name, int sortOrder) {
    Engine::GameObject& object = scene.CreateObject(name);
    auto& canvas = object.AddComponent<Engine::Canvas>();
    canvas.ReferenceResolution = {1920.0f, 1080.0f};
    canvas.MatchWidthOrHeight = 0.5f;
    canvas.SortOrder = sortOrder;
    object.AddComponent<Engine::RectTransform>();
    return object;
}

Engine::RectTransform& CreateRect(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                  glm::vec2 size, glm::vec2 position) {
    Engine::GameObject& object = scene.CreateObject(name, &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.SizeDelta = size;
    rect.AnchoredPosition = position;
    return rect;
}

// The zero size given to CreateRect is only a starting value, because Stretch then ties the rect
// to its parent. The result can still be shifted afterwards, as CreateButton does with its shadow.
Engine::RectTransform& CreateStretched(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent) {
    Engine::RectTransform& rect = CreateRect(scene, name, parent, glm::vec2(0.0f));
    rect.Stretch();
    return rect;
}

Engine::Image& AddImage(Engine::GameObject& object, glm::vec4 color, float cornerRadius) {
    auto& image = object.AddComponent<Engine::Image>();
    image.Color = color;
    // A radius of zero or less leaves the image type at its default, so callers that want a plain
    // rectangle can omit the argument.
    if (cornerRadius > 0.0f) {
        image.Type = Engine::ImageType::Rounded;
        image.CornerRadius = cornerRadius;
    }
    return image;
}

Engine::Image& CreatePanel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, glm::vec2 size,
                           glm::vec4 color, float cornerRadius, glm::vec2 position) {
    Engine::RectTransform& rect = CreateRect(scene, name, parent, size, position);
    return AddImage(rect.GetGameObject(), color, cornerRadius);
}

Engine::Text& CreateLabel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                          const std::string& text, float fontSize, glm::vec4 color, glm::vec2 size,
                          glm::vec2 position) {
    Engine::RectTransform& rect = CreateRect(scene, name, parent, size, position);
    auto& label = rect.GetGameObject().AddComponent<Engine::Text>();
    label.SetText(text);
    label.FontSize = fontSize;
    label.Color = color;
    return label;
}

Engine::Button& CreateButton(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                             const std::string& label, glm::vec2 size, glm::vec4 color, glm::vec2 position,
                             char32_t icon) {
    Engine::RectTransform& root = CreateRect(scene, name, parent, size, position);
    Engine::GameObject& object = root.GetGameObject();
    // The shorter side sets the rounding, which keeps wide and tall buttons in proportion: a 300
    // by 100 button gets a radius of 32.
    const float radius = std::min(size.x, size.y) * 0.32f;

    Engine::RectTransform& shadow = CreateStretched(scene, "Shadow", object);
    // Moved down by 10 units, the shadow shows as a strip below the face, which has the same size.
    shadow.AnchoredPosition = {0.0f, -10.0f};
    // Only the colour channels are darkened. Alpha is set to 1, so the shadow stays opaque even
    // under a translucent button colour. Green 0.80 becomes 0.44.
    auto& shadowImage = AddImage(shadow.GetGameObject(), glm::vec4(glm::vec3(color) * 0.55f, 1.0f), radius);
    // Shadow and shine are decoration and must not take the pointer; the face is the image left to
    // receive it.
    shadowImage.RaycastTarget = false;

    Engine::RectTransform& face = CreateStretched(scene, "Face", object);
    auto& faceImage = AddImage(face.GetGameObject(), color, radius);

    // A lighter band on the upper half gives the face some depth.
    Engine::RectTransform& shine = CreateRect(scene, "Shine", face.GetGameObject(), {-24.0f, 0.0f});
    // The anchors span 55% to 92% of the face height, so the band scales with the button: on a
    // face 100 units high it is 37 high. The size delta of -24 makes it 24 units narrower than the
    // face, 12 on each side.
    shine.AnchorMin = {0.0f, 0.55f};
    shine.AnchorMax = {1.0f, 0.92f};
    auto& shineImage = AddImage(shine.GetGameObject(), glm::vec4(1.0f, 1.0f, 1.0f, 0.18f), radius * 0.6f);
    shineImage.RaycastTarget = false;

    const float fontSize = size.y * 0.42f;
    const Engine::Text::Outline outline{glm::vec4(glm::vec3(color) * 0.4f, 1.0f), 3.0f};
    Engine::RectTransform& labelRect = CreateStretched(scene, "Label", object);
    auto& labelText = labelRect.GetGameObject().AddComponent<Engine::Text>();
    labelText.SetText(label);
    labelText.FontSize = fontSize;
    labelText.Color = Colors::TextLight;
    labelText.OutlineStyle = outline;
    // The label width is an estimate that counts every character as one font size wide, which
    // suits full-width Chinese glyphs. With a height of 100 the font size is 42, and two
    // characters count as 84. The label moves to x = 25.2, so its text starts near -16.8. The icon
    // is centred at 25.2 - 42 - 37.8 = -54.6, and its 50.4 wide box ends at -29.4, leaving a gap
    // of about 12.6.
    if (icon != 0) {
        // The icon sits left of the label, which moves right to make room.
        const float labelWidth = static_cast<float>(Engine::Utf8Length(label)) * fontSize;
        labelRect.AnchoredPosition.x = fontSize * 0.6f;
        Engine::RectTransform& iconRect =
            CreateRect(scene, "Icon", object, {fontSize * 1.2f, fontSize * 1.2f},
                       {fontSize * 0.6f - labelWidth * 0.5f - fontSize * 0.9f, 0.0f});
        auto& iconText = iconRect.GetGameObject().AddComponent<Engine::Text>();
        iconText.SetText(Engine::IconText(icon));
        iconText.FontSize = fontSize * 0.9f;
        iconText.Color = Colors::TextLight;
        iconText.OutlineStyle = outline;
    }

    // The button component sits on the root, but its target is the face, so press tinting leaves
    // the shadow and the label alone.
    auto& button = object.AddComponent<Engine::Button>();
    button.TargetGraphic = &faceImage;
    return button;
}

Engine::Slider& CreateProgressBar(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                  glm::vec2 size, glm::vec2 position) {
    Engine::RectTransform& root = CreateRect(scene, name, parent, size, position);
    Engine::GameObject& object = root.GetGameObject();
    // Half the height as radius gives fully round ends.
    AddImage(object, Colors::Track, size.y * 0.5f);
    Engine::RectTransform& area = CreateStretched(scene, "Fill Area", object);
    // This second Stretch replaces the plain one from CreateStretched and leaves a 6 unit rim of
    // track around the fill. The fill radius follows from it: a bar 50 high has 38 left inside,
    // hence a radius of 19.
    area.Stretch({6.0f, 6.0f, 6.0f, 6.0f});
    Engine::RectTransform& fill = CreateRect(scene, "Fill", area.GetGameObject(), glm::vec2(0.0f));
    AddImage(fill.GetGameObject(), Colors::Fill, (size.y - 12.0f) * 0.5f).RaycastTarget = false;
    auto& slider = object.AddComponent<Engine::Slider>();
    slider.Interactable = false;
    slider.DisabledColor = glm::vec4(1.0f);  // a progress bar is not greyed out
    slider.FillRect = &fill;
    slider.SetValueWithoutNotify(0.0f);
    return slider;
}

Engine::ScrollRect& CreateScrollList(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                     glm::vec2 size, float spacing, glm::vec2 position) {
    Engine::RectTransform& root = CreateRect(scene, name, parent, size, position);
    Engine::GameObject& object = root.GetGameObject();
    // The viewport catches drags between rows too.
    AddImage(object, glm::vec4(0.0f, 0.0f, 0.0f, 0.0f));
    Engine::RectTransform& viewport = CreateStretched(scene, "Viewport", object);
    // The mask clips rows that are scrolled beyond the viewport.
    viewport.GetGameObject().AddComponent<Engine::RectMask>();
    Engine::RectTransform& content = CreateRect(scene, "Content", viewport.GetGameObject(), glm::vec2(0.0f));
    // Anchors on the top edge together with a pivot at the top make the content grow downwards.
    // FitContent changes its height as rows are added, and with a centred pivot the first row
    // would move away from the top.
    content.AnchorMin = {0.0f, 1.0f};
    content.AnchorMax = {1.0f, 1.0f};
    content.Pivot = {0.5f, 1.0f};
    auto& layout = content.GetGameObject().AddComponent<Engine::LayoutGroup>();
    layout.Layout = Engine::LayoutGroup::Kind::Vertical;
    layout.Spacing = {0.0f, spacing};
    layout.CenterChildren = true;
    layout.FitContent = true;
    auto& scroll = object.AddComponent<Engine::ScrollRect>();
    scroll.Viewport = &viewport;
    scroll.Content = &content;
    scroll.Vertical = true;
    scroll.Horizontal = false;
    return scroll;
}

Engine::GameObject& CreateInitPanel(Engine::Scene& scene, Engine::GameObject& canvas) {
    // The background image is on the panel object itself and the other parts are its children, so
    // one SetActive call shows or hides them all.
    Engine::GameObject& panel = CreateStretched(scene, "InitPanel", canvas).GetGameObject();
    AddImage(panel, {0.13f, 0.20f, 0.33f, 1.0f});  // opaque: the world behind is not ready
    CreateLabel(scene, "Title", panel, "积木谷", 110.0f, Colors::TextLight, {1200.0f, 150.0f}, {0.0f, 160.0f})
        .OutlineStyle = Engine::Text::Outline{Colors::Outline, 5.0f};
    CreateProgressBar(scene, "Box", panel, {1000.0f, 50.0f}, {0.0f, -40.0f});
    CreateLabel(scene, "StatusText", panel, "", 44.0f, Colors::TextLight, {1200.0f, 70.0f}, {0.0f, -120.0f});
    panel.SetActive(false);
    return panel;
}

// The curve is loaded once, on the first call, and kept for the life of the process. A failed load
// is kept too, so later popups use the fallback ease without reading the file again.
void PopIn(Engine::GameObject& popup, float seconds) {
    // The designer's curve, or the back ease-out when the file is unusable.
    static const std::optional<Engine::AnimationCurve> curve =
        Engine::LoadCurve(Engine::ContentFolder() / "ui" / "curves.json", "PopupScale");
    Engine::Tweener& tweens = Engine::Tweener::Get();
    // A popup reopened in the middle of its animation would otherwise have two tweens writing its
    // scale.
    tweens.Cancel(popup);
    popup.GetTransform().SetLocalScale(glm::vec3(0.6f));
    // Ignoring the time scale lets a popup open while the game is paused with time stopped.
    Engine::TweenHandle tween = tweens.Scale(popup, glm::vec3(1.0f), seconds).SetIgnoreTimeScale();
    if (curve) tween.SetCurve(*curve);
    else tween.SetEase(Engine::Ease::OutBack);
}

}  // namespace Brickvale::UIStyle
