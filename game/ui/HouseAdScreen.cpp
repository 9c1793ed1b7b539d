/*
 * Draws a full-screen ad and a banner from ordinary widgets and keeps them matched to the ad
 * network's state. Awake builds both hidden; after that Update polls the network, shows or hides
 * each one and refreshes its texts. Taps go the other way: the button listeners call the network
 * and change no widget themselves, so the result appears through Update. A creative's identifier
 * is both the title and the name of the building to draw, which DrawPicture looks up among those
 * given to SetBuildings. The last identifier drawn is remembered, so pictures are not rebuilt
 * every frame.
 */
#include "game/ui/HouseAdScreen.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/screens/UIStyle.h"
#include "game/state/BuildingFactory.h"
#include "sdk/ads/AdNetwork.h"

namespace Brickvale {
namespace {

namespace Style = UIStyle;
constexpr char32_t kCloseIcon = 0xF00D;  // Font Awesome "xmark"
// Beside the card's top right corner: inside the screen even at 4:3,
// where the canvas is 1,662 units wide and the card 1,400.
constexpr glm::vec2 kCloseAt{765.0f, 355.0f};
constexpr glm::vec4 kBackdrop{0.05f, 0.08f, 0.14f, 0.96f};
constexpr glm::vec4 kBadge{1.0f, 0.80f, 0.20f, 1.0f};

// Unpacks red from the top byte down to alpha in the lowest: 0xFF8000FF gives (1.0, 0.50, 0.0,
// 1.0).
glm::vec4 Rgba(std::uint32_t color) {
    return {static_cast<float>((color >> 24) & 0xFF) / 255.0f, static_cast<float>((color >> 16) & 0xFF) / 255.0f,
            static_cast<float>((color >> 8) & 0xFF) / 255.0f, static_cast<float>(color & 0xFF) / 255.0f};
}

// A picture colour per block, so an ad reads at a glance; a tint set in the
// catalogue wins.
glm::vec4 BlockColor(const ModelBit& bit) {
    // Opaque white counts as no tint, so such a block goes on to the palette.
    if (bit.Color != 0xFFFFFFFFu) return Rgba(bit.Color);
    std::string block = bit.VoxelType;
    // Cuts the name from " Trans" on, so "Glass Trans" shares the colour of "Glass".
    if (const auto trans = block.rfind(" Trans"); trans != std::string::npos) block.erase(trans);
    static const std::map<std::string, glm::vec4, std::less<>> palette{
        {"Brick", {0.72f, 0.32f, 0.26f, 1.0f}},  {"Cobblestone", {0.55f, 0.56f, 0.58f, 1.0f}},
        {"Glass", {0.78f, 0.92f, 0.98f, 1.0f}},  {"Log", {0.45f, 0.32f, 0.20f, 1.0f}},
        {"Planks", {0.76f, 0.58f, 0.36f, 1.0f}}, {"Stone", {0.66f, 0.67f, 0.70f, 1.0f}},
    };
    if (auto it = palette.find(block); it != palette.end()) return it->second;
    // A name outside the palette takes its colour from three bytes of its hash, so equal names
    // match within a run. Each channel lies between 0.35 and 0.35 + 255 / 510 = 0.85, neither near
    // black nor full white.
    const auto hash = static_cast<std::uint32_t>(std::hash<std::string>{}(block));
    return {0.35f + static_cast<float>(hash & 0xFF) / 510.0f, 0.35f + static_cast<float>((hash >> 8) & 0xFF) / 510.0f,
            0.35f + static_cast<float>((hash >> 16) & 0xFF) / 510.0f, 1.0f};
}

// Rounds up, so 2.1 seconds reads 3 and the text reaches 0 only when no time is left.
std::string SecondsText(double seconds) {
    return std::to_string(static_cast<int>(std::ceil(seconds)));
}

}  // namespace

// Pictures are looked up when a creative first appears, so a list set later does not redraw one
// already on screen.
void HouseAdScreen::SetBuildings(std::vector<BuildingData> buildings) {
    _buildings = std::move(buildings);
}

Sdk::AdNetwork* HouseAdScreen::Network() const {
    return GetRuntime().Services().Get<Sdk::AdNetwork>();
}

void HouseAdScreen::Awake() {
    Build();
}

// Update uses the widget pointers set here without null checks, so all of them have to exist
// before its first call.
void HouseAdScreen::Build() {
    Engine::Scene& scene = GetScene();
    Engine::GameObject& root = GetGameObject();

    // Full-screen ad: it takes every tap, so nothing under it reacts.
    _fullscreen = &Style::CreateStretched(scene, "Fullscreen", root).GetGameObject();
    Style::AddImage(*_fullscreen, kBackdrop);
    Engine::Image& card =
        Style::CreatePanel(scene, "Card", *_fullscreen, {1400.0f, 820.0f}, Style::Colors::Panel, 48.0f);
    Engine::GameObject& cardObject = card.GetGameObject();
    _body = &cardObject.AddComponent<Engine::Button>();
    _body->TargetGraphic = &card;
    _body->OnClick.AddListener([this] {
        if (auto* network = Network()) network->ClickShowingAd();
    });

    Engine::Image& badge =
        Style::CreatePanel(scene, "Badge", cardObject, {120.0f, 64.0f}, kBadge, 18.0f, {-590.0f, 340.0f});
    // Lets a tap on the badge fall through to the card's button.
    badge.RaycastTarget = false;
    Style::CreateLabel(scene, "Label", badge.GetGameObject(), "广告", 36.0f, Style::Colors::TextDark, {120.0f, 64.0f});
    _title = &Style::CreateLabel(scene, "Title", cardObject, "", 84.0f, Style::Colors::TextDark, {1100.0f, 120.0f},
                                 {0.0f, 300.0f});

    Engine::Image& frame = Style::CreatePanel(scene, "PictureFrame", cardObject, {600.0f, 460.0f}, Style::Colors::Sky,
                                              28.0f, {-330.0f, -20.0f});
    frame.RaycastTarget = false;
    _picture = &Style::CreateRect(scene, "Picture", frame.GetGameObject(), {540.0f, 400.0f});

    Style::CreateLabel(scene, "Pitch", cardObject, "在你的世界里建造它！", 56.0f, Style::Colors::TextDark,
                       {620.0f, 90.0f}, {330.0f, 110.0f});
    Style::CreateLabel(scene, "Detail", cardObject, "解锁等级、收集金币，一块一块地搭起来。", 36.0f,
                       Style::Colors::PanelEdge, {620.0f, 120.0f}, {330.0f, 10.0f});
    Engine::Button& cta = Style::CreateButton(scene, "Play", cardObject, "去建造", {360.0f, 120.0f},
                                              Style::Colors::Play, {330.0f, -150.0f});
    cta.OnClick.AddListener([this] {
        if (auto* network = Network()) network->ClickShowingAd();
    });
    _reward = &Style::CreateLabel(scene, "Reward", cardObject, "", 44.0f, Style::Colors::Outline, {1200.0f, 70.0f},
                                  {0.0f, -340.0f});

    // A countdown until the close button appears, where it will be.
    Engine::Image& countdownBadge = Style::CreatePanel(scene, "CloseCountdown", *_fullscreen, {110.0f, 110.0f},
                                                       glm::vec4(1.0f, 1.0f, 1.0f, 0.25f), 55.0f, kCloseAt);
    // Shares the close button's place; Update keeps one of the two active during an ad.
    countdownBadge.RaycastTarget = false;
    _countdownBadge = &countdownBadge.GetGameObject();
    _countdown =
        &Style::CreateLabel(scene, "Seconds", *_countdownBadge, "", 54.0f, Style::Colors::TextLight, {110.0f, 110.0f});
    _close = &Style::CreateButton(scene, "Close", *_fullscreen, "", {110.0f, 110.0f}, Style::Colors::Cancel,
                                  kCloseAt, kCloseIcon);
    _close->OnClick.AddListener([this] {
        if (auto* network = Network()) network->CloseShowingAd();
    });
    _fullscreen->SetActive(false);

    // Banner strip at the bottom centre.
    Engine::RectTransform& strip = Style::CreateRect(scene, "Banner", root, {1000.0f, 120.0f});
    // Anchor and pivot both sit at the bottom centre, so the strip rests on the lower edge at any
    // canvas size.
    strip.AnchorMin = strip.AnchorMax = {0.5f, 0.0f};
    strip.Pivot = {0.5f, 0.0f};
    _banner = &strip.GetGameObject();
    Engine::Image& stripImage = Style::AddImage(*_banner, Style::Colors::Panel, 20.0f);
    _bannerButton = &_banner->AddComponent<Engine::Button>();
    _bannerButton->TargetGraphic = &stripImage;
    _bannerButton->OnClick.AddListener([this] {
        if (auto* network = Network()) network->ClickBanner(_bannerUnit);
    });
    Engine::Image& stripBadge =
        Style::CreatePanel(scene, "Badge", *_banner, {90.0f, 48.0f}, kBadge, 12.0f, {-430.0f, 0.0f});
    stripBadge.RaycastTarget = false;
    Style::CreateLabel(scene, "Label", stripBadge.GetGameObject(), "广告", 28.0f, Style::Colors::TextDark,
                       {90.0f, 48.0f});
    _bannerPicture = &Style::CreateRect(scene, "Picture", *_banner, {110.0f, 100.0f}, {-310.0f, 0.0f});
    _bannerText = &Style::CreateLabel(scene, "Text", *_banner, "", 40.0f, Style::Colors::TextDark, {680.0f, 100.0f},
                                      {120.0f, 0.0f});
    _banner->SetActive(false);
}

// Returns the first match. The pointer leads into _buildings and is good only until SetBuildings
// replaces the list.
const BuildingData* HouseAdScreen::FindBuilding(const std::string& name) const {
    for (const auto& b : _buildings) {
        if (b.Name == name) return &b;
    }
    return nullptr;
}

// The building's front: for every column and layer, the nearest block.
void HouseAdScreen::DrawPicture(Engine::RectTransform& area, const std::string& creative, std::size_t& blocks) {
    Engine::Scene& scene = GetScene();
    // Walks a copy of the child list, so removals by Destroy cannot upset the loop.
    for (Engine::GameObject* child : std::vector<Engine::GameObject*>(area.GetGameObject().Children())) {
        scene.Destroy(*child);
    }
    // Set before the early returns, so an unknown creative or an empty model ends with a cleared
    // picture and a count of 0.
    blocks = 0;
    const BuildingData* building = FindBuilding(creative);
    if (!building) return;
    const auto& model = building->ModelDefinition;
    if (model.SizeX <= 0 || model.SizeY <= 0 || model.SizeZ <= 0) return;
    std::map<std::pair<int, int>, std::pair<int, const ModelBit*>> front;  // (x, y) -> nearest (z, bit)
    for (const auto& bit : model.Bits) {
        // Index runs along x, then z, then y. With SizeX 4 and SizeZ 5, index 30 is x = 30 % 4 =
        // 2, z = 7 % 5 = 2 and y = 30 / 20 = 1.
        const int x = bit.Index % model.SizeX;
        const int z = (bit.Index / model.SizeX) % model.SizeZ;
        const int y = bit.Index / (model.SizeX * model.SizeZ);
        auto [it, inserted] = front.try_emplace({x, y}, z, &bit);
        // The smallest z is the front; of two blocks in the same cell the first one stays.
        if (!inserted && z < it->second.first) it->second = {z, &bit};
    }
    const glm::vec2 size = area.SizeDelta;
    // One square cell size fits both directions. A model 10 wide and 5 high in a 540 by 400 area
    // gets min(54, 80) = 54, so it is 540 by 270 and starts at (-270, -135) from the centre.
    const float cell = std::min(size.x / static_cast<float>(model.SizeX), size.y / static_cast<float>(model.SizeY));
    const glm::vec2 origin{-cell * static_cast<float>(model.SizeX) * 0.5f,
                           -cell * static_cast<float>(model.SizeY) * 0.5f};
    for (const auto& [cellXY, bit] : front) {
        // The half cell moves from a cell's corner to its middle: cell (0, 0) in that example lies
        // at (-243, -108).
        const glm::vec2 centre = origin + glm::vec2((static_cast<float>(cellXY.first) + 0.5f) * cell,
                                                    (static_cast<float>(cellXY.second) + 0.5f) * cell);
        Style::CreatePanel(scene, "Block", area.GetGameObject(), glm::vec2(cell * 0.94f), BlockColor(*bit.second),
                           cell * 0.12f, centre)
            .RaycastTarget = false;
        ++blocks;
    }
}

void HouseAdScreen::Update() {
    auto* network = Network();
    const Sdk::ShownAd* shown = network ? network->Showing() : nullptr;
    if (shown) {
        if (!_fullscreen->ActiveSelf()) _fullscreen->SetActive(true);
        if (shown->Info.CreativeIdentifier != _shownCreative) {
            _shownCreative = shown->Info.CreativeIdentifier;
            _title->SetText(_shownCreative);
            DrawPicture(*_picture, _shownCreative, _pictureBlocks);
        }
        const double untilClose = network->SecondsUntilClosable();
        const bool closable = untilClose <= 0.0;
        if (_close->GetGameObject().ActiveSelf() != closable) _close->GetGameObject().SetActive(closable);
        if (_countdownBadge->ActiveSelf() == closable) _countdownBadge->SetActive(!closable);
        _countdown->SetText(closable ? std::string() : SecondsText(untilClose));
        // Other formats have no reward line; blanking it removes text left by an earlier rewarded
        // ad.
        if (shown->Format == Sdk::AdFormat::Rewarded) {
            _reward->SetText(shown->Rewarded ? "已获得奖励！"
                                             : SecondsText(network->SecondsUntilReward()) + " 秒后获得奖励");
        } else {
            _reward->SetText("");
        }
    } else if (_fullscreen->ActiveSelf()) {
        _fullscreen->SetActive(false);
        // Forgetting the creative makes the next ad draw its picture afresh, even if it is the
        // same one.
        _shownCreative.clear();
    }

    const Sdk::AdInfo* banner = network ? network->VisibleBanner() : nullptr;
    if (banner) {
        if (!_banner->ActiveSelf()) _banner->SetActive(true);
        // Stored every frame because another unit may carry the same creative, and ClickBanner
        // needs the current unit.
        _bannerUnit = banner->AdUnitIdentifier;
        if (banner->CreativeIdentifier != _bannerCreative) {
            _bannerCreative = banner->CreativeIdentifier;
            _bannerText->SetText(_bannerCreative + " · 快来建造吧");
            DrawPicture(*_bannerPicture, _bannerCreative, _bannerBlocks);
        }
    } else if (_banner->ActiveSelf()) {
        // _bannerCreative is kept, so a banner that returns with the same creative reuses its
        // drawn picture.
        _banner->SetActive(false);
    }
}

bool HouseAdScreen::FullscreenShown() const {
    return _fullscreen && _fullscreen->ActiveInHierarchy();
}
bool HouseAdScreen::BannerShown() const {
    return _banner && _banner->ActiveInHierarchy();
}
// This and the next two return the labels' last contents; the title stays after the ad is hidden,
// and before Build the result is empty.
std::string HouseAdScreen::TitleText() const {
    return _title ? std::string(_title->GetText()) : std::string();
}
std::string HouseAdScreen::CountdownText() const {
    return _countdown ? std::string(_countdown->GetText()) : std::string();
}
std::string HouseAdScreen::RewardText() const {
    return _reward ? std::string(_reward->GetText()) : std::string();
}

}  // namespace Brickvale
