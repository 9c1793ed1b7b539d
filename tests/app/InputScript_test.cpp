/*
 * Checks the JSON form of input scripts through InputScript::Parse alone, with no game running.
 * The scripts are written inline, and the resulting object is queried in two ways: Events() gives
 * the whole list, and EventsFor(frame) gives the events due on one frame. Well-formed scripts are
 * checked for decoded fields and for ordering. Malformed ones must throw a std::runtime_error
 * whose text says where the fault lies, since that text is what the writer of a script gets to
 * see.
 */
#include "app/src/InputScript.h"

#include <gtest/gtest.h>

namespace Brickvale::App {
namespace {
using Type = Engine::InputEvent::Type;

TEST(InputScript, ReadsEveryEventKind) {
    const auto script = InputScript::Parse(R"([
        {"frame": 10, "type": "key_down", "key": "W"},
        {"frame": 70, "type": "key_up", "key": "Left Shift"},
        {"frame": 80, "type": "mouse_move", "x": 640, "y": 360, "dx": 0, "dy": 120},
        {"frame": 81, "type": "mouse_move", "dx": 5, "dy": -3},
        {"frame": 90, "type": "mouse_down", "button": "left", "x": 640, "y": 360},
        {"frame": 91, "type": "mouse_up", "button": "right", "x": 640, "y": 360},
        {"frame": 95, "type": "scroll", "dy": 1},
        {"frame": 100, "type": "touch_down", "finger": 0, "x": 100, "y": 650},
        {"frame": 101, "type": "touch_move", "finger": 0, "x": 100, "y": 550},
        {"frame": 160, "type": "touch_up", "finger": 0, "x": 100, "y": 550},
        {"frame": 165, "type": "gamepad_stick", "stick": "right", "x": -0.5, "y": 1},
        {"frame": 169, "type": "text_editing", "text": "nihao"},
        {"frame": 170, "type": "text", "text": "你好"},
        {"frame": 180, "type": "resize", "width": 1920, "height": 1080}])");
    // The fourteen entries sit on fourteen different frames, so at(0) below picks out exactly one
    // entry. Each new entry needs a frame of its own for that to hold.
    ASSERT_EQ(script.Events().size(), 14u);
    EXPECT_EQ(script.EventsFor(10).at(0).key, Engine::Key::W);
    EXPECT_EQ(script.EventsFor(70).at(0).key, Engine::Key::LeftShift);
    // A mouse move may carry a position, a delta or both. Frame 80 gives x and y and frame 81
    // gives only dx and dy, so hasPosition is what tells a real position from fields left unset.
    EXPECT_TRUE(script.EventsFor(80).at(0).hasPosition);
    EXPECT_FLOAT_EQ(script.EventsFor(80).at(0).dy, 120.0f);
    EXPECT_FALSE(script.EventsFor(81).at(0).hasPosition);
    EXPECT_EQ(script.EventsFor(91).at(0).button, Engine::MouseButton::Right);
    EXPECT_EQ(script.EventsFor(101).at(0).type, Type::TouchMove);
    EXPECT_EQ(script.EventsFor(165).at(0).type, Type::GamepadStickMove);
    EXPECT_EQ(script.EventsFor(165).at(0).stick, Engine::GamepadStick::Right);
    EXPECT_FLOAT_EQ(script.EventsFor(165).at(0).x, -0.5f);
    EXPECT_EQ(script.EventsFor(169).at(0).type, Type::TextEditing);
    EXPECT_EQ(script.EventsFor(169).at(0).text, "nihao");
    EXPECT_EQ(script.EventsFor(170).at(0).text, "你好");
    EXPECT_EQ(script.EventsFor(180).at(0).width, 1920);
    // A frame without events gives an empty list, not an error.
    EXPECT_TRUE(script.EventsFor(11).empty());
}

TEST(InputScript, EventsOfOneFrameKeepFileOrder) {
    const auto script = InputScript::Parse(R"([
        {"frame": 5, "type": "key_down", "key": "A"},
        {"frame": 2, "type": "key_down", "key": "B"},
        {"frame": 5, "type": "key_up", "key": "A"}])");
    // Frame 5 stands first and last in the list with frame 2 between them. Sorting by frame must
    // therefore be stable: an unstable sort could put the release of A before its press.
    const auto five = script.EventsFor(5);
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].type, Type::KeyDown);
    EXPECT_EQ(five[1].type, Type::KeyUp);
    // Frame 2 is second in the text but comes first here, so a script need not be written in frame
    // order.
    EXPECT_EQ(script.Events().front().Frame, 2);
}

