/*
 * Tests one binding against another used as a mask, comparing path and action outright and groups
 * as ';'-separated sets whose order is ignored.
 */
#include "engine/input/InputBinding.h"

#include <string_view>

namespace Engine {
namespace {
bool HasGroup(std::string_view groups, std::string_view wanted) {
    while (!groups.empty()) {
        const auto end = groups.find(';');
        if (groups.substr(0, end) == wanted) return true;
        if (end == std::string_view::npos) break;
        groups.remove_prefix(end + 1);
    }
    return false;
}
}  // namespace

bool InputBinding::Matches(const InputBinding& binding) const {
    if (!Path.empty() && Path != binding.Path) return false;
    if (!Action.empty() && Action != binding.Action) return false;
    std::string_view groups = Groups;
    while (!groups.empty()) {
        const auto end = groups.find(';');
        const auto group = groups.substr(0, end);
        // Blank entries are skipped, so "A;;B" asks for A and B. HasGroup compares whole entries,
        // so "Pad" is not found in "Gamepad".
        if (!group.empty() && !HasGroup(binding.Groups, group)) return false;
        if (end == std::string_view::npos) break;
        groups.remove_prefix(end + 1);
    }
    return true;
}

}  // namespace Engine
