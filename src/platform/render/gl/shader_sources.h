#pragma once
// GLSL ES 3.00 sources of the renderer's programs.
namespace bf::gl {

// Lit (or unlit) meshes, one instance per object: attributes 0 position, 1 normal, 2 uv,
// 3–6 the model matrix of the instance.
extern const char* const kMeshVertexShader;
extern const char* const kMeshFragmentShader;
// Depth only, from the light, with the same attributes.
extern const char* const kShadowVertexShader;
extern const char* const kShadowFragmentShader;
// Camera-facing soft discs: 0 corner, 1 centre and size, 2 colour (per particle).
extern const char* const kParticleVertexShader;
extern const char* const kParticleFragmentShader;
// Interface quads in screen pixels: 0 position, 1 uv, 2 colour.
extern const char* const kUiVertexShader;
extern const char* const kUiFragmentShader;

inline constexpr unsigned kAttribPosition = 0, kAttribNormal = 1, kAttribUv = 2, kAttribModel = 3;

}  // namespace bf::gl
