#pragma once
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "game/services/analytics/Records.h"

namespace Brickvale {

// One pack of the coin shop as a designer sets it.
struct CoinShopPack {
    int AmountGoldAdd = 0;
    int AmountGemAdd = 0;
    int AmountGoldTake = 0;
    int AmountGemTake = 0;
    Analytics::Feature_SHOP::PRODUCT_ID Product = Analytics::Feature_SHOP::PRODUCT_ID::NONE;
};

struct CoinShopPackError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The two tabs of packs (content/ui/coinshop.json).
struct CoinShopPacks {
    std::vector<CoinShopPack> Gold;
    std::vector<CoinShopPack> Gem;

    // Throws CoinShopPackError naming the file, the pack and the field.
    static CoinShopPacks Load(const std::filesystem::path& file);
    static std::filesystem::path DefaultFile();
};

}  // namespace Brickvale
