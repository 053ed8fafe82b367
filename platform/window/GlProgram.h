#pragma once
#include <string>

#include "platform/core/Result.h"
#include "platform/window/ShaderSources.h"

namespace platform {

/// A linked shader program; compile and link errors come back as diagnostics with the GL log.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Builds `program` for `dialect`. The shaders are the game's own, so a compile or link failure is Internal,
    /// where "lit mesh vertex shader", "ui fragment shader", "ui shader link", ..., with the driver's log.
    [[nodiscard]] Status Build(ShaderProgramId program, GlslDialect dialect);
    [[nodiscard]] unsigned int Id() const { return id_; }
    /// The location of a uniform (-1 when the program has none of that name).
    [[nodiscard]] int Uniform(const char* name) const;

private:
    unsigned int id_ = 0;
};

}  // namespace platform
