#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <string>

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Scene;
class Text;
struct Sprite;
}  // namespace Engine

namespace Brickvale {

class CoinShop;
class CompleteBuilding;
class FinishBuilding;
class NotEnoughCoin;
class PopupLevel;
class RemoveBuilding;
class RunOutBlock;
struct BuildingData;

// Font Awesome 6 solid glyphs of the popups.
namespace PopupGlyph {
inline constexpr char32_t Coins = 0xf51e, Gem = 0xf3a5, Xmark = 0xf00d, Check = 0xf00c, Trash = 0xf1f8;
inline constexpr char32_t Video = 0xf03d, Store = 0xf54e, Hammer = 0xf6e3, Trophy = 0xf091, Star = 0xf005;
inline constexpr char32_t House = 0xf015, Building = 0xf1ad, Cubes = 0xf1b3, ArrowUp = 0xf062, Gift = 0xf06b;
inline constexpr char32_t Water = 0xf773, ChessRook = 0xf447, Landmark = 0xf66f, Tree = 0xf1bb, Crown = 0xf521;
}  // namespace PopupGlyph

namespace PopupColors {
inline constexpr glm::vec4 Gold{1.0f, 0.78f, 0.16f, 1.0f};
inline constexpr glm::vec4 GemBlue{0.30f, 0.78f, 1.0f, 1.0f};
inline constexpr glm::vec4 Header{0.36f, 0.62f, 0.95f, 1.0f};
inline constexpr glm::vec4 Well{0.93f, 0.87f, 0.74f, 1.0f};
}  // namespace PopupColors

// The frame every popup shares: a dimmed backdrop over the whole screen, a
// rounded panel with a title ribbon, and a round close button on its corner.
struct PopupFrame {
    Engine::GameObject* Root = nullptr;    // the screen object, inactive
    Engine::GameObject* Panel = nullptr;   // what scales in and out
    Engine::Button* Backdrop = nullptr;    // the dim, tappable when the popup closes on an outside tap
    Engine::Button* Close = nullptr;
    Engine::Text* Title = nullptr;
};
PopupFrame MakePopupFrame(Engine::Scene& scene, Engine::GameObject& canvas, const std::string& name, glm::vec2 size,
                          const std::string& title, glm::vec4 headerColor = PopupColors::Header);
// A Font Awesome glyph as a label.
Engine::Text& GlyphLabel(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t glyph,
                         float size, glm::vec4 color, glm::vec2 position = glm::vec2(0.0f));
// A rounded "well" with a currency glyph and an amount, as reward rows show.
Engine::Text& AmountChip(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent, char32_t glyph,
                         glm::vec4 glyphColor, const std::string& amount, glm::vec2 position);
// The glyph that stands for a building's catalogue icon.
char32_t BuildingGlyph(const std::string& icon);
// A flock of coin glyphs for a burst, hidden until it plays.
Engine::GameObject& MakeCoinEffect(Engine::Scene& scene, const std::string& name, Engine::GameObject& parent,
                                   char32_t glyph, glm::vec4 color, int coins = 8);

// The HUD spots the coins fly to.
struct BalanceTargets {
    Engine::RectTransform* Gold = nullptr;
    Engine::RectTransform* Gem = nullptr;
};

FinishBuilding& AddFinishBuilding(Engine::Scene& scene, Engine::GameObject& canvas);
CompleteBuilding& AddCompleteBuilding(Engine::Scene& scene, Engine::GameObject& canvas);
RemoveBuilding& AddRemoveBuilding(Engine::Scene& scene, Engine::GameObject& canvas);
NotEnoughCoin& AddNotEnoughCoin(Engine::Scene& scene, Engine::GameObject& canvas);
RunOutBlock& AddRunOutBlock(Engine::Scene& scene, Engine::GameObject& canvas);
// `iconOf` draws a building's icon when the game has one for it; the glyph otherwise.
PopupLevel& AddPopupLevel(Engine::Scene& scene, Engine::GameObject& canvas, BalanceTargets targets,
                          std::function<const Engine::Sprite*(const BuildingData&)> iconOf = {});
// The packs come from content/ui/coinshop.json.
CoinShop& AddCoinShop(Engine::Scene& scene, Engine::GameObject& canvas, BalanceTargets targets);

}  // namespace Brickvale
