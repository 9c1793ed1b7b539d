#pragma once
#include <string>
#include <typeinfo>

namespace Engine {

// The unqualified class name of a type ("DataManager" for Brickvale::DataManager).
std::string ShortTypeName(const std::type_info& type);

}  // namespace Engine
