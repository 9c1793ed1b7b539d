/*
 * Feeds malformed pack files to CoinShopPacks::Load and checks that each is refused with an error
 * that says what is wrong and in which file.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "game/ui/CoinShopPacks.h"
#include "tests/support/TempDir.h"

namespace Brickvale {
namespace {

struct BadPacks {
    const char* json;
    // A fragment to look for in the message, not the whole text.
    const char* says;
};

TEST(CoinShopPacks, AMalformedFileNamesTheFileThePackAndTheField) {
    const BadPacks cases[] = {
        {R"({"Gold": [], "Gem": [{"AmountGemAdd": 5, "AmountGoldTake": -1, "Product": "_gem"}]})",
         "Gem pack 0: AmountGoldTake must be a whole number"},
        {R"({"Gold": [{"AmountGoldAdd": 500, "Product": "_lots"}], "Gem": []})", "Gold pack 0: \"_lots\" is not a product id"},
        {R"({"Gold": [{"AmountGemTake": 5, "Product": "_500_coin"}], "Gem": []})", "AmountGoldAdd must not be 0"},
        {R"({"Gold": []})", "Gem must be a list of packs"},
        {"{", "coinshop.json"},
    };
    Testing::TempDir dir;
    const auto file = dir.Path() / "coinshop.json";
    for (const BadPacks& c : cases) {
        // The temporary stream truncates the old content and closes at once, so Load sees just
        // this case.
        std::ofstream(file) << c.json;
        try {
            CoinShopPacks::Load(file);
            // Reached only if Load did not throw. It records a failure without leaving the loop,
            // so the remaining cases still run.
            ADD_FAILURE() << c.json << " was accepted";
        } catch (const CoinShopPackError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Brickvale
