#pragma once
#include <string>

#include "platform/window/ShaderSources.h"

namespace platform {

/// A linked shader program; compile and link errors come back as text with the GL log.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Builds `program` for `dialect`; returns an empty string on success, else the error.
    [[nodiscard]] std::string Build(ShaderProgramId program, GlslDialect dialect);
    [[nodiscard]] unsigned int Id() const { return id_; }
    /// The location of a uniform (-1 when the program has none of that name).
    [[nodiscard]] int Uniform(const char* name) const;

private:
    unsigned int id_ = 0;
};

}  // namespace platform
