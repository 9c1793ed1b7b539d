/*
 * Holds the GLSL sources as string pieces that are joined before compiling. No piece has a
 * #version line, so one must be put in front. kWorldVertexCommon has no main: it goes ahead of
 * kWorldVertex or kFaceVertex, which both end in its EmitCorner and so feed the same
 * kWorldFragment. kScreenVertex serves the sky, cloud and underwater fragments through vNear and
 * vFar, while markers, particles and overlays have their own pairs. Names and types of outputs and
 * inputs must agree across a pair, and reordering MeshPass means changing the uPass numbers here.
 */
#pragma once
#include <string_view>

// Kept to what GLSL ES 3.00 also has, so a GLES3/WebGL2 port reuses them.
namespace Engine::Shaders {

// What both world vertex shaders share: the uniforms, the outputs and how a
// corner is lit, waved and placed. Passes are numbered in MeshPass order.
inline constexpr std::string_view kWorldVertexCommon = R"(
uniform mat4 uViewProjection;
uniform mat4 uModel;
uniform float uTime;
uniform float uWaveAmplitude;
uniform int uPass;
// How much of the sky's light reaches what is drawn: 1 in the world, less
// for a viewer's hands in a cave.
uniform float uSkyLight;

out vec3 vWorld;
out vec2 vUv;
out vec4 vTint;
out float vShade;
flat out float vLayer;
flat out float vFlags;
flat out float vNormal;

const float kFaceShade[7] = float[7](0.80, 0.80, 1.00, 0.52, 0.66, 0.66, 0.92);

// light: sky, block, water level, flags.
void EmitCorner(vec3 position, vec2 uv, float layer, int normal, float ao, vec4 tint, vec4 light) {
    vec4 world = uModel * vec4(position, 1.0);
    float flags = light.w;
    bool sways = mod(floor(flags / 2.0), 2.0) > 0.5;
    if (sways && normal == 6 && uv.y > 0.5) {
        world.x += sin(uTime * 1.7 + world.z * 0.7) * 0.06;
        world.z += cos(uTime * 1.3 + world.x * 0.7) * 0.06;
    }
    if (uPass == 3 && normal == 2) {
        // Waves on the surface, kept below the cell top so shores stay sealed.
        world.y += (sin(uTime * 1.6 + world.x * 0.9) * cos(uTime * 1.1 + world.z * 0.8) - 1.0) * uWaveAmplitude;
    }
    vWorld = world.xyz;
    // v runs up the face; texture rows run down the picture.
    vUv = vec2(uv.x, 1.0 - uv.y);
    vTint = tint;
    vLayer = layer;
    vFlags = flags;
    vNormal = float(normal);
    float shade = 0.55 + 0.15 * ao;
    float lit = max(light.x / 15.0 * uSkyLight, light.y / 15.0);
    vShade = kFaceShade[normal] * shade * (0.22 + 0.78 * lit);
    gl_Position = uViewProjection * world;
}
)";

// Meshes of vertices (models, outlines): one vertex per corner.
inline constexpr std::string_view kWorldVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in float aLayer;
layout(location = 3) in vec2 aNormalAo;
layout(location = 4) in vec4 aTint;
layout(location = 5) in vec4 aLight;

void main() {
    EmitCorner(aPosition, aUv, aLayer, int(aNormalAo.x + 0.5), aNormalAo.y, aTint, aLight);
}
)";

// Chunk meshes of packed faces (ChunkFace): no attributes. Vertex n is
// corner n % 4 of face n / 4, which is read from the face texture; the
// corners follow CubeFaces, and a merged quad stretches them over its cells.
inline constexpr std::string_view kFaceVertex = R"(
uniform highp usampler2D uFaces;

const ivec3 kCorners[24] = ivec3[24](
    ivec3(1, 0, 0), ivec3(1, 1, 0), ivec3(1, 1, 1), ivec3(1, 0, 1),
    ivec3(0, 0, 1), ivec3(0, 1, 1), ivec3(0, 1, 0), ivec3(0, 0, 0),
    ivec3(0, 1, 0), ivec3(0, 1, 1), ivec3(1, 1, 1), ivec3(1, 1, 0),
    ivec3(0, 0, 0), ivec3(1, 0, 0), ivec3(1, 0, 1), ivec3(0, 0, 1),
    ivec3(1, 0, 1), ivec3(1, 1, 1), ivec3(0, 1, 1), ivec3(0, 0, 1),
    ivec3(0, 0, 0), ivec3(0, 1, 0), ivec3(1, 1, 0), ivec3(1, 0, 0));
