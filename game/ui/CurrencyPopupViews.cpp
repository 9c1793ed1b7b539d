/*
 * Builds the shortfall, refill, level-up and coin shop popups as object trees and wires their
 * widgets into the component that runs each one. Each public Add function starts from
 * MakePopupFrame: the root carries the component, the panel holds the widgets, and the frame's
 * close button becomes one of the exits. Layout and captions are fixed here, except that the
 * shop's cards come from the pack file and the level-up tiles are made later through a stored
 * callback. Values that depend on the moment, such as a price, start empty or as placeholders.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/state/BuildingFactory.h"
#include "game/ui/CoinShop.h"
#include "game/ui/CoinShopPacks.h"
#include "game/ui/FreeGem.h"
#include "game/ui/NotEnoughCoin.h"
#include "game/ui/PopupLevel.h"
#include "game/ui/PopupViews.h"
#include "game/ui/RunOutBlock.h"
#include "game/ui/ShopItem.h"
#include "game/screens/UIStyle.h"

namespace Brickvale {
namespace Style = UIStyle;
namespace {
// Returns the button it was given, so one expression can create it, name it and store its address.
// The report names passed here match the popup fields that hold the buttons.
Engine::Button& Labelled(Engine::Button& button, const char* reportName) {
    button.ReportName = reportName;
    return button;
}

// The dim closes the popup too.
Engine::Button& OutsideTap(PopupFrame& frame) {
    // Only the shortfall and refill popups ask for this; the level-up popup and the shop leave the
    // backdrop as the frame made it.
    frame.Backdrop->Interactable = true;
    frame.Backdrop->ReportName = "_otherExit";
    return *frame.Backdrop;
}

// A button with a glyph and a caption laid out side by side; returns the caption.
Engine::Text& GlyphCaption(Engine::Scene& scene, Engine::Button& button, char32_t glyph, glm::vec4 glyphColor,
                           const std::string& caption, float width) {
    Engine::GameObject& object = button.GetGameObject();
    // The button's own label, if it has one, gives way to the caption made below; otherwise both
    // would share the same space.
    if (Engine::GameObject* label = object.FindDescendant("Label")) label->SetActive(false);
    // Offsets count from the button's centre. At a width of 380 the glyph sits at -130, which is
    // 60 in from the left edge, and the caption is 250 wide around 40, so it runs from -85 to 165
    // and stays clear of the glyph. A width of 130 or less would leave the caption no room.
    GlyphLabel(scene, "Glyph", object, glyph, 48.0f, glyphColor, {-width * 0.5f + 60.0f, 0.0f});
    Engine::Text& text = Style::CreateLabel(scene, "Caption", object, caption, 44.0f, Style::Colors::TextLight,
                                            {width - 130.0f, 90.0f}, {40.0f, 0.0f});
    text.OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 3.0f};
    return text;
}
}  // namespace

NotEnoughCoin& AddNotEnoughCoin(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "NotEnoughCoin", {960.0f, 640.0f}, "硬币不够", PopupColors::Gold);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<NotEnoughCoin>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_not_enough_coin;
    popup._textTitle = frame.Title;
    Engine::Image& badge = Style::CreatePanel(scene, "Badge", panel, {180.0f, 180.0f}, PopupColors::Well, 90.0f, {0.0f, 120.0f});
    badge.RaycastTarget = false;
    // The gold and gem icons share one spot on the badge. Both are built now and the gem one is
    // hidden below, so the popup starts in its gold form and changing currency only takes
    // switching objects on and off.
    popup._goldIcon = &GlyphLabel(scene, "_goldIcon", badge.GetGameObject(), PopupGlyph::Coins, 100.0f, PopupColors::Gold)
                           .GetGameObject();
    popup._gemIcon = &GlyphLabel(scene, "_gemIcon", badge.GetGameObject(), PopupGlyph::Gem, 100.0f, PopupColors::GemBlue)
                          .GetGameObject();
    popup._gemIcon->SetActive(false);
    popup._text = &Style::CreateLabel(scene, "_text", panel, "你需要更多硬币", 46.0f, Style::Colors::TextDark,
                                      {840.0f, 80.0f}, {0.0f, -30.0f});

    popup._buy = &Labelled(Style::CreateButton(scene, "_buy", panel, "", {380.0f, 130.0f}, Style::Colors::Play,
                                               {-200.0f, -190.0f}),
                           "_buy");
    popup._textBuy = &GlyphCaption(scene, *popup._buy, PopupGlyph::Video, Style::Colors::TextLight, "+500", 380.0f);
    // Moves the caption from 40 to 10, because this button also carries a currency icon on its
    // right, at 130.
    popup._textBuy->GetComponent<Engine::RectTransform>()->AnchoredPosition.x = 10.0f;
    popup._goldIconBuy = &GlyphLabel(scene, "_goldIconBuy", popup._buy->GetGameObject(), PopupGlyph::Coins, 44.0f,
                                     PopupColors::Gold, {130.0f, 0.0f})
                              .GetGameObject();
    popup._gemIconBuy = &GlyphLabel(scene, "_gemIconBuy", popup._buy->GetGameObject(), PopupGlyph::Gem, 44.0f,
                                    PopupColors::GemBlue, {130.0f, 0.0f})
                             .GetGameObject();
    // Hidden for the same reason as the badge's gem icon: the two reward icons overlap, and the
    // starting form is gold. The two pairs have to be switched together to name the same currency.
    popup._gemIconBuy->SetActive(false);
    popup._goToShop = &Labelled(Style::CreateButton(scene, "_goToShop", panel, "", {380.0f, 130.0f}, Style::Colors::Confirm,
                                                    {200.0f, -190.0f}),
                                "_goToShop");
    GlyphCaption(scene, *popup._goToShop, PopupGlyph::Store, Style::Colors::TextLight, "去商店", 380.0f);
    popup._exit = &Labelled(*frame.Close, "_exit");
    popup._otherExit = &OutsideTap(frame);
    return popup;
}

RunOutBlock& AddRunOutBlock(Engine::Scene& scene, Engine::GameObject& canvas) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "RunOutBlock", {960.0f, 660.0f}, "方块用完了");
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<RunOutBlock>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_refill;
    Engine::Image& well = Style::CreatePanel(scene, "Well", panel, {200.0f, 200.0f}, PopupColors::Well, 36.0f, {0.0f, 130.0f});
    well.RaycastTarget = false;
    popup._icon = &Style::AddImage(Style::CreateRect(scene, "_icon", well.GetGameObject(), {150.0f, 150.0f}).GetGameObject(),
                                   glm::vec4(1.0f), 18.0f);
    popup._icon->RaycastTarget = false;
    // Left empty along with the name and the price: they depend on the block that ran out, which
    // is not known while the scene is being built.
    popup._amount = &Style::CreateLabel(scene, "_amount", well.GetGameObject(), "", 40.0f, Style::Colors::TextLight,
                                        {180.0f, 60.0f}, {40.0f, -70.0f});
    popup._amount->OutlineStyle = Engine::Text::Outline{Style::Colors::Outline, 3.0f};
    popup._name = &Style::CreateLabel(scene, "_name", panel, "", 44.0f, Style::Colors::TextDark, {840.0f, 70.0f}, {0.0f, -20.0f});
    Style::CreateLabel(scene, "Hint", panel, "补充方块继续建造吧", 34.0f, Style::Colors::PanelEdge, {840.0f, 60.0f},
                       {0.0f, -80.0f});
    popup._buyNow = &Labelled(Style::CreateButton(scene, "_buyNow", panel, "", {380.0f, 130.0f}, Style::Colors::Confirm,
                                                  {-200.0f, -210.0f}),
                              "_buyNow");
    popup._price = &GlyphCaption(scene, *popup._buyNow, PopupGlyph::Coins, PopupColors::Gold, "", 380.0f);
    // GlyphCaption returns only the caption, so the coin glyph is fetched by its object name. The
    // result is used without a null test: renaming "Glyph" in the helper would break this line.
    popup._priceIcon = popup._buyNow->GetGameObject().FindDescendant("Glyph")->GetComponent<Engine::Text>();
    popup._refill = &Labelled(Style::CreateButton(scene, "_refill", panel, "", {380.0f, 130.0f}, Style::Colors::Play,
                                                  {200.0f, -210.0f}),
                              "_refill");
    GlyphCaption(scene, *popup._refill, PopupGlyph::Video, Style::Colors::TextLight, "免费补充", 380.0f);
    popup._exit = &Labelled(*frame.Close, "_exit");
    popup._otherExit = &OutsideTap(frame);
    return popup;
}

PopupLevel& AddPopupLevel(Engine::Scene& scene, Engine::GameObject& canvas, BalanceTargets targets,
                          std::function<const Engine::Sprite*(const BuildingData&)> iconOf) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "PopupLevel", {1100.0f, 760.0f}, "升级啦!", Style::Colors::Play);
    Engine::GameObject& panel = *frame.Panel;
    auto& popup = frame.Root->AddComponent<PopupLevel>();
    popup._panel = frame.Panel;
    popup.PopupNameUIStack = Analytics::POP_UP_NAME::_level_up;
    popup.TrackingFromUIStack = Analytics::FROM::_level_up;

    Engine::Image& badge = Style::CreatePanel(scene, "Badge", panel, {170.0f, 170.0f}, PopupColors::Gold, 85.0f, {0.0f, 220.0f});
    badge.RaycastTarget = false;
    GlyphLabel(scene, "Star", badge.GetGameObject(), PopupGlyph::ArrowUp, 90.0f, Style::Colors::TextLight);
    popup._textGold = &AmountChip(scene, "_textGold", panel, PopupGlyph::Coins, PopupColors::Gold, "0", {-170.0f, 60.0f});
    popup._textGem = &AmountChip(scene, "_textGem", panel, PopupGlyph::Gem, PopupColors::GemBlue, "0", {170.0f, 60.0f});
    Style::CreateLabel(scene, "UnlockTitle", panel, "解锁新建筑", 34.0f, Style::Colors::PanelEdge, {600.0f, 50.0f},
                       {0.0f, -30.0f});
    // The row starts with no width and FitContent sizes it to its tiles, so it suits however many
    // buildings a level unlocks.
    Engine::RectTransform& content = Style::CreateRect(scene, "_content", panel, {0.0f, 150.0f}, {0.0f, -120.0f});
    auto& row = content.GetGameObject().AddComponent<Engine::LayoutGroup>();
    row.Layout = Engine::LayoutGroup::Kind::Horizontal;
    row.Spacing = {20.0f, 0.0f};
    row.FitContent = true;
    popup._content = &content.GetGameObject();
    // Kept by the popup and called after this function has returned. iconOf is therefore captured
    // by copy, as the parameter is gone by then, while the scene is captured by reference and has
    // to outlive the popup.
    popup._buildingIcon = [&scene, iconOf](Engine::GameObject& parent, const BuildingData& building) -> Engine::GameObject& {
        Engine::Image& tile = Style::CreatePanel(scene, "BuildingIcon", parent, {140.0f, 140.0f}, PopupColors::Well, 28.0f);
        tile.RaycastTarget = false;
        // Both an empty iconOf and a null sprite lead to the glyph below, so a building without a
        // picture still gets a tile.
        const Engine::Sprite* sprite = iconOf ? iconOf(building) : nullptr;
        if (sprite) {
            Engine::Image& picture =
                Style::AddImage(Style::CreateRect(scene, "Icon", tile.GetGameObject(), {110.0f, 110.0f}, {0.0f, 10.0f})
                                    .GetGameObject(),
                                glm::vec4(1.0f));
            picture.SetSprite(sprite);
            picture.RaycastTarget = false;
        } else {
            // Raised by 14 to leave the bottom of the 140 high tile to the name, which is centred
            // at -48.
            GlyphLabel(scene, "Icon", tile.GetGameObject(), BuildingGlyph(building.Icon), 64.0f, Style::Colors::Sky, {0.0f, 14.0f});
        }
        Engine::Text& name = Style::CreateLabel(scene, "Name", tile.GetGameObject(), building.Name, 22.0f,
                                                Style::Colors::TextDark, {136.0f, 34.0f}, {0.0f, -48.0f});
        name.Wrap = false;
        return tile.GetGameObject();
    };

    // Here _exit is the collect button in the panel, and the frame's close button becomes
    // _otherExit further down. In the shortfall and refill popups the close button is _exit and
    // the backdrop is _otherExit.
    popup._exit = &Labelled(Style::CreateButton(scene, "_exit", panel, "领取", {340.0f, 120.0f}, Style::Colors::Confirm,
                                                {-200.0f, -290.0f}, PopupGlyph::Check),
                            "_exit");
    popup._claim = &Labelled(Style::CreateButton(scene, "_claim", panel, "", {380.0f, 120.0f}, Style::Colors::Play,
                                                 {200.0f, -290.0f}),
                             "_claim");
    GlyphCaption(scene, *popup._claim, PopupGlyph::Video, Style::Colors::TextLight, "双倍领取", 380.0f);
    popup._otherExit = &Labelled(*frame.Close, "_otherExit");

    // The coin effects hang on the root, not on the panel that holds the other widgets, so they
    // are not laid out or moved as part of the panel.
    popup._effectGold = &MakeCoinEffect(scene, "_effectGold", *frame.Root, PopupGlyph::Coins, PopupColors::Gold);
    popup._effectGem = &MakeCoinEffect(scene, "_effectGem", *frame.Root, PopupGlyph::Gem, PopupColors::GemBlue, 5);
    popup._goldPosition = targets.Gold;
    popup._gemPosition = targets.Gem;
    return popup;
}

namespace {
ShopItem& AddPack(Engine::Scene& scene, Engine::GameObject& list, const CoinShopPack& pack, float x) {
    // The gold amount alone decides the kind of card. A pack that adds 1000 gold and takes 20 gems
    // shows the coin icon with "+1000", and its button shows the gem glyph with "20".
    const bool gold = pack.AmountGoldAdd != 0;
    Engine::Image& card = Style::CreatePanel(scene, "ShopItem", list, {290.0f, 400.0f}, PopupColors::Well, 32.0f, {x, 0.0f});
    card.RaycastTarget = false;
    Engine::GameObject& object = card.GetGameObject();
    GlyphLabel(scene, "Icon", object, gold ? PopupGlyph::Coins : PopupGlyph::Gem, 110.0f,
               gold ? PopupColors::Gold : PopupColors::GemBlue, {0.0f, 80.0f});
    Style::CreateLabel(scene, "Amount", object, "+" + std::to_string(gold ? pack.AmountGoldAdd : pack.AmountGemAdd), 46.0f,
                       Style::Colors::TextDark, {270.0f, 70.0f}, {0.0f, -30.0f});
    // The price: what the pack costs, gold first.
    const bool costsGold = pack.AmountGoldTake != 0;
    // With no gold cost the gem cost is used, and when that is 0 too the pack is free: the button
    // takes the Play colour and the caption says so instead of showing a 0.
    const int cost = costsGold ? pack.AmountGoldTake : pack.AmountGemTake;
    Engine::Button& buy = Style::CreateButton(scene, "_purchase", object, "", {240.0f, 100.0f},
                                              cost == 0 ? Style::Colors::Play : Style::Colors::Confirm, {0.0f, -130.0f});
    buy.ReportName = "_purchase";
    GlyphCaption(scene, buy, costsGold ? PopupGlyph::Coins : PopupGlyph::Gem, costsGold ? PopupColors::Gold : PopupColors::GemBlue,
                 cost == 0 ? "免费" : std::to_string(cost), 240.0f);
    auto& item = object.AddComponent<ShopItem>();
    item._amountGoldAdd = pack.AmountGoldAdd;
    // The card of a gold pack shows only its gold, so a gem amount set beside it is dropped here
    // and the item gives no more than the card promises.
    item._amountGemAdd = gold ? 0 : pack.AmountGemAdd;
    item._amountGoldTake = pack.AmountGoldTake;
    item._amountGemTake = pack.AmountGemTake;
    item._purchase = &buy;
    item._purchaseProduct = pack.Product;
    return item;
}

// Hands back two objects: the button as the result and its glow through highlight, which the
// caller binds to the matching field of the shop.
Engine::Button& AddTab(Engine::Scene& scene, Engine::GameObject& panel, const char* name, char32_t glyph, glm::vec4 color,
                       const char* caption, float x, Engine::GameObject*& highlight) {
    // Made before the button and at the same centre, so it lies behind it. At 330 by 120 against
    // 300 by 96 it shows as a rim of 15 at the sides and 12 above and below.
    Engine::Image& glow = Style::CreatePanel(scene, std::string(name) + "Highlight", panel, {330.0f, 120.0f},
                                             glm::vec4(1.0f, 0.92f, 0.45f, 1.0f), 40.0f, {x, 250.0f});
    glow.RaycastTarget = false;
    highlight = &glow.GetGameObject();
    Engine::Button& tab = Style::CreateButton(scene, name, panel, "", {300.0f, 96.0f}, Style::Colors::Sky, {x, 250.0f});
    tab.ReportName = name;
    GlyphCaption(scene, tab, glyph, color, caption, 300.0f);
    return tab;
}
}  // namespace

CoinShop& AddCoinShop(Engine::Scene& scene, Engine::GameObject& canvas, BalanceTargets targets) {
    PopupFrame frame = MakePopupFrame(scene, canvas, "CoinShop", {1500.0f, 820.0f}, "商店", PopupColors::Gold);
    Engine::GameObject& panel = *frame.Panel;
    auto& shop = frame.Root->AddComponent<CoinShop>();
    shop._panel = frame.Panel;
    shop.TrackingFromUIStack = Analytics::FROM::_play_screen;
    shop._buttonTabGold = &AddTab(scene, panel, "_buttonTabGold", PopupGlyph::Coins, PopupColors::Gold, "金币", -180.0f,
                                  shop._highlightTabGold);
    shop._buttonTabGem = &AddTab(scene, panel, "_buttonTabGem", PopupGlyph::Gem, PopupColors::GemBlue, "钻石", 180.0f,
                                 shop._highlightTabGem);
    shop._goBack = &Labelled(*frame.Close, "_goBack");

    CoinShopPacks packs;
    try {
        // The assignment happens only once Load has returned, so a bad file leaves packs empty,
        // not half filled. The shop is still built, with an empty gold page and just the free gem
        // card on the other.
        packs = CoinShopPacks::Load(CoinShopPacks::DefaultFile());
    } catch (const CoinShopPackError& e) {
        Engine::Log::error("{}; the shop shows no packs", e.what());
    }
    shop._shopGold = &Style::CreateRect(scene, "_shopGold", panel, {1400.0f, 420.0f}, {0.0f, -80.0f}).GetGameObject();
    for (std::size_t i = 0; i < packs.Gold.size(); ++i) {
        // Centres the row on the page: three packs land at -320, 0 and 320. Cards are 290 wide, so
        // a step of 320 leaves gaps of 30. Four cards span 1250 of the page's 1400, while five
        // would need 1570. With no packs the loop body does not run, so size() - 1 cannot wrap.
        const float x = (static_cast<float>(i) - static_cast<float>(packs.Gold.size() - 1) * 0.5f) * 320.0f;
        shop._shopItemGold.push_back(&AddPack(scene, *shop._shopGold, packs.Gold[i], x));
    }
    // Takes the same place as the gold page, and neither page is hidden here, so they overlap
    // until a tab is chosen.
    shop._shopGem = &Style::CreateRect(scene, "_shopGem", panel, {1400.0f, 420.0f}, {0.0f, -80.0f}).GetGameObject();
    // The free gems for an ad lead the gem tab.
    const std::size_t cards = packs.Gem.size() + 1;
    // The same centring, with the free card counted in, so cards is at least 1 and cards - 1
    // cannot wrap. With two gem packs the free card is at -320 and the packs at 0 and 320.
    auto column = [&](std::size_t i) { return (static_cast<float>(i) - static_cast<float>(cards - 1) * 0.5f) * 320.0f; };
    Engine::Image& free = Style::CreatePanel(scene, "FreeGemCard", *shop._shopGem, {290.0f, 400.0f}, PopupColors::Well, 32.0f,
                                             {column(0), 0.0f});
    free.RaycastTarget = false;
    GlyphLabel(scene, "Icon", free.GetGameObject(), PopupGlyph::Gift, 100.0f, Style::Colors::Cancel, {0.0f, 80.0f});
    Style::CreateLabel(scene, "Amount", free.GetGameObject(), "+" + std::to_string(FreeGem::GemsByAd), 46.0f,
                       Style::Colors::TextDark, {270.0f, 70.0f}, {0.0f, -30.0f});
    Engine::Button& watch = Style::CreateButton(scene, "_freegem", free.GetGameObject(), "", {240.0f, 100.0f},
                                                Style::Colors::Play, {0.0f, -130.0f});
    watch.ReportName = "_freegem";
    GlyphCaption(scene, watch, PopupGlyph::Video, Style::Colors::TextLight, "免费", 240.0f);
    // Added to the shop's root, not to the card, so switching the gem page off does not deactivate
    // the object that carries it.
    shop.GetGameObject().AddComponent<FreeGem>()._freegem = &watch;
    for (std::size_t i = 0; i < packs.Gem.size(); ++i) {
        // Shifted by one, because column 0 belongs to the free card.
        shop._shopItemGem.push_back(&AddPack(scene, *shop._shopGem, packs.Gem[i], column(i + 1)));
    }
    shop.EffectGold = &MakeCoinEffect(scene, "EffectGold", *frame.Root, PopupGlyph::Coins, PopupColors::Gold);
    shop.EffectGem = &MakeCoinEffect(scene, "EffectGem", *frame.Root, PopupGlyph::Gem, PopupColors::GemBlue, 5);
    // Plain pointers to transforms the caller already had, not parts of this popup, so they have
    // to stay alive as long as the shop uses them.
    shop.GoldPosition = targets.Gold;
    shop.GemPosition = targets.Gem;
    return shop;
}

}  // namespace Brickvale
