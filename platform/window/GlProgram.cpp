/*
 * Compiles a vertex and a fragment shader and links them into one GL program, passing any failure
 * back as text. Build replaces the held program only once the new one has linked, so a failed
 * rebuild leaves the old one in use. Building, uniform lookup and destruction need a current GL
 * context.
 */
#include "platform/window/GlProgram.h"

#include <vector>

#include "platform/window/GlApi.h"

namespace platform {
namespace {

std::string Compile(GLenum stage, const std::string& source, GLuint& out) {
    GLuint shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // At least one zeroed byte, so data() is a valid empty string even when the driver reports
        // no log.
        std::vector<char> log(static_cast<size_t>(std::max(length, 1)));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        glDeleteShader(shader);
        return std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log.data();
    }
    out = shader;
    return {};
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::Build(ShaderProgramId program, GlslDialect dialect) {
    GLuint vs = 0, fs = 0;
    if (std::string e = Compile(GL_VERTEX_SHADER, VertexShaderSource(program, dialect), vs); !e.empty()) return e;
    if (std::string e = Compile(GL_FRAGMENT_SHADER, FragmentShaderSource(program, dialect), fs); !e.empty()) {
        glDeleteShader(vs);
        return e;
    }
    GLuint id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // Attached shaders are only marked for deletion here and go when the program does.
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
        return std::string("link: ") + log.data();
    }
    if (id_) glDeleteProgram(id_);
    id_ = id;
    return {};
}

// Locations belong to the current link, so they must be fetched again after a successful Build.
int GlProgram::Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

}  // namespace platform
