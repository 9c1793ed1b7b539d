#pragma once
#include <string>

namespace Engine {

// One binding of an action map as the asset lists it. A composite ("2D
// Vector", path "2DVector") is followed by its parts, each naming the part
// ("up", "down", "left", "right") and a control path.
struct InputBinding {
    std::string Name;
    std::string Id;
    std::string Path;
    std::string Interactions;
    std::string Processors;
    std::string Groups;  // ';'-separated binding groups
    std::string Action;  // name of the action it feeds, in its own map
    bool IsComposite = false;
    bool IsPartOfComposite = false;

    // As a mask: an empty field matches anything; groups must all be present.
    bool Matches(const InputBinding& binding) const;
};

}  // namespace Engine
