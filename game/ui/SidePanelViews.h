#pragma once
#include <string>

namespace Engine {
class GameObject;
class Scene;
}  // namespace Engine

namespace Brickvale {

class Guild;
class MiniMap;
class RatingPanel;
class SettingPanel;
class ThankRatingPanel;

// Font Awesome 6 solid glyphs of the side panels.
namespace SideGlyph {
inline constexpr char32_t Music = 0xf001, Volume = 0xf028, Mobile = 0xf3cd, House = 0xf015, Gear = 0xf013;
inline constexpr char32_t Map = 0xf279, Book = 0xf518, ChevronLeft = 0xf053, ChevronRight = 0xf054;
inline constexpr char32_t LocationArrow = 0xf062, LocationDot = 0xf3c5, Star = 0xf005, Bug = 0xf188;
inline constexpr char32_t Xmark = 0xf00d, Check = 0xf00c, Heart = 0xf004, Plane = 0xf072, Eye = 0xf06e;
inline constexpr char32_t ArrowUp = 0xf062, Fist = 0xf6de, Cubes = 0xf1b3, Store = 0xf54e, HandPointer = 0xf25a;
inline constexpr char32_t Boxes = 0xf468, Mouse = 0xf8cc, Keyboard = 0xf11c;
}  // namespace SideGlyph

// Whether this build carries the development tools (the cheat button).
bool DevelopmentBuild();

// The store listing the rating panel opens (content/ui/panels.json).
std::string LoadStorePage();

SettingPanel& AddSettingPanel(Engine::Scene& scene, Engine::GameObject& canvas);
RatingPanel& AddRatingPanel(Engine::Scene& scene, Engine::GameObject& canvas);
ThankRatingPanel& AddThankRatingPanel(Engine::Scene& scene, Engine::GameObject& canvas);
MiniMap& AddMiniMap(Engine::Scene& scene, Engine::GameObject& canvas);
// The pages explain the touch controls or the keyboard and mouse.
Guild& AddGuild(Engine::Scene& scene, Engine::GameObject& canvas, bool touchScheme);

}  // namespace Brickvale
