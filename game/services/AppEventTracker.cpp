#include "game/services/AppEventTracker.h"

#include "engine/core/Runtime.h"

namespace {
Analytics::EventSink* Sink() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    return runtime ? runtime->Services().Get<Analytics::EventSink>() : nullptr;
}

const char* Name(Analytics::Feature_SHOP::TYPE_SHOP v) {
    using T = Analytics::Feature_SHOP::TYPE_SHOP;
    switch (v) {
        case T::_gem: return "_gem";
        case T::_coin: return "_coin";
        default: return "NONE";
    }
}

const char* Name(Analytics::Feature_SHOP::ACTION_TYPE v) {
    using T = Analytics::Feature_SHOP::ACTION_TYPE;
    switch (v) {
        case T::_end: return "_end";
        case T::_action: return "_action";
        case T::_start: return "_start";
        default: return "NONE";
    }
}

const char* Name(Analytics::Feature_SHOP::FROM v) {
    using T = Analytics::Feature_SHOP::FROM;
    switch (v) {
        case T::_play_screen: return "_play_screen";
        case T::_level_up: return "_level_up";
        case T::_complete_building: return "_complete_building";
        case T::_building_shop: return "_building_shop";
        default: return "NONE";
    }
}

// Unset values ("NONE") are left out, as the analytics records do.
void Add(Analytics::EventParameters& params, const char* name, std::string value) {
    if (value == "NONE") return;
    params.emplace_back(name, std::move(value));
}
}  // namespace

bool AppEventTracker::IsReady() { return Sink() != nullptr; }

void AppEventTracker::PushLevelDropUser(std::string_view level) {
    Analytics::EventSink* sink = Sink();
    if (!sink) return;
    Analytics::EventParameters params;
    Add(params, "action_name", "_level_up");
    params.emplace_back("level", std::string(level));
    sink->Send("level_status", params);
}

void AppEventTracker::PushToggleShopCoin(Analytics::Feature_SHOP::TYPE_SHOP typeShop,
                                         Analytics::Feature_SHOP::ACTION_TYPE actionType,
                                         Analytics::Feature_SHOP::FROM from) {
    Analytics::EventSink* sink = Sink();
    if (!sink) return;
    Analytics::EventParameters params;
    Add(params, "type_shop", Name(typeShop));
    Add(params, "action_type", Name(actionType));
    Add(params, "from", Name(from));
    sink->Send("shop", params);
}
