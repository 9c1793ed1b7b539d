#pragma once
#include "engine/render/Gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// A linked GL program. Sources are written in the subset shared by GLSL
// 3.30 core and GLSL ES 3.00; the version line is added here.
//
// The program is compiled and linked at construction but checked only at
// its first use: asking at once would wait for each compile in turn, while
// unasked the driver (a browser's GPU process) works on all of a renderer's
// programs while the game goes on starting.
class GlShader {
public:
    GlShader() = default;
    GlShader(std::string_view name, std::string_view vertex, std::string_view fragment);
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    // Both throw std::runtime_error with the compiler's log if the program
    // does not compile or link.
    void Use() {
        Check();
        glUseProgram(_program);
    }
    GLint Uniform(const char* name);

private:
    void Check();
    void Release();

    std::string _name;
    GLuint _program = 0;
    GLuint _vertex = 0, _fragment = 0;  // kept for their logs until checked
    bool _checked = false;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace Engine
