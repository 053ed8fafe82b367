/*
 * Holds the GLSL text of the lit mesh and UI programs and returns one stage at a time behind the
 * dialect's version line. Within a program the vertex outputs feed fragment inputs of the same
 * name, so the two stages must change together. Attribute locations and uniform names must also
 * agree with the C++ code that sets them.
 */
#include "platform/window/ShaderSources.h"

namespace platform {
namespace {

// Written in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (WebGL 2).
constexpr const char* kLitMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
    vUv = aUv * uUvScale;
    gl_Position = uViewProjection * world;
}
)";

// Normals of back faces are turned round so both sides are lit. uLightDirection points away from
// the light, hence the minus, and should have unit length. uTextureAmount acts as a switch: above
// 0 the full texture is multiplied in. Fog grows with distance: density 0.01 at distance 100 gives
// 1 - exp(-1), about 0.63.
constexpr const char* kLitMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
uniform vec4 uColor;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform sampler2D uTexture;
uniform float uTextureAmount;
out vec4 fragColor;
void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float diffuse = max(dot(n, -uLightDirection), 0.0);
    vec4 base = uColor;
    if (uTextureAmount > 0.0) base *= texture(uTexture, vUv);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    float distanceToEye = length(vWorld - uCameraPosition);
    float fog = clamp(1.0 - exp(-uFogDensity * distanceToEye), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// Maps pixels from the bottom-left to clip space: on a 720-wide screen x = 180 becomes 0.25 * 2 -
// 1 = -0.5.
constexpr const char* kUiVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// GLSL ES has no default float precision in fragment shaders, so the precision line is required
// there.
constexpr const char* kUiFragment = R"(
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uAtlas;
uniform float uAlphaOnly;
out vec4 fragColor;
void main() {
    vec4 t = texture(uAtlas, vUv);
    // The font atlas holds coverage in red; a sprite is a full colour picture.
    fragColor = uAlphaOnly > 0.5 ? vec4(vColor.rgb, vColor.a * t.r) : vColor * t;
}
)";

// The version line must precede all other code, so it goes in front of the body.
std::string WithVersion(const char* body, GlslDialect dialect) {
    return std::string(dialect == GlslDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n") + body;
}

}  // namespace

std::string VertexShaderSource(ShaderProgramId program, GlslDialect dialect) {
    return WithVersion(program == ShaderProgramId::LitMesh ? kLitMeshVertex : kUiVertex, dialect);
}

std::string FragmentShaderSource(ShaderProgramId program, GlslDialect dialect) {
    return WithVersion(program == ShaderProgramId::LitMesh ? kLitMeshFragment : kUiFragment, dialect);
}

}  // namespace platform
