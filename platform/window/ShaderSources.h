#pragma once
#include <string>

namespace platform {

/// Which GLSL dialect a shader is compiled for; the sources keep to what both accept, only `#version` differs.
enum class GlslDialect { Desktop330, Es300 };

/// The shader programs of the renderer.
enum class ShaderProgramId { LitMesh, Sky, Ui };

/// The full source of one stage of a program, with the dialect's `#version` line prepended.
[[nodiscard]] std::string VertexShaderSource(ShaderProgramId program, GlslDialect dialect);
[[nodiscard]] std::string FragmentShaderSource(ShaderProgramId program, GlslDialect dialect);

}  // namespace platform