const vec2 kCornerUv[4] = vec2[4](vec2(0.0, 0.0), vec2(0.0, 1.0), vec2(1.0, 1.0), vec2(1.0, 0.0));

void main() {
    int index = gl_VertexID >> 2;
    uvec4 f = texelFetch(uFaces, ivec2(index % 1024, index / 1024), 0);
    int corner = gl_VertexID & 3;
    // The quad split along its other diagonal: the same indices, corners turned by one.
    if (((f.y >> 8u) & 1u) != 0u) corner = (corner + 1) & 3;
    vec3 cell = vec3(float(f.x & 127u), float((f.x >> 7u) & 127u), float((f.x >> 14u) & 127u));
    float width = float((f.x >> 21u) & 15u) + 1.0;
    float height = float((f.x >> 25u) & 15u) + 1.0;
    int direction = int(f.x >> 29u);
    float ao = float((f.y >> uint(2 * corner)) & 3u);
    vec4 light = vec4(float((f.y >> 9u) & 15u), float((f.y >> 13u) & 15u), float((f.y >> 17u) & 15u),
                      float((f.y >> 21u) & 3u));
    vec4 tint = vec4(float(f.z & 255u), float((f.z >> 8u) & 255u), float((f.z >> 16u) & 255u), float(f.z >> 24u)) / 255.0;
    float layer = float(f.w & 65535u);
    float bottom = float((f.w >> 16u) & 31u) / 30.0;
    float top = float((f.w >> 21u) & 31u) / 30.0;
    vec3 position;
    vec2 uv;
    int normal = direction;
    if (direction >= 6) {
        // Crossed plants: two quads over the cell's diagonals.
        bool far = corner >= 2;
        bool up = corner == 1 || corner == 2;
        position = cell + vec3(far ? 0.85 : 0.15, up ? 1.0 : 0.0, (far != (direction == 7)) ? 0.85 : 0.15);
        uv = vec2(far ? 1.0 : 0.0, up ? 1.0 : 0.0);
        normal = 6;
    } else {
        ivec3 c = kCorners[direction * 4 + corner];
        vec3 extent = direction < 2 ? vec3(1.0, width, height) : direction < 4 ? vec3(width, 1.0, height)
                                                                             : vec3(width, height, 1.0);
        position = cell + vec3(c) * extent;
        float up = c.y != 0 ? top + extent.y - 1.0 : bottom;
        position.y = cell.y + up;
        // Texture coordinates count cells, so the texture repeats over a merged quad.
        ivec3 c0 = kCorners[direction * 4];
        float uExtent = dot(vec3(notEqual(kCorners[direction * 4 + 3], c0)), extent);
        float vExtent = dot(vec3(notEqual(kCorners[direction * 4 + 1], c0)), extent);
        bool side = direction != 2 && direction != 3;
        uv = vec2(kCornerUv[corner].x * uExtent, side ? up : kCornerUv[corner].y * vExtent);
    }
    EmitCorner(position, uv, layer, normal, ao, tint, light);
}
)";

// Colours all world passes. Passes 1 and 2 cut texels below alpha 0.5, and the opaque result
// ignores texture alpha. Water is tested before the outline flag, so it wins when both apply; a
// tint alpha under 0.999 replaces the alpha of uWaterColor. The outline takes fract(vUv), which
// gives each cell of a merged quad its own rim, at least 0.02 of a cell wide. Caustics are added
// before the fog so that distance hides them too. The fog repeats FogSettings::Amount, and a y
// parameter of zero or less turns it off, which also avoids dividing by zero.
inline constexpr std::string_view kWorldFragment = R"(
uniform highp sampler2DArray uBlocks;
uniform vec3 uCameraPosition;
uniform vec4 uFogParameters;
uniform vec3 uFogColor;
uniform int uPass;
uniform float uTime;
uniform vec4 uWaterColor;
uniform float uCausticsLevel;

