/*
 * Keeps a configuration value as text and converts it on each read. A numeric read takes the
 * trimmed text only as a whole, and LongValue falls back on DoubleValue when the text is no plain
 * integer.
 */
#include "sdk/remoteconfig/ConfigValue.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <string_view>
#include "engine/core/CharConv.h"

namespace Sdk {
namespace {
std::string_view Trimmed(const std::string& text) {
    std::string_view v(text);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.front()))) v.remove_prefix(1);
    while (!v.empty() && std::isspace(static_cast<unsigned char>(v.back()))) v.remove_suffix(1);
    return v;
}
}  // namespace

double ConfigValue::DoubleValue() const {
    const auto text = Trimmed(_text);
    double value = 0.0;
    const auto [ptr, ec] = Engine::FromChars(text.data(), text.data() + text.size(), value);
    // Trailing characters, such as the "px" in "12px", make the whole text count as no number.
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value)) return 0.0;
    return value;
}

std::int64_t ConfigValue::LongValue() const {
    const auto text = Trimmed(_text);
    std::int64_t whole = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    // Integers are tried first because a double cannot hold every 64-bit value exactly; "12.7"
    // stops at the dot and takes the path below, ending as 12.
    if (ec == std::errc() && ptr == text.data() + text.size()) return whole;
    const double value = DoubleValue();
    // The largest int64 rounds up to 2^63 as a double, hence >=: converting 2^63 back would be
    // undefined.
    if (value >= static_cast<double>(std::numeric_limits<std::int64_t>::max()) ||
        value <= static_cast<double>(std::numeric_limits<std::int64_t>::min())) {
        return 0;
    }
    return static_cast<std::int64_t>(value);
}

bool ConfigValue::BooleanValue() const {
    const auto text = Trimmed(_text);
    // The match is case-sensitive: " on " is true, "TRUE" is false.
    return text == "true" || text == "1" || text == "yes" || text == "on";
}

std::string ConfigValue::TextOf(const ConfigDefault& value) {
    struct Visitor {
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(std::int64_t i) const { return std::to_string(i); }
        std::string operator()(double d) const {
            char buffer[32];
            const auto [ptr, ec] = Engine::ToChars(buffer, buffer + sizeof buffer, d);
            return std::string(buffer, ptr);
        }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, value);
}

}  // namespace Sdk
