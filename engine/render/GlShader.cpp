/*
 * Builds a GL program in two stages. The constructor hands both shaders and the link to the driver
 * without asking for results; the first call to Check, made by Use or Uniform, collects the status
 * and turns a failure into an exception carrying the log. The shader objects live until then
 * because compile logs are read from them. The object owns its GL names: a move leaves zeros
 * behind, and Release skips zeros, so each name is deleted by one owner.
 */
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

GLuint StartCompile(GLenum kind, std::string_view body) {
    const bool es = GlFeatures::ContextIsEs();
    const std::string source = std::string(es ? "#version 300 es\n" : "#version 330 core\n") +
                               std::string(kPrecision) + std::string(body);
    const char* text = source.c_str();
    const GLuint shader = glCreateShader(kind);
    // GL copies the text during this call, so the local string may go when the function returns.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    return shader;
}

std::string CompileProblem(GLuint shader) {
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    // Empty means the shader compiled; Check relies on this to tell a compile failure from a link
    // failure.
    if (ok == GL_TRUE) return {};
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    return log;
}
}  // namespace

GlShader::GlShader(std::string_view name, std::string_view vertex, std::string_view fragment) : _name(name) {
    _vertex = StartCompile(GL_VERTEX_SHADER, vertex);
    _fragment = StartCompile(GL_FRAGMENT_SHADER, fragment);
    _program = glCreateProgram();
    glAttachShader(_program, _vertex);
    glAttachShader(_program, _fragment);
    glLinkProgram(_program);
}

void GlShader::Check() {
    if (_checked) return;
    _checked = true;
    GLint ok = GL_FALSE;
    glGetProgramiv(_program, GL_LINK_STATUS, &ok);
    std::string problem;
    if (ok != GL_TRUE) {
        // The first shader with a log wins, vertex before fragment. The link log is read only when
        // neither has one, since a shader that failed also fails the link.
        for (GLuint shader : {_vertex, _fragment}) {
            if (problem.empty()) problem = CompileProblem(shader);
        }
        if (!problem.empty()) {
            problem = "Shader '" + _name + "' does not compile: " + problem;
        } else {
            char log[2048] = {};
            glGetProgramInfoLog(_program, sizeof log, nullptr, log);
            problem = "Shader '" + _name + "' does not link: " + log;
        }
    }
    // Both shaders are still attached, so GL only marks them here and frees them along with the
    // program.
    glDeleteShader(_vertex);
    glDeleteShader(_fragment);
    _vertex = _fragment = 0;
    if (!problem.empty()) {
        glDeleteProgram(_program);
        _program = 0;
        throw std::runtime_error(problem);
    }
}

void GlShader::Release() {
    if (_vertex) glDeleteShader(_vertex);
    if (_fragment) glDeleteShader(_fragment);
    if (_program) glDeleteProgram(_program);
    _vertex = _fragment = _program = 0;
}

GlShader::GlShader(GlShader&& other) noexcept
    : _name(std::move(other._name)),
      _program(std::exchange(other._program, 0)),
      _vertex(std::exchange(other._vertex, 0)),
      _fragment(std::exchange(other._fragment, 0)),
      _checked(other._checked),
      _uniforms(std::move(other._uniforms)) {}

GlShader& GlShader::operator=(GlShader&& other) noexcept {
    if (this != &other) {
        // Our own GL names must go before they are overwritten, or nothing could delete them any
        // more.
        Release();
        _name = std::move(other._name);
        _program = std::exchange(other._program, 0);
        _vertex = std::exchange(other._vertex, 0);
        _fragment = std::exchange(other._fragment, 0);
        _checked = other._checked;
        _uniforms = std::move(other._uniforms);
    }
    return *this;
}

GlShader::~GlShader() { Release(); }

GLint GlShader::Uniform(const char* name) {
    Check();
    auto it = _uniforms.find(name);
    if (it != _uniforms.end()) return it->second;
    const GLint location = glGetUniformLocation(_program, name);
    // A name the program doesn't use gives -1, which is cached too, so it isn't looked up again.
    _uniforms.emplace(name, location);
    return location;
}

}  // namespace Engine
