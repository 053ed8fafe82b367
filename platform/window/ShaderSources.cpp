/*
 * Holds the GLSL text of three programs, for lit meshes, the sky and the interface, and returns a
 * stage's text with a version line in front. The bodies carry no version themselves, so one text
 * serves both dialects. Vertex inputs have fixed locations that the vertex array setup must match;
 * a matrix takes one location per column, so aModel fills 4 to 7 and aNormalMatrix 8 to 10.
 */
#include "platform/window/ShaderSources.h"

namespace platform {
namespace {

// Written in the subset shared by GLSL 3.30 core and GLSL ES 3.00 (WebGL 2).
constexpr const char* kLitMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in float aCapsuleSide;
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
layout(location = 11) in vec4 aColor;
layout(location = 12) in float aCapScale;
layout(location = 13) in vec4 aVertexColor;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec3 position = aPosition;
    vec3 normal = aNormal;
    // A capsule's halves move apart and its caps flatten to the instance's proportions.
    if (aCapScale != 1.0) {
        position.y = aCapsuleSide * (0.5 - 0.5 * aCapScale) + aPosition.y * aCapScale;
        normal = normalize(vec3(aNormal.x, aNormal.y / aCapScale, aNormal.z));
    }
    vec4 world = aModel * vec4(position, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * normal;
    vUv = aUv * uUvScale;
    vColor = aColor * aVertexColor;
    gl_Position = uViewProjection * world;
}
)";

// Back faces get a flipped normal, so both sides of a surface can be lit. uLightDirection points
// the way the light travels and must have unit length, as it is not normalised here. Fog follows 1
// - exp(-density * distance): a density of 0.01 at 100 units mixes in about 63% of the fog colour.
constexpr const char* kLitMeshFragment = R"(
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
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
    vec4 base = vColor;
    if (uTextureAmount > 0.0) base *= texture(uTexture, vUv);
    vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
    float distanceToEye = length(vWorld - uCameraPosition);
    float fog = clamp(1.0 - exp(-uFogDensity * distanceToEye), 0.0, 1.0);
    fragColor = vec4(mix(lit, uFogColor, fog), base.a);
}
)";

// A triangle covering the screen at the far plane: it shows only where nothing was drawn.
constexpr const char* kSkyVertex = R"(
out vec2 vNdc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = corner;
    gl_Position = vec4(corner, 1.0, 1.0);
}
)";

// vNdc runs from -1 to 1 across the screen, because vertex ids 0, 1 and 2 give the corners (-1,
// -1), (3, -1) and (-1, 3). Directions below the horizon clamp to 0 and show uHorizon. uExponent
// must be above 0, since GLSL leaves pow(0, 0) undefined.
constexpr const char* kSkyFragment = R"(
precision highp float;
in vec2 vNdc;
uniform vec3 uForward;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uHorizon;
uniform vec3 uZenith;
uniform float uExponent;
out vec4 fragColor;
void main() {
    vec3 direction = normalize(uForward + vNdc.x * uRight + vNdc.y * uUp);
    float height = pow(clamp(direction.y, 0.0, 1.0), uExponent);
    fragColor = vec4(mix(uHorizon, uZenith, height), 1.0);
}
)";

// Positions are pixels from the bottom-left corner: on a screen 720 wide, x = 0 maps to -1, 360 to
// 0 and 720 to 1.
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

// GLSL accepts only comments and white space before #version, so the line is joined in front of
// the body.
std::string WithVersion(const char* body, GlslDialect dialect) {
    return std::string(dialect == GlslDialect::Desktop330 ? "#version 330 core\n" : "#version 300 es\n") + body;
}

}  // namespace

// Ui leaves the switch by break so that the final return serves it and no path ends without a
// value.
std::string VertexShaderSource(ShaderProgramId program, GlslDialect dialect) {
    switch (program) {
        case ShaderProgramId::LitMesh: return WithVersion(kLitMeshVertex, dialect);
        case ShaderProgramId::Sky: return WithVersion(kSkyVertex, dialect);
        case ShaderProgramId::Ui: break;
    }
    return WithVersion(kUiVertex, dialect);
}

std::string FragmentShaderSource(ShaderProgramId program, GlslDialect dialect) {
    switch (program) {
        case ShaderProgramId::LitMesh: return WithVersion(kLitMeshFragment, dialect);
        case ShaderProgramId::Sky: return WithVersion(kSkyFragment, dialect);
        case ShaderProgramId::Ui: break;
    }
    return WithVersion(kUiFragment, dialect);
}

}  // namespace platform
