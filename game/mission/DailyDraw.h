#pragma once
#include <random>
#include <utility>

#include "game/state/JsonValues.h"

namespace Brickvale::Mission {

// Whether `now` falls on a later local calendar day than `previous`. A clock
// set back to an earlier day draws nothing until it passes `previous`'s day.
bool IsLaterLocalDay(DateTime previous, DateTime now);

// Two different positions in [0, count), uniformly; count must be at least 2.
std::pair<int, int> DrawTwo(int count, std::mt19937& random);

}  // namespace Brickvale::Mission
