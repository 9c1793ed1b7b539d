#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace Analytics {

// One declared property of a record: its name and the field holding it.
template <typename Record, typename Field>
struct Property {
    std::string_view Name;
    Field Record::*Member;
};
// Spelled out for compilers without deduction for aggregates (clang before 17).
template <typename Record, typename Field>
Property(std::string_view, Field Record::*) -> Property<Record, Field>;

// One entry of an enumeration's member table.
template <typename Enum>
struct Member {
    Enum Value;
    std::string_view Name;
};

// The text of an enumeration value: its member name, or its number for a
// value no member has.
template <typename Enum>
requires std::is_enum_v<Enum> std::string EnumText(Enum value) {
    for (const auto& m : Members(value)) {
        if (m.Value == value) return std::string(m.Name);
    }
    return std::to_string(static_cast<std::underlying_type_t<Enum>>(value));
}

template <typename Enum>
requires std::is_enum_v<Enum> std::optional<std::string> PropertyText(Enum value) {
    return EnumText(value);
}
inline std::optional<std::string> PropertyText(const std::optional<std::string>& value) {
    return value;
}

// A property read off a record: its name and text (null when unset).
struct PropertyValue {
    std::string_view Name;
    std::optional<std::string> Text;
};

template <typename Record>
std::vector<PropertyValue> ReadProperties(const Record& record) {
    std::vector<PropertyValue> out;
    std::apply(
        [&](const auto&... p) {
            (out.push_back({p.Name, PropertyText(record.*(p.Member))}), ...);
        },
        Record::Properties());
    return out;
}

}  // namespace Analytics