in vec3 vWorld;
in vec2 vUv;
in vec4 vTint;
in float vShade;
flat in float vLayer;
flat in float vFlags;
flat in float vNormal;

layout(location = 0) out vec4 fragColor;

float Caustics(vec2 p) {
    float a = sin(p.x * 1.7 + uTime * 1.3) + sin(p.y * 1.9 - uTime * 1.1);
    float b = sin((p.x + p.y) * 1.3 + uTime * 0.9);
    return pow(clamp(abs(a + b) / 3.0, 0.0, 1.0), 6.0);
}

void main() {
    bool outline = mod(vFlags, 2.0) > 0.5 || uPass == 4;
    vec4 tex = texture(uBlocks, vec3(vUv, vLayer));
    if ((uPass == 1 || uPass == 2) && tex.a < 0.5) discard;
    vec4 color = vec4(tex.rgb * vTint.rgb * vShade, 1.0);
    if (uPass == 3) {
        // Water: the block texture tinted, drifting ripples and a glint.
        float ripple = sin(vWorld.x * 2.1 + uTime * 1.8) * sin(vWorld.z * 1.7 - uTime * 1.4);
        vec3 water = mix(uWaterColor.rgb, tex.rgb * vTint.rgb, 0.35) * (vShade + 0.1);
        water += vec3(0.10, 0.12, 0.14) * smoothstep(0.6, 1.0, ripple);
        color = vec4(water, vTint.a < 0.999 ? vTint.a : uWaterColor.a);
    } else if (outline) {
        // A ghost of the block with a bright rim on every cell edge.
        vec2 cell = fract(vUv);
        vec2 width = max(fwidth(vUv) * 1.5, vec2(0.02));
        vec2 edge = step(cell, width) + step(vec2(1.0) - width, cell);
        float rim = clamp(edge.x + edge.y, 0.0, 1.0);
        vec3 ghost = tex.rgb * vTint.rgb * (0.35 + 0.65 * vShade) + vec3(0.08);
        color = mix(vec4(ghost, 0.45), vec4(mix(ghost, vec3(1.0), 0.55), 0.95), rim);
    }
    if (vWorld.y < uCausticsLevel && uPass != 3) {
        color.rgb += vec3(0.20, 0.28, 0.30) * Caustics(vWorld.xz);
    }
    vec3 d = vWorld - uCameraPosition;
    float fog = uFogParameters.y > 0.0 ? clamp((dot(d, d) - uFogParameters.x) / uFogParameters.y, 0.0, 1.0) : 0.0;
    color.rgb = mix(color.rgb, uFogColor, fog);
    fragColor = color;
}
)";

// A triangle covering the screen, with the world direction under each pixel.
inline constexpr std::string_view kScreenVertex = R"(
uniform mat4 uInverseViewProjection;
out vec3 vNear;
out vec3 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 n = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 f = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vNear = n.xyz / n.w;
    vFar = f.xyz / f.w;
    gl_Position = vec4(p, 0.999999, 1.0);
}
)";

// Both halves of the sky start from uHorizon at dir.y = 0, so they join without a seam; the ground
// colour is complete at dir.y = -0.25. Cosine falls as the angle grows, so the disc's smoothstep
// runs from cos(uSunSize) up to cos(uSunSize * 0.8): with a size of 0.03 the sun is solid within
// 0.024 radians and gone at 0.03. The size must be above zero, or the two edges coincide.
// uSunDirection need not have unit length, but it must not be zero, because it is normalized here.
inline constexpr std::string_view kSkyFragment = R"(
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDirection;
uniform vec3 uSunColor;
uniform float uSunSize;
in vec3 vNear;
in vec3 vFar;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar - vNear);
    // The haze eases in from the horizon, so no line shows where the sky
    // meets the fogged land below it.
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 sky = dir.y >= 0.0 ? mix(uHorizon, uZenith, pow(up, 0.55) * smoothstep(0.0, 0.08, up))
                            : mix(uHorizon, uGround, clamp(-dir.y * 4.0, 0.0, 1.0));
    float sun = dot(dir, normalize(uSunDirection));
    float disc = smoothstep(cos(uSunSize), cos(uSunSize * 0.8), sun);
    // A warm halo round the disc, and the disc itself in the sun's own colour.
    float glow = pow(clamp(sun, 0.0, 1.0), 64.0) * 0.35 + pow(clamp(sun, 0.0, 1.0), 900.0) * 0.4;
    fragColor = vec4(mix(sky + uSunColor * glow, uSunColor, disc), 1.0);
}
)";

