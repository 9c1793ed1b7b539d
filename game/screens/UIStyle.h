#pragma once
#include <glm/glm.hpp>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class ScrollRect;
class Slider;
class Text;
}  // namespace Engine

// The shared look of the game's panels: one palette, rounded shapes, bold
// outlined Chinese text, buttons with a drop shadow that sink when pressed.
namespace Brickvale::UIStyle {

namespace Colors {
inline constexpr glm::vec4 Sky{0.42f, 0.74f, 0.96f, 1.0f};
inline constexpr glm::vec4 Grass{0.42f, 0.76f, 0.30f, 1.0f};
inline constexpr glm::vec4 Dirt{0.56f, 0.38f, 0.22f, 1.0f};
inline constexpr glm::vec4 Panel{0.99f, 0.96f, 0.88f, 1.0f};
inline constexpr glm::vec4 PanelEdge{0.45f, 0.30f, 0.18f, 1.0f};
inline constexpr glm::vec4 Play{0.31f, 0.80f, 0.36f, 1.0f};
inline constexpr glm::vec4 Confirm{1.0f, 0.72f, 0.18f, 1.0f};
inline constexpr glm::vec4 Cancel{0.93f, 0.36f, 0.32f, 1.0f};
inline constexpr glm::vec4 TextDark{0.22f, 0.16f, 0.10f, 1.0f};
inline constexpr glm::vec4 TextLight{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 Outline{0.16f, 0.24f, 0.32f, 1.0f};
inline constexpr glm::vec4 Dim{0.0f, 0.0f, 0.0f, 0.55f};
inline constexpr glm::vec4 Track{0.12f, 0.17f, 0.26f, 0.9f};
inline constexpr glm::vec4 Fill{0.36f, 0.86f, 0.98f, 1.0f};
}  // namespace Colors

// A screen-space canvas with the landscape phone reference resolution.
Engine::GameObject& CreateCanvas(Engine::Scene& scene, const std::string& name, int sortOrder = 0);
// An empty UI object centred in its parent.
Engine::RectTransform& CreateRect(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                  glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A full-parent object (screens, backgrounds, overlays).
Engine::RectTransform& CreateStretched(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent);
Engine::Image& AddImage(Engine::GameObject& object, glm::vec4 color, float cornerRadius = 0.0f);
Engine::Image& CreatePanel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, glm::vec2 size,
                           glm::vec4 color, float cornerRadius = 36.0f, glm::vec2 position = glm::vec2(0.0f));
Engine::Text& CreateLabel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                          const std::string& text, float fontSize, glm::vec4 color, glm::vec2 size,
                          glm::vec2 position = glm::vec2(0.0f));
// A rounded button: shadow, face (tinted by the press) and a label with an optional icon.
Engine::Button& CreateButton(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                             const std::string& label, glm::vec2 size, glm::vec4 color,
                             glm::vec2 position = glm::vec2(0.0f), char32_t icon = 0);
// A rounded progress bar (a slider the player cannot drag).
Engine::Slider& CreateProgressBar(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                  glm::vec2 size, glm::vec2 position = glm::vec2(0.0f));
// A vertical list that scrolls under a finger; returns the scroll view, whose
// Content holds the rows (laid out top down).
Engine::ScrollRect& CreateScrollList(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                     glm::vec2 size, float spacing, glm::vec2 position = glm::vec2(0.0f));
// The world's loading panel as UIManager looks it up: "InitPanel" with the
// progress bar "Box" and the status line "StatusText". Starts hidden.
Engine::GameObject& CreateInitPanel(Engine::Scene& scene, Engine::GameObject& canvas);
// Scales a popup in from 0.6 with a slight overshoot.
void PopIn(Engine::GameObject& popup, float seconds = 0.25f);

}  // namespace Brickvale::UIStyle
