#pragma once
#include "engine/render/Gl.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace Engine {

// A linked GL program. Sources are written in the subset shared by GLSL
// 3.30 core and GLSL ES 3.00; the version line is added here.
class GlShader {
public:
    GlShader() = default;
    // Throws std::runtime_error with the compiler's log.
    GlShader(std::string_view name, std::string_view vertex, std::string_view fragment);
    GlShader(GlShader&& other) noexcept;
    GlShader& operator=(GlShader&& other) noexcept;
    GlShader(const GlShader&) = delete;
    GlShader& operator=(const GlShader&) = delete;
    ~GlShader();

    void Use() const { glUseProgram(_program); }
    GLint Uniform(const char* name);

private:
    GLuint _program = 0;
    std::unordered_map<std::string, GLint> _uniforms;
};

}  // namespace Engine
