/*
 * Holds the GLSL text of the four programs that GlRenderer::Create builds: meshes, their shadow
 * depth, particles and the interface. Attribute locations must match the vertex layouts set up by
 * the renderer and the mesh cache, and uniforms are found by name at run time, so a rename here
 * needs the same change in the Set calls. Each string opens with its #version line because GLSL ES
 * accepts nothing before it.
 */
#include "platform/render/gl/shader_sources.h"

namespace bf::gl {

// Worked example for the normal: under scale (2, 1, 1), (1, 1, 0) is divided to (0.25, 1, 0) and
// multiplied to (0.5, 1, 0), leaning away from the stretched axis. The floor of 1e-8 avoids
// dividing by zero on a flattened axis; the fragment shader restores unit length.
const char* const kMeshVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec2 uTiling;
out vec3 vNormal;
out vec2 vUv;
out vec4 vLightPosition;
void main() {
  vec4 world = aModel * vec4(aPosition, 1.0);
  // For a rotation with scale, the inverse transpose (which keeps normals square to their
  // faces under uneven scale) is the model matrix divided by each axis's squared scale; far
  // cheaper per vertex than a full inverse.
  mat3 m = mat3(aModel);
  vec3 squaredScale = vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]));
  vNormal = m * (aNormal / max(squaredScale, vec3(1e-8)));
  vUv = aUv * uTiling;
  vLightPosition = uLightViewProjection * world;
  gl_Position = uViewProjection * world;
}
)";

const char* const kMeshFragmentShader = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec2 vUv;
in vec4 vLightPosition;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadowMap;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform float uShadowStrength;
uniform float uShadowTexel;
uniform float uShadowBias;
uniform int uUseShadow;
uniform int uUnlit;
out vec4 fragColor;

float Visibility(float facing) {
  vec3 p = vLightPosition.xyz / vLightPosition.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // uShadowBias is one shadow texel in depth units; surfaces grazed by the light need more of
  // them against self-shadowing stripes.
  float slope = clamp(sqrt(max(1.0 - facing * facing, 0.0)) / max(facing, 0.05), 0.0, 6.0);
  float bias = uShadowBias * (1.0 + slope);
  // Four filtered taps half a texel apart: each compares 2 × 2 texels, so the edge is soft
  // over about two texels.
  float sum = 0.0;
  for (int x = 0; x < 2; ++x)
    for (int y = 0; y < 2; ++y)
      sum += texture(uShadowMap, vec3(p.xy + (vec2(float(x), float(y)) - 0.5) * uShadowTexel, p.z - bias));
  return sum * 0.25;
}

void main() {
  vec4 base = uColor * texture(uTexture, vUv);
  if (uUnlit == 1) {
    fragColor = base;
    return;
  }
  vec3 n = normalize(vNormal);
  float facing = max(dot(n, -uLightDirection), 0.0);
  float visible = (uUseShadow == 1 && facing > 0.0) ? Visibility(facing) : 1.0;
  float direct = facing * (1.0 - uShadowStrength * (1.0 - visible));
  vec3 ambient = mix(uAmbientGround, uAmbientSky, n.y * 0.5 + 0.5);
  fragColor = vec4(base.rgb * (ambient + uLightColor * direct), base.a);
}
)";

// Uses the mesh shader's locations 0 and 3, so the same vertex arrays serve both passes.
const char* const kShadowVertexShader = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 3) in mat4 aModel;
uniform mat4 uLightViewProjection;
void main() { gl_Position = uLightViewProjection * aModel * vec4(aPosition, 1.0); }
)";

// Empty because depth is written from the interpolated position without any colour output.
const char* const kShadowFragmentShader = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* const kParticleVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCenterSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
  vec3 world = aCenterSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCenterSize.w;
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// d is 0 at the centre and 1 at the middle of each side. Alpha holds up to 0.55, is halved at
// 0.775 and reaches 0 at 1, so the quad's corners, at about 1.41, are discarded.
const char* const kParticleFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColor;
out vec4 fragColor;
void main() {
  float d = length(vCorner) * 2.0;
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (a <= 0.003) discard;
  fragColor = vec4(vColor.rgb, a);
}
)";

// Maps pixels to clip space: x 200 on an 800-wide target gives 200 / 800 × 2 - 1 = -0.5. y is not
// flipped, so 0 is the bottom edge.
const char* const kUiVertexShader = R"(#version 300 es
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

const char* const kUiFragmentShader = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

}  // namespace bf::gl
