/*
 * Converts single JSON values into the typed fields of a stored record and throws a
 * RecordFieldError with the field's path when a value does not fit. The record, array and optional
 * templates in the header end up in these overloads for their plain values. Each overload assigns
 * only after its checks, so a refused value leaves its own field as it was, while fields read
 * earlier keep their new values.
 */
#include "game/state/RecordFields.h"

#include <cmath>
#include <limits>

namespace Brickvale {

void ReadValue(const Json& j, int& field, const std::string& path) {
    constexpr auto lo = std::numeric_limits<int>::min();
    constexpr auto hi = std::numeric_limits<int>::max();
    const auto outOfRange = [&] {
        return RecordFieldError(path, "is out of range for a whole number (" + j.dump() + "; " + std::to_string(lo) +
                                          " to " + std::to_string(hi) + ")");
    };
    // Tested first because is_number_integer is also true for unsigned values:
    // 18446744073709551615 read as a signed 64-bit number would become -1 and pass the range test.
    if (j.is_number_unsigned()) {
        if (j.get<std::uint64_t>() > static_cast<std::uint64_t>(hi)) throw outOfRange();
        field = static_cast<int>(j.get<std::uint64_t>());
    } else if (j.is_number_integer()) {
        const auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) throw outOfRange();
        field = static_cast<int>(v);
    } else if (j.is_number_float()) {
        // A whole number written with a fraction part ("3.0") still reads.
        const double v = j.get<double>();
        // 3.0 equals its floor and passes; 3.5 throws.
        if (v != std::floor(v)) throw RecordFieldError(path, "is not a whole number (" + j.dump() + ")");
        // The range is tested while the value is still a double, since converting one that int
        // cannot hold is undefined.
        if (v < lo || v > hi) throw outOfRange();
        field = static_cast<int>(v);
    } else {
        throw RecordFieldError(path, "is not a number");
    }
}

void ReadValue(const Json& j, bool& field, const std::string& path) {
    if (!j.is_boolean()) throw RecordFieldError(path, "is not true or false");
    field = j.get<bool>();
}

void ReadValue(const Json& j, float& field, const std::string& path) {
    if (!j.is_number()) throw RecordFieldError(path, "is not a number");
    const double v = j.get<double>();
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it throws. Digits
    // beyond float precision are just rounded by the cast.
    if (!std::isfinite(v) || std::abs(v) > std::numeric_limits<float>::max()) {
        throw RecordFieldError(path, "is out of range for a single-precision number (" + j.dump() + ")");
    }
    field = static_cast<float>(v);
}

void ReadValue(const Json& j, std::string& field, const std::string& path) {
    if (!j.is_string()) throw RecordFieldError(path, "is not a text");
    field = j.get<std::string>();
}

void ReadValue(const Json& j, DateTime& field, const std::string& path) {
    if (!j.is_string()) throw RecordFieldError(path, "is not a date text");
    const auto parsed = ParseDateTime(j.get<std::string>());
    if (!parsed) {
        throw RecordFieldError(path, "is not an ISO 8601 date-time between the years 1678 and 2261 (" + j.dump() + ")");
    }
    field = *parsed;
}

}  // namespace Brickvale
