#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
}  // namespace Engine

namespace Sdk {
class AdNetwork;
}

namespace Brickvale {

struct BuildingData;

// What the player sees of the house ads: the full-screen ad for one of the
// game's buildings with its close button after a few seconds and, for a
// rewarded ad, the countdown to the reward; and the banner strip at the
// bottom. It draws what the ad network has on screen and hands the player's
// taps back to it.
class HouseAdScreen : public Engine::Component {
public:
    // The buildings the ads advertise, to draw their models.
    void SetBuildings(std::vector<BuildingData> buildings);

    void Awake() override;
    void Update() override;

    // For tests and screenshots: the widgets as they are now.
    [[nodiscard]] bool FullscreenShown() const;
    [[nodiscard]] bool BannerShown() const;
    [[nodiscard]] Engine::Button* CloseButton() const { return _close; }
    [[nodiscard]] Engine::Button* AdBody() const { return _body; }
    [[nodiscard]] Engine::Button* Banner() const { return _bannerButton; }
    [[nodiscard]] std::string TitleText() const;
    [[nodiscard]] std::string CountdownText() const;
    [[nodiscard]] std::string RewardText() const;
    [[nodiscard]] std::size_t PictureBlocks() const { return _pictureBlocks; }

private:
    Sdk::AdNetwork* Network() const;
    void Build();
    void DrawPicture(Engine::RectTransform& area, const std::string& creative, std::size_t& blocks);
    const BuildingData* FindBuilding(const std::string& name) const;

    std::vector<BuildingData> _buildings;
    Engine::GameObject* _fullscreen = nullptr;
    Engine::Text* _title = nullptr;
    Engine::Text* _reward = nullptr;
    Engine::Text* _countdown = nullptr;
    Engine::GameObject* _countdownBadge = nullptr;
    Engine::Button* _close = nullptr;
    Engine::Button* _body = nullptr;
    Engine::RectTransform* _picture = nullptr;
    Engine::GameObject* _banner = nullptr;
    Engine::Button* _bannerButton = nullptr;
    Engine::Text* _bannerText = nullptr;
    Engine::RectTransform* _bannerPicture = nullptr;
    std::string _shownCreative;
    std::string _bannerCreative;
    std::string _bannerUnit;
    std::size_t _pictureBlocks = 0;
    std::size_t _bannerBlocks = 0;
};

}  // namespace Brickvale
