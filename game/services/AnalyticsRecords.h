#pragma once
// The analytics vocabulary the rest of the game names at the top level.
#include "game/services/analytics/Records.h"

using TYPE_BUILDING = Analytics::TYPE_BUILDING;
using FROM = Analytics::FROM;
using POP_UP_NAME = Analytics::POP_UP_NAME;
