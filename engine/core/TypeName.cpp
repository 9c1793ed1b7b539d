/*
 * Demangles a type's name through the C++ ABI and strips it to the bare class name, using the raw
 * name if demangling fails.
 */
#include "engine/core/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Engine {

std::string ShortTypeName(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status),
                                                     std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    // Template arguments go first, or the last "::" could be one inside them: a::Box<b::Item> has
    // to give Box, not Item>.
    if (const auto template_start = name.find('<'); template_start != std::string::npos) {
        name.erase(template_start);
    }
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace Engine