TEST(InputScript, MalformedScriptsNameTheEventAndTheFault) {
    struct Case {
        std::string json;
        // A fragment to look for inside the error text, not the whole of it.
        const char* message;
    };
    // The number cases must be caught before narrowing. Finger 4294967296 is 2^32 and would wrap
    // to 0, a valid finger, in a 32-bit int. 18446744073709551615 still fits an unsigned 64-bit
    // integer and so fails on range, while 1e30 parses as floating point and fails as not whole.
    // 1e400 is too large even for a double, so the message gives a JSON path instead of an event
    // number.
    const Case cases[] = {
        {"{}", "must be a JSON list"},
        {"[1, 2", "not valid JSON"},
        {R"([{"frame": 1, "type": "key_down", "key": "W"}, {"type": "key_down", "key": "W"}])",
         "script event 1: missing field 'frame'"},
        {R"([{"frame": -3, "type": "key_down", "key": "W"}])", "script event 0: field 'frame'"},
        {R"([{"frame": 1, "type": "key_down", "key": "NoSuchKey"}])", "script event 0: unknown key 'NoSuchKey'"},
        {R"([{"frame": 1, "type": "jump"}])", "script event 0: unknown type 'jump'"},
        {R"([{"frame": 1, "type": "mouse_down", "button": "side"}])", "unknown button 'side'"},
        {R"([{"frame": 1, "type": "touch_down", "finger": 12, "x": 1, "y": 1}])", "finger"},
        {R"([{"frame": 1, "type": "touch_down", "finger": 0, "y": 1}])", "missing field 'x'"},
        {R"([{"frame": 1, "type": "resize", "width": 0, "height": 10}])", "field 'width' is out of range (0; 1 to 99999)"},
        {R"([{"frame": 1, "type": "mouse_move"}])", "mouse_move needs"},
        {R"([{"frame": 1, "type": "gamepad_stick", "stick": "middle", "x": 0, "y": 0}])", "unknown stick 'middle'"},
        {R"([{"frame": 1, "type": "gamepad_stick", "stick": "left", "x": 2, "y": 0}])", "must lie in [-1, 1]"},
        // Numbers a float or an int cannot hold.
        {R"([{"frame": 1, "type": "mouse_move", "dx": 0}, {"frame": 2, "type": "mouse_move", "dx": 1e300}])",
         "script event 1: field 'dx' is out of range (1e+300)"},
        {R"([{"frame": 1, "type": "touch_down", "finger": 0, "x": -4e38, "y": 1}])", "field 'x' is out of range"},
        {R"([{"frame": 1, "type": "scroll", "dy": 1e400}])", "script: field '[0].dy': the number is out of range"},
        {R"([{"frame": 18446744073709551615, "type": "key_down", "key": "W"}])", "field 'frame' is out of range"},
        {R"([{"frame": 1e30, "type": "key_down", "key": "W"}])", "field 'frame' must be a whole number"},
        {R"([{"frame": 1, "type": "touch_down", "finger": 4294967296, "x": 1, "y": 1}])", "field 'finger' is out of range"},
        {R"([{"frame": 1, "type": "resize", "width": 3000000000, "height": 10}])", "field 'width' is out of range"},
        {std::string(50000, '[') + std::string(50000, ']'), "nested deeper than"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.json);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run. Only std::runtime_error is caught below; another exception type would end
            // the whole test.
            ADD_FAILURE() << "accepted: " << c.json;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

}  // namespace
}  // namespace Brickvale::App
