/*
 * Compiles a vertex and a fragment shader, links them and owns the resulting program. Build runs
 * the stages in order and stops at the first failure, releasing what it has created and returning
 * the driver's log. The new program replaces the old one only after linking succeeds.
 */
#include "platform/window/GlProgram.h"

#include <vector>

#include "platform/window/GlApi.h"

namespace platform {
namespace {

const char* ProgramName(ShaderProgramId program) {
    switch (program) {
        case ShaderProgramId::LitMesh: return "lit mesh";
        case ShaderProgramId::Sky: return "sky";
        case ShaderProgramId::Ui: return "ui";
    }
    return "shader";
}

// On success the caller owns the shader and must delete it; on failure it is already deleted.
Result<GLuint> Compile(ShaderProgramId program, GLenum stage, const std::string& source) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // A driver may report a length of 0. One zeroed character then still makes the log a valid
        // empty string.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return Fail(
            ErrorCode::Internal,
            std::string(ProgramName(program)) + (stage == GL_VERTEX_SHADER ? " vertex shader" : " fragment shader"),
            log.data());
    }
    return shader;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

Status GlProgram::Build(ShaderProgramId program, GlslDialect dialect) {
    Result<GLuint> vertex = Compile(program, GL_VERTEX_SHADER, VertexShaderSource(program, dialect));
    if (!vertex) return vertex.Forward();
    Result<GLuint> fragment = Compile(program, GL_FRAGMENT_SHADER, FragmentShaderSource(program, dialect));
    if (!fragment) {
        // The vertex shader compiled, so nothing else would release it on this path.
        glDeleteShader(*vertex);
        return fragment.Forward();
    }
    const GLuint vs = *vertex, fs = *fragment;
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // GL keeps an attached shader alive until its program goes, so marking both here is enough for
    // the success and failure paths alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(id, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetProgramInfoLog(id, length, nullptr, log.data());
        glDeleteProgram(id);
        return Fail(ErrorCode::Internal, std::string(ProgramName(program)) + " shader link", log.data());
    }
    if (id_) glDeleteProgram(id_);
    id_ = id;
    return {};
}

// Locations belong to the currently held program, so look them up after a successful Build and
// again after a rebuild.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace platform
