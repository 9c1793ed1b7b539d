#pragma once
#include "game/services/analytics/Records.h"
#include "game/state/TypeCoin.h"

namespace Brickvale {

// The shortfall popup as the screens that open it see it: a screen of the
// stack that is told which currency is missing and who asked.
class CoinShortfall {
public:
    virtual ~CoinShortfall() = default;
    // The popup's id on the screen stack.
    [[nodiscard]] virtual int ShortfallScreenId() const = 0;
    // Fills the popup for that currency and reports its opening.
    virtual void SetCoinNeed(TypeCoin typeCoin, Analytics::FROM openFrom) = 0;
};

}  // namespace Brickvale
