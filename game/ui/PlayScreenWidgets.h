#pragma once
#include <glm/glm.hpp>
#include <string>

namespace Engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
}  // namespace Engine

// The play screen's building blocks: round translucent icon buttons that sink
// when pressed, and anchored placement.
namespace Brickvale::PlayWidgets {

inline constexpr glm::vec4 Glass{0.08f, 0.12f, 0.2f, 0.42f};
inline constexpr glm::vec4 GlassEdge{1.0f, 1.0f, 1.0f, 0.35f};
inline constexpr glm::vec4 Selected{1.0f, 0.84f, 0.25f, 1.0f};

// Pins a rectangle to an anchor of its parent (0..1 each way) at an offset.
void Pin(Engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset);
// A round translucent button with a Font Awesome icon (and an optional caption below).
Engine::Button& IconButton(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t icon,
                           float size, glm::vec2 anchor, glm::vec2 offset, const std::string& caption = {});
// The icon glyph of an icon button.
Engine::Text* IconOf(Engine::Button& button);

}  // namespace Brickvale::PlayWidgets
