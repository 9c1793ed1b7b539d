/*
 * Reads the shop's packs from a JSON file into plain structs and refuses the whole file at the
 * first mistake. Load parses the root object and passes it to ReadTab once for each tab, which
 * builds its packs through Amount and ProductNamed. Errors gain context on the way up: the field
 * first, then the tab and pack, then the file.
 */
#include "game/ui/CoinShopPacks.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/platform/DataFolder.h"

namespace Brickvale {
namespace {
using PRODUCT_ID = Analytics::Feature_SHOP::PRODUCT_ID;

// NONE is a member as well, so it is skipped by value: a pack that names it is refused like a
// misspelt id.
PRODUCT_ID ProductNamed(const std::string& name) {
    for (const auto& m : Members(PRODUCT_ID{})) {
        if (m.Name == name && m.Value != PRODUCT_ID::NONE) return m.Value;
    }
    throw std::invalid_argument("\"" + name + "\" is not a product id");
}

// An absent key counts as 0, so a pack lists only the amounts it uses.
int Amount(const nlohmann::json& pack, const char* key) {
    const auto it = pack.find(key);
    if (it == pack.end()) return 0;
    // Checked as 64 bits before the narrowing to int: 3000000000 is refused here, not wrapped.
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000000)
        throw std::invalid_argument(std::string(key) + " must be a whole number from 0 to 1000000000");
    return it->get<int>();
}

std::vector<CoinShopPack> ReadTab(const nlohmann::json& root, const char* tab, bool givesGold) {
    std::vector<CoinShopPack> packs;
    const auto list = root.find(tab);
    if (list == root.end() || !list->is_array()) throw std::invalid_argument(std::string(tab) + " must be a list of packs");
    for (std::size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        try {
            if (!entry.is_object()) throw std::invalid_argument("a pack must be an object");
            CoinShopPack pack;
            pack.AmountGoldAdd = Amount(entry, "AmountGoldAdd");
            pack.AmountGemAdd = Amount(entry, "AmountGemAdd");
            pack.AmountGoldTake = Amount(entry, "AmountGoldTake");
            pack.AmountGemTake = Amount(entry, "AmountGemTake");
            // The tab's own currency has to be given; the other amounts may stay 0, so a pack
            // without a cost is valid.
            if ((givesGold ? pack.AmountGoldAdd : pack.AmountGemAdd) == 0)
                throw std::invalid_argument(givesGold ? "AmountGoldAdd must not be 0 in the gold tab"
                                                      : "AmountGemAdd must not be 0 in the gem tab");
            const auto product = entry.find("Product");
            if (product == entry.end() || !product->is_string()) throw std::invalid_argument("Product must be a product id");
            pack.Product = ProductNamed(product->get<std::string>());
            packs.push_back(pack);
        } catch (const std::invalid_argument& e) {
            // The index counts from 0, so "Gold pack 2" is the third entry.
            throw std::invalid_argument(std::string(tab) + " pack " + std::to_string(i) + ": " + e.what());
        }
    }
    return packs;
}
}  // namespace

std::filesystem::path CoinShopPacks::DefaultFile() { return Engine::ContentFolder() / "ui" / "coinshop.json"; }

// Parser errors and failed checks both derive from std::exception, so callers have one type to
// catch.
CoinShopPacks CoinShopPacks::Load(const std::filesystem::path& file) {
    try {
        std::ifstream in(file);
        if (!in) throw std::invalid_argument("the file cannot be opened");
        const nlohmann::json root = nlohmann::json::parse(in);
        if (!root.is_object()) throw std::invalid_argument("the file must hold an object");
        return CoinShopPacks{ReadTab(root, "Gold", true), ReadTab(root, "Gem", false)};
    } catch (const std::exception& e) {
        throw CoinShopPackError("Coin shop packs in " + file.string() + ": " + e.what());
    }
}

}  // namespace Brickvale