// The cloud layer: the ray under each pixel meets the layer's plane, the
// density map there gives the cloud, and the haze takes it with distance.
// It writes the depth of that point, so land and buildings in front of the
// layer hide it and the layer hides what lies beyond it.
inline constexpr std::string_view kCloudFragment = R"(
uniform sampler2D uCloudMap;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uMapOrigin;
uniform float uTileSize;
uniform float uHeight;
uniform float uCover;
uniform float uOpacity;
uniform vec2 uFade;
uniform vec3 uLitColor;
uniform vec3 uShadeColor;
uniform vec3 uHazeColor;
in vec3 vNear;
in vec3 vFar;
layout(location = 0) out vec4 fragColor;
void main() {
    vec3 dir = normalize(vFar - vNear);
    float rise = uHeight - uCameraPosition.y;
    // Rays that never meet the layer go far past the fade and are dropped
    // below; the map is read before any discard so its mip level stays defined.
    float t = dir.y * rise > 0.0 ? rise / dir.y : 1.0e6;
    vec2 offset = dir.xz * t;
    vec2 uv = uMapOrigin + offset / uTileSize;
    // A finer, turned reading of the same map frays the edges and hides the texel grid.
    vec2 fine = mat2(0.8, -0.6, 0.6, 0.8) * uv * 5.3;
    float density = texture(uCloudMap, uv).r * 0.78 + texture(uCloudMap, fine).r * 0.22;
    float reach = length(offset);
    float edge = 1.0 - uCover;
    float body = smoothstep(edge - 0.05, edge + 0.12, density);
    if (reach >= uFade.y || body <= 0.0) discard;
    float haze = smoothstep(uFade.x, uFade.y, reach);
    // Seen from below, the thick middle of a cloud is in its own shade.
    vec3 color = rise > 0.0 ? mix(uLitColor, uShadeColor, smoothstep(edge, edge + 0.35, density)) : uLitColor;
    color = mix(color, uHazeColor, haze);
    vec4 clip = uViewProjection * vec4(uCameraPosition + dir * t, 1.0);
    gl_FragDepth = clamp(clip.z / clip.w * 0.5 + 0.5, 0.0, 1.0);
    fragColor = vec4(color, body * uOpacity * (1.0 - haze));
}
)";

// The test uses the world position of each pixel on the near plane, not the camera's, so a camera
// at the surface gets a screen that is partly tinted and partly clear. The wave has the same
// frequencies and speeds as the water surface in EmitCorner; change both together, or the tint's
// edge drifts against the surface. With an amplitude of 0.06 the limit stays within 0.06 of
// uWaterLevel. The shimmer shifts the colour by at most 0.04 either way and leaves alpha alone.
inline constexpr std::string_view kUnderwaterFragment = R"(
uniform vec4 uDiveColor;
uniform float uWaterLevel;
uniform float uWaveAmplitude;
uniform float uTime;
in vec3 vNear;
in vec3 vFar;
layout(location = 0) out vec4 fragColor;
void main() {
    // The near-plane point under this pixel: below the surface, the screen is under water.
    float wave = sin(uTime * 1.6 + vNear.x * 0.9) * cos(uTime * 1.1 + vNear.z * 0.8) * uWaveAmplitude;
    if (vNear.y > uWaterLevel + wave) discard;
    float shimmer = 0.04 * sin(vNear.x * 6.0 + uTime * 2.0) * sin(vNear.y * 5.0 - uTime * 1.5);
    fragColor = vec4(uDiveColor.rgb + shimmer, uDiveColor.a);
}
)";

