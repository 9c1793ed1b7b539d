/*
 * Reads JSON data files and hands out checked values. ParseFile gives the whole document; a node
 * then points at one value in it, and Field, Items and Members step down to child nodes whose
 * paths grow on the way. The typed readers check kind and range and end in Fail, which throws a
 * ContentError with the file and path. Nodes do not own the JSON, so the parsed document must
 * outlive them.
 */
#include "game/world/ContentReader.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/JsonText.h"

namespace Brickvale {

// The base class is built first, so file, field and reason are still whole when the message is put
// together; the moves below empty them. With no field, the message is just the file and the
// reason.
ContentError::ContentError(std::string file, std::string field, std::string reason)
    : std::runtime_error(file + ": " + (field.empty() ? std::string() : "field '" + field + "': ") + reason),
      _file(std::move(file)),
      _field(std::move(field)),
      _reason(std::move(reason)) {}

nlohmann::json ContentNode::ParseFile(const std::filesystem::path& file, const std::string& displayName) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError(displayName, "", "cannot be opened");
    std::stringstream text;
    text << in.rdbuf();
    Engine::JsonTextError error;
    std::optional<nlohmann::json> doc = Engine::ParseJsonText<nlohmann::json>(text.str(), error);
    if (!doc) throw ContentError(displayName, error.Field, error.Reason);
    // Moves the document out of the optional, which spares a deep copy of the whole tree.
    return std::move(*doc);
}

// The root has an empty path, so its children get the bare key and no leading dot.
std::string ContentNode::ChildPath(const std::string& key) const { return _path.empty() ? key : _path + "." + key; }

void ContentNode::Fail(const std::string& reason) const { throw ContentError(_file, _path, reason); }
void ContentNode::Fail(const std::string& key, const std::string& reason) const {
    throw ContentError(_file, ChildPath(key), reason);
}

void ContentNode::RequireObject() const {
    if (!_value->is_object()) Fail("must be an object");
}

bool ContentNode::Has(const std::string& key) const {
    // An explicit null counts as absent: Field rejects it as missing, and the shorthands with a
    // fallback use the fallback.
    return _value->is_object() && _value->contains(key) && !(*_value)[key].is_null();
}

ContentNode ContentNode::Field(const std::string& key) const {
    RequireObject();
    if (!Has(key)) Fail(key, "is missing");
    return ContentNode((*_value)[key], _file, ChildPath(key));
}

std::optional<ContentNode> ContentNode::OptionalField(const std::string& key) const {
    RequireObject();
    if (!Has(key)) return std::nullopt;
    return ContentNode((*_value)[key], _file, ChildPath(key));
}

std::vector<ContentNode> ContentNode::Items() const {
    if (!_value->is_array()) Fail("must be an array");
    std::vector<ContentNode> items;
    items.reserve(_value->size());
    for (std::size_t i = 0; i < _value->size(); ++i) {
        items.emplace_back((*_value)[i], _file, _path + "[" + std::to_string(i) + "]");
    }
    return items;
}

std::vector<std::pair<std::string, ContentNode>> ContentNode::Members() const {
    RequireObject();
    std::vector<std::pair<std::string, ContentNode>> members;
    // nlohmann::json keeps object keys sorted by default, so members come in key order and not in
    // the order of the file.
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        members.emplace_back(it.key(), ContentNode(it.value(), _file, ChildPath(it.key())));
    }
    return members;
}

std::string ContentNode::String() const {
    if (!_value->is_string()) Fail("must be a text");
    return _value->get<std::string>();
}

double ContentNode::Number() const {
    if (!_value->is_number()) Fail("must be a number");
    const double v = _value->get<double>();
    if (!std::isfinite(v)) Fail("must be a finite number");
    return v;
}

long long ContentNode::Integer() const {
    // A larger unsigned value could pass the top of long long, about 9.22e18, and turn negative in
    // the conversion below, so it is refused first.
    if (_value->is_number_unsigned() && _value->get<unsigned long long>() > 9'000'000'000'000'000'000ull) {
        Fail("is out of range (" + _value->dump() + ")");
    }
    if (_value->is_number_integer()) return _value->get<long long>();
    if (_value->is_number_float()) {
        const double v = _value->get<double>();
        // Accepts whole numbers written as floats, such as 3.0 or 1e3, while 2.5 falls through to
        // the failure. Below 9.0e15 a double still holds each whole number exactly, so the cast
        // loses nothing.
        if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 9.0e15) return static_cast<long long>(v);
    }
    Fail("must be a whole number");
}

bool ContentNode::Boolean() const {
    if (!_value->is_boolean()) Fail("must be true or false");
    return _value->get<bool>();
}

std::uint32_t ContentNode::Color() const {
    const std::string text = String();
    // The size is tested before text[0] is read. Checking the digits here also keeps std::stoul
    // from throwing or from accepting signs and spaces.
    const bool shapeOk = (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shapeOk) Fail("must be a colour like \"#RRGGBB\" or \"#RRGGBBAA\", not \"" + text + "\"");
    const auto rgb = static_cast<std::uint32_t>(std::stoul(text.substr(1, 6), nullptr, 16));
    const std::uint32_t alpha = text.size() == 9 ? static_cast<std::uint32_t>(std::stoul(text.substr(7, 2), nullptr, 16)) : 0xFFu;
    // "#11223380" becomes 0x80112233; without the last two digits alpha is 0xFF.
    return (alpha << 24) | rgb;
}

std::string ContentNode::String(const std::string& key, const std::string& fallback) const {
    auto field = OptionalField(key);
    return field ? field->String() : fallback;
}

namespace {
std::string RangeText(double min, double max) {
    std::ostringstream s;
    s << "must be between " << min << " and " << max;
    return s.str();
}
}  // namespace

double ContentNode::Number(const std::string& key, double min, double max) const {
    const ContentNode field = Field(key);
    const double v = field.Number();
    // Number() has already refused NaN, which would slip through both comparisons. Failing on the
    // child node puts the child's path in the message.
    if (v < min || v > max) field.Fail(RangeText(min, max) + ", not " + field.Json().dump());
    return v;
}

double ContentNode::Number(const std::string& key, double min, double max, double fallback) const {
    // The fallback is returned without a range check, but a value that is present must still lie
    // in the range.
    return Has(key) ? Number(key, min, max) : fallback;
}

int ContentNode::Int(const std::string& key, long long min, long long max) const {
    const ContentNode field = Field(key);
    const long long v = field.Integer();
    if (v < min || v > max) {
        field.Fail(RangeText(static_cast<double>(min), static_cast<double>(max)) + ", not " + std::to_string(v));
    }
    // The cast keeps the value only when the caller's min and max themselves fit in an int.
    return static_cast<int>(v);
}

int ContentNode::Int(const std::string& key, long long min, long long max, int fallback) const {
    return Has(key) ? Int(key, min, max) : fallback;
}

bool ContentNode::Bool(const std::string& key, bool fallback) const {
    auto field = OptionalField(key);
    return field ? field->Boolean() : fallback;
}

}  // namespace Brickvale
