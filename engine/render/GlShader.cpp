#include "engine/render/GlShader.h"

#include <stdexcept>
#include <utility>

#include "engine/render/GlFeatures.h"

namespace Engine {

namespace {
// The bodies keep to GLSL ES 3.00, so only the version line differs.
constexpr std::string_view kPrecision =
    "precision highp float;\n"
    "precision highp int;\n";

GLuint Compile(std::string_view name, GLenum kind, std::string_view body) {
    const bool es = GlFeatures::ContextIsEs();
    const std::string source = std::string(es ? "#version 300 es\n" : "#version 330 core\n") +
                               std::string(kPrecision) + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw std::runtime_error("Shader '" + std::string(name) + "' does not compile: " + log);
    }
    return shader;
}
}  // namespace

GlShader::GlShader(std::string_view name, std::string_view vertex, std::string_view fragment) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertex);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragment);
    _program = glCreateProgram();
    glAttachShader(_program, vs);
    glAttachShader(_program, fs);
    glLinkProgram(_program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char log[2048] = {};
        glGetProgramInfoLog(_program, sizeof log, nullptr, log);
        glDeleteProgram(_program);
        _program = 0;
        throw std::runtime_error("Shader '" + std::string(name) + "' does not link: " + log);
    }
}

GlShader::GlShader(GlShader&& other) noexcept
    : _program(std::exchange(other._program, 0)), _uniforms(std::move(other._uniforms)) {}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        if (_program) glDeleteProgram(_program);
        _program = std::exchange(other._program, 0);
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

GlShader::~GlShader() {
    if (_program) glDeleteProgram(_program);
}

GLint GlShader::Uniform(const char* name) {
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_program, name);
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace Engine
