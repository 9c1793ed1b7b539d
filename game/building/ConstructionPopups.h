#pragma once
#include "game/services/analytics/Records.h"
#include "game/state/TypeCoin.h"

namespace Brickvale {

// The popups construction opens; the screens that show them implement it.
class ConstructionPopups {
public:
    virtual ~ConstructionPopups() = default;
    // The building-completed popup for a record and its catalogue id.
    virtual void ShowBuildingCompleted(int recordIndex, int catalogueId) = 0;
    // The shortfall popup for a currency, opened from `origin`.
    virtual void ShowNotEnoughCoin(TypeCoin typeCoin, Analytics::FROM origin) = 0;
};

}  // namespace Brickvale
