#pragma once
// Floating-point to_chars/from_chars for every standard library the game
// builds with. libc++ has them for integers only before version 20 (the
// browser toolchain's libc++ 13 among them), so there a printf-based
// fallback stands in. Integers keep using std::to_chars/std::from_chars.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

namespace Engine {

// The fallback, always compiled so it can be checked against the standard
// library where both exist. Reads and writes like the "C" locale; the game
// never changes the locale.
namespace CharConvFallback {

template <typename T>
T ParseWithC(const char* text, char** end) {
    if constexpr (std::is_same_v<T, float>) {
        return std::strtof(text, end);
    } else {
        return std::strtod(text, end);
    }
}

inline std::to_chars_result Put(char* first, char* last, const std::string& text) {
    if (static_cast<std::size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// The fewest significant digits that read back as `value` (positive,
// finite, non-zero) and the decimal exponent of the first of them.
template <typename T>
void ShortestDigits(T value, std::string& digits, int& exponent) {
    char buffer[64];
    for (int precision = 1; precision <= std::numeric_limits<T>::max_digits10; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision - 1, static_cast<double>(value));
        if (ParseWithC<T>(buffer, nullptr) == value || precision == std::numeric_limits<T>::max_digits10) break;
    }
    const char* e = std::strchr(buffer, 'e');
    digits.clear();
    for (const char* p = buffer; p != e; ++p) {
        if (*p != '.') digits.push_back(*p);
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    exponent = std::atoi(e + 1);
}

inline std::string Scientific(const std::string& digits, int exponent) {
    std::string text(1, digits[0]);
    if (digits.size() > 1) text += "." + digits.substr(1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    return text + tail;
}

template <typename T>
std::string Fixed(T value, const std::string& digits, int exponent) {
    const int count = static_cast<int>(digits.size());
    if (exponent >= count - 1) {
        // A whole number: its exact digits are as short as the padded
        // shortest ones, and closer.
        char buffer[512];
        std::snprintf(buffer, sizeof buffer, "%.0f", static_cast<double>(value));
        return buffer;
    }
    if (exponent < 0) return "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(exponent + 1);
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

// `general` here means the plain std::to_chars: the shorter of the two.
template <typename T>
std::to_chars_result ToChars(char* first, char* last, T value, std::chars_format format) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return Put(first, last, sign + "nan");
    if (std::isinf(value)) return Put(first, last, sign + "inf");
    if (value == 0) return Put(first, last, sign + (format == std::chars_format::scientific ? "0e+00" : "0"));
    std::string digits;
    int exponent = 0;
    ShortestDigits(std::fabs(value), digits, exponent);
    if (format == std::chars_format::scientific) return Put(first, last, sign + Scientific(digits, exponent));
    const std::string fixed = Fixed(std::fabs(value), digits, exponent);
    if (format == std::chars_format::fixed) return Put(first, last, sign + fixed);
    const std::string scientific = Scientific(digits, exponent);
    return Put(first, last, sign + (scientific.size() < fixed.size() ? scientific : fixed));
}

// Like std::from_chars in the general format: an optional '-', then digits
// with an optional point and exponent, or inf/infinity/nan; no '+', no
// leading space, no hexadecimal.
template <typename T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    const char* p = first;
    if (p != last && *p == '-') ++p;
    if (p == last) return {first, std::errc::invalid_argument};
    const char c = *p;
    const bool number = (c >= '0' && c <= '9') || c == '.';
    const bool word = c == 'i' || c == 'I' || c == 'n' || c == 'N';
    if (!number && !word) return {first, std::errc::invalid_argument};
    if (c == '0' && p + 1 != last && (p[1] == 'x' || p[1] == 'X')) {
        // strtod would read hexadecimal; the general format stops at the x.
        value = *first == '-' ? -T(0) : T(0);
        return {p + 1, std::errc()};
    }
    const std::string text(first, last);
    char* end = nullptr;
    errno = 0;
    const T parsed = ParseWithC<T>(text.c_str(), &end);
    const char* stop = first + (end - text.c_str());
    if (stop == first) return {first, std::errc::invalid_argument};
    if (errno == ERANGE && (std::isinf(parsed) || parsed == 0)) return {stop, std::errc::result_out_of_range};
    value = parsed;
    return {stop, std::errc()};
}

}  // namespace CharConvFallback

// The shortest text that reads back as `value`, fixed or scientific,
// whichever is shorter.
template <typename T>
requires std::is_floating_point_v<T> std::to_chars_result ToChars(char* first, char* last, T value) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    return CharConvFallback::ToChars(first, last, value, std::chars_format::general);
#endif
}

// The shortest text in one notation: std::chars_format::fixed or scientific.
template <typename T>
requires std::is_floating_point_v<T> std::to_chars_result ToChars(char* first, char* last, T value,
                                                                  std::chars_format format) {
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value, format);
#else
    return CharConvFallback::ToChars(first, last, value, format);
#endif
}

template <typename T>
requires std::is_floating_point_v<T> std::from_chars_result FromChars(const char* first, const char* last, T& value) {
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    return CharConvFallback::FromChars(first, last, value);
#endif
}

}  // namespace Engine
