/*
 * Feeds broken and sound JSON to ParseJsonText. Bad text must give no value and an error with the
 * place and a readable reason; good text must keep its key order and nesting up to the allowed
 * depth.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/JsonText.h"

namespace {

// Field and Reason are compared loosely: Field as the start of the reported path, Reason as text
// anywhere in the message.
struct Case {
    const char* What;
    std::string Text;
    const char* Field;
    const char* Reason;  // a part of it
};

TEST(JsonText, BadTextSaysWhyAndWhere) {
    const std::vector<Case> cases = {
        {"empty", "", "", "not valid JSON"},
        {"cut short", R"({"a": [1, 2)", "a[2]", "not valid JSON"},
        {"a number beyond a double", R"({"biomes": [{"top": 1}, {"top": 1e400}]})", "biomes[1].top", "out of range"},
        {"a whole number beyond a double", "[" + std::string(400, '9') + "]", "[0]", "out of range"},
        {"deep nesting", std::string(100000, '[') + std::string(100000, ']'), "", "nested deeper than 64 levels"},
        {"deep inside an object", R"({"a": )" + std::string(70, '[') + std::string(70, ']') + "}", "a", "nested deeper"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Engine::JsonTextError error;
        EXPECT_FALSE(Engine::ParseJsonText<nlohmann::ordered_json>(c.Text, error).has_value());
        // Cutting the reported path to the expected length makes this a prefix check, so a case
        // with an empty Field accepts whatever path is reported.
        EXPECT_EQ(error.Field.substr(0, std::string(c.Field).size()), c.Field);
        EXPECT_NE(error.Reason.find(c.Reason), std::string::npos) << error.Reason;
        EXPECT_EQ(error.Reason.find("[json.exception"), std::string::npos) << "no library tag in a message";
    }
}

TEST(JsonText, GoodTextReadsAsBefore) {
    Engine::JsonTextError error;
    const auto doc = Engine::ParseJsonText<nlohmann::ordered_json>(R"({"z": 1, "a": [1.5, {"b": null}], "n": 3e38})", error);
    ASSERT_TRUE(doc.has_value()) << error.Message();
    EXPECT_EQ(doc->dump(), R"({"z":1,"a":[1.5,{"b":null}],"n":3e+38})");
    // Exactly at the limit, next to the failing cases above that go past it.
    const std::string deepest = std::string(64, '[') + std::string(64, ']');
    EXPECT_TRUE(Engine::ParseJsonText<nlohmann::json>(deepest, error).has_value()) << "64 levels are allowed";
}

}  // namespace
