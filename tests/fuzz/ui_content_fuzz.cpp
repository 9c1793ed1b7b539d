// The interface's data: the tween curves (content/ui/curves.json) and the
// coin shop's packs (content/ui/coinshop.json).
#include "engine/ui/AnimationCurve.h"
#include "game/ui/CoinShopPacks.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzInput::Quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An even first byte goes to the curves and an odd one to the packs; an empty input becomes an
    // empty curves file.
    const auto [which, text] = FuzzInput::Choose(data, size, 2);
    if (which == 0) {
        const auto file = FuzzInput::WriteFile("curves.json", text);
        for (const char* name : {"ButtonScale", "PopupScale", "ButtonAnimation"}) {
            // Nothing is caught on this branch, so a curve that can't be read has to come back
            // empty rather than throw.
            if (const auto curve = Engine::LoadCurve(file, name)) {
                // -1 and 2 lie outside 0 to 1.
                for (float t : {-1.0f, 0.0f, 0.25f, 0.5f, 1.0f, 2.0f}) (void)curve->Evaluate(t);
            }
        }
    } else {
        try {
            (void)Brickvale::CoinShopPacks::Load(FuzzInput::WriteFile("coinshop.json", text));
        } catch (const Brickvale::CoinShopPackError&) {
        }
    }
    return 0;
}
