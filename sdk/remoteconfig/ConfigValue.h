#pragma once
#include <cstdint>
#include <string>
#include <variant>

namespace Sdk {

// A default handed to the service: typed as the game declares it.
using ConfigDefault = std::variant<bool, std::int64_t, double, std::string>;

// A value as the service holds it: text, read back as the type asked for.
class ConfigValue {
public:
    enum class Source { Static, Default, Remote };  // Static: the key is unknown

    ConfigValue() = default;
    ConfigValue(std::string text, Source source) : _text(std::move(text)), _source(source) {}

    // 0 when the text is no number.
    [[nodiscard]] double DoubleValue() const;
    // Integer text as is; a decimal is truncated toward zero; 0 otherwise.
    [[nodiscard]] std::int64_t LongValue() const;
    [[nodiscard]] const std::string& StringValue() const { return _text; }
    [[nodiscard]] bool BooleanValue() const;
    [[nodiscard]] Source GetSource() const { return _source; }

    static std::string TextOf(const ConfigDefault& value);

private:
    std::string _text;
    Source _source = Source::Static;
};

}  // namespace Sdk