// Highlights and frames: a faint fill with a bright border. A positive edge
// in pixels keeps the border the same thickness at any distance.
inline constexpr std::string_view kMarkerVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
uniform mat4 uViewProjection;
uniform mat4 uModel;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = uViewProjection * uModel * vec4(aPosition, 1.0);
}
)";

// Expects vUv to run from 0 to 1 across the face. With uEdgePixels above zero, the distance to the
// nearest side is divided by the change of vUv per pixel: a distance of 0.02 at 0.01 per pixel is
// 2 pixels, inside a border of 3. The 1e-5 floor prevents a division by zero. Otherwise
// uEdgeFraction sets the border for each axis, so an oblong frame can have an even one: 0.16 units
// around a 4 by 2 frame takes fractions 0.04 and 0.08.
inline constexpr std::string_view kMarkerFragment = R"(
uniform vec4 uColor;
uniform float uEdgePixels;
uniform vec2 uEdgeFraction;
uniform float uFillAlpha;
in vec2 vUv;
layout(location = 0) out vec4 fragColor;
void main() {
    vec2 distance = min(vUv, vec2(1.0) - vUv);
    bool edge;
    if (uEdgePixels > 0.0) {
        vec2 pixels = distance / max(fwidth(vUv), vec2(1e-5));
        edge = min(pixels.x, pixels.y) < uEdgePixels;
    } else {
        edge = distance.x < uEdgeFraction.x || distance.y < uEdgeFraction.y;
    }
    fragColor = edge ? uColor : vec4(uColor.rgb, uColor.a * uFillAlpha);
}
)";

// Builds a quad that faces the camera: all corners of a particle share aPosition and are pushed
// apart along the camera's right and up vectors. Those vectors should have unit length, since any
// other length scales the particle as well. With corners at -1 and 1, aSize is half the width, so
// a size of 0.5 gives a quad one unit across. The corner is passed on unchanged because the glow
// in kParticleFragment measures its radius from it.
inline constexpr std::string_view kParticleVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aSize;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
void main() {
    vCorner = aCorner;
    vColor = aColor;
    vec3 world = aPosition + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aSize;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A glowing particle is a round spot that fades with the square of the radius: halfway out the
// factor is (1 - 0.25) * 0.75 = 0.5625. It reaches zero at radius 1, so the discard there leaves
// no visible edge. Its alpha is multiplied into the colour and the output alpha is 1, which suits
// additive blending; normal blending would show the faded rim as black. Other particles fill the
// whole quad and keep their alpha for the blend stage.
inline constexpr std::string_view kParticleFragment = R"(
uniform int uGlow;
in vec2 vCorner;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    if (uGlow == 1) {
        float r = length(vCorner);
        if (r > 1.0) discard;
        fragColor = vec4(vColor.rgb * (1.0 - r * r) * vColor.a * 0.75, 1.0);
    } else {
        fragColor = vColor;
    }
}
)";

// Positions are pixels from the top left with y running down, so y is flipped on the way to clip
// space. On a 1280 by 720 screen the point (320, 180) becomes (-0.5, 0.5). uScreenSize must be in
// the same unit as the positions and not zero on either axis. All vertices get depth 0, so depth
// cannot separate overlapping elements and the order of drawing has to.
inline constexpr std::string_view kOverlayVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreenSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 ndc = vec2(aPosition.x / uScreenSize.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreenSize.y * 2.0);
    gl_Position = vec4(ndc, 0.0, 1.0);
}
)";

// With uAlphaTexture at 1, the red channel is taken as coverage and the colour comes from the
// vertex alone: coverage 0.5 with a vertex alpha of 0.8 gives 0.4. A single-channel texture needs
// this path, because sampling it yields zero for green and blue and a plain product would turn
// everything red. In the other path texel and vertex colour are multiplied, so a white, opaque
// texel leaves the vertex colour as it is.
inline constexpr std::string_view kOverlayFragment = R"(
uniform sampler2D uTexture;
uniform int uAlphaTexture;
in vec2 vUv;
in vec4 vColor;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = uAlphaTexture == 1 ? vec4(vColor.rgb, vColor.a * t.r) : t * vColor;
}
)";

}  // namespace Engine::Shaders
