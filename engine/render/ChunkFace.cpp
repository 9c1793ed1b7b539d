/*
 * Packs mesh faces into four 32-bit words, unpacks them, and rebuilds the quads they stand for on
 * the CPU. PackFace and UnpackFace must agree on every shift and width, and MovedFace relies on
 * the position fields sitting in the low bits of word 0. FaceCorners turns one packed face into
 * four vertices, and ExpandToCellFaces calls it once per covered cell to make an ordinary indexed
 * mesh.
 */
#include "engine/render/ChunkFace.h"

#include "engine/render/CubeFaces.h"

namespace Engine {
namespace {

// Masks rather than clamps, so an out-of-range value wraps silently: 128 in 7 bits becomes 0. The
// mask also keeps a negative value from spilling into neighbouring fields.
std::uint32_t Bits(int value, int count) { return static_cast<std::uint32_t>(value) & ((1u << count) - 1u); }
int Field(std::uint32_t word, int shift, int count) { return static_cast<int>((word >> shift) & ((1u << count) - 1u)); }

// A height in 30ths as the mesher wrote it before packing: halves for slabs,
// fifteenths for water.
float Height(int thirtieths) {
    if (thirtieths == 30) return 1.0f;
    if (thirtieths == 15) return 0.5f;
    // Integer division drops to whole fifteenths, so 28 gives 14/15. That is why 15 is handled
    // above: it would come out as 7/15 rather than a half.
    return static_cast<float>(thirtieths / 2) * (1.0f / 15.0f);
}

// The two axes a face of `direction` spans, in the order width and height run.
std::array<int, 2> Tangents(int direction) {
    // Directions come in pairs per axis: 0 and 1 face along x, 2 and 3 along y, 4 and 5 along z.
    // The face spans the other two axes.
    const int axis = direction / 2;
    return axis == 0 ? std::array<int, 2>{1, 2} : axis == 1 ? std::array<int, 2>{0, 2} : std::array<int, 2>{0, 1};
}

}  // namespace

ChunkFace PackFace(const FaceFields& f) {
    ChunkFace out;
    // Width and height are stored less one so that 1..16 fits in 4 bits. The fields fill all 32
    // bits of this word, leaving no room to widen one.
    out.words[0] = Bits(f.x, 7) | Bits(f.y, 7) << 7 | Bits(f.z, 7) << 14 | Bits(f.width - 1, 4) << 21 |
                   Bits(f.height - 1, 4) << 25 | Bits(f.direction, 3) << 29;
    out.words[1] = Bits(f.ao[0], 2) | Bits(f.ao[1], 2) << 2 | Bits(f.ao[2], 2) << 4 | Bits(f.ao[3], 2) << 6 |
                   Bits(f.flip ? 1 : 0, 1) << 8 | Bits(f.skyLight, 4) << 9 | Bits(f.blockLight, 4) << 13 |
                   Bits(f.waterLevel, 4) << 17 | Bits(f.flags, 2) << 21;
    out.words[2] = f.tint;
    out.words[3] = std::uint32_t{f.layer} | Bits(f.bottom, 5) << 16 | Bits(f.top, 5) << 21;
    return out;
}

FaceFields UnpackFace(const ChunkFace& face) {
    const auto& w = face.words;
    FaceFields f;
    f.x = Field(w[0], 0, 7);
    f.y = Field(w[0], 7, 7);
    f.z = Field(w[0], 14, 7);
    f.width = Field(w[0], 21, 4) + 1;
    f.height = Field(w[0], 25, 4) + 1;
    f.direction = Field(w[0], 29, 3);
    for (int c = 0; c < 4; ++c) f.ao[static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(Field(w[1], 2 * c, 2));
    f.flip = Field(w[1], 8, 1) != 0;
    f.skyLight = Field(w[1], 9, 4);
    f.blockLight = Field(w[1], 13, 4);
    f.waterLevel = Field(w[1], 17, 4);
    f.flags = Field(w[1], 21, 2);
    f.tint = w[2];
    f.layer = static_cast<std::uint16_t>(w[3] & 0xFFFFu);
    f.bottom = Field(w[3], 16, 5);
    f.top = Field(w[3], 21, 5);
    return f;
}

ChunkFace MovedFace(const ChunkFace& face, int dx, int dy, int dz) {
    // The fields do not carry into each other while the result stays in 0..127.
    ChunkFace out = face;
    // One addition moves all three coordinates at once: dx 16 and dz 32 add 16 + 32 * 16384 =
    // 524304. Negative moves work through unsigned wrap-around, again only if each result stays in
    // range.
    out.words[0] += static_cast<std::uint32_t>(dx + (dy << 7) + (dz << 14));
    return out;
}

std::array<VoxelVertex, 4> FaceCorners(const ChunkFace& face) {
    const FaceFields f = UnpackFace(face);
    std::array<VoxelVertex, 4> out{};
    const float bottom = Height(f.bottom), top = Height(f.top);
    for (std::size_t c = 0; c < 4; ++c) {
        VoxelVertex& v = out[c];
        v.layer = f.layer;
        v.ao = f.ao[c];
        v.tint = f.tint;
        v.skyLight = static_cast<std::uint8_t>(f.skyLight);
        v.blockLight = static_cast<std::uint8_t>(f.blockLight);
        v.waterLevel = static_cast<std::uint8_t>(f.waterLevel);
        v.flags = static_cast<std::uint8_t>(f.flags);
        const auto& uv = CubeFaces::CornerUV[c];
        if (f.direction >= 6) {
            // Two quads crossing the cell's diagonals.
            const float a = 0.15f, b = 0.85f;
            const bool far = c >= 2;
            v.normal = 6;
            v.x = static_cast<float>(f.x) + (far ? b : a);
            // Direction 6 runs from low x, low z to high x, high z; direction 7 swaps the z ends,
            // which gives the other diagonal. Both report normal 6.
            v.z = static_cast<float>(f.z) + ((far != (f.direction == 7)) ? b : a);
            v.y = static_cast<float>(f.y) + (c == 1 || c == 2 ? 1.0f : 0.0f);
            v.u = far ? 1.0f : 0.0f;
            v.v = c == 1 || c == 2 ? 1.0f : 0.0f;
            continue;
        }
        const auto dir = static_cast<std::size_t>(f.direction);
        const auto& corner = CubeFaces::Corners[dir][c];
        const auto tangents = Tangents(f.direction);
        // How many cells the quad spans along each axis.
        int extent[3] = {1, 1, 1};
        // The axis along the normal keeps extent 1, so the corner offset there just picks the near
        // or far side of the cell.
        extent[tangents[0]] = f.width;
        extent[tangents[1]] = f.height;
        const int cell[3] = {f.x, f.y, f.z};
        float p[3];
        for (int a = 0; a < 3; ++a) p[a] = static_cast<float>(cell[a] + corner[static_cast<std::size_t>(a)] * extent[a]);
        // Heights: the filled part of the cell, the top one at the quad's last row.
        const float up = corner[1] ? top + static_cast<float>(extent[1] - 1) : bottom;
        // Replaces the plain cell height computed in the loop. A side three cells tall with top 30
        // reaches 1 + 2 = 3 above f.y, and a lone half slab reaches 0.5.
        p[1] = static_cast<float>(f.y) + up;
        v.normal = static_cast<std::uint8_t>(f.direction);
        v.x = p[0];
        v.y = p[1];
        v.z = p[2];
        // Texture coordinates count cells, so the texture repeats across a merged quad.
        const auto& c0 = CubeFaces::Corners[dir][0];
        const auto& c1 = CubeFaces::Corners[dir][1];
        const auto& c3 = CubeFaces::Corners[dir][3];
        // Finds the axis on which the given corner differs from corner 0 and returns how many
        // cells the quad covers along it.
        auto along = [&](const std::array<int, 3>& to) {
            for (int a = 0; a < 3; ++a)
                if (to[static_cast<std::size_t>(a)] != c0[static_cast<std::size_t>(a)]) return extent[a];
            return 1;
        };
        const bool side = f.direction != 2 && f.direction != 3;
        v.u = uv[0] * static_cast<float>(along(c3));
        // On sides v follows the real height, so a half slab shows half of its texture instead of
        // a squashed whole one.
        v.v = side ? up : uv[1] * static_cast<float>(along(c1));
    }
    return out;
}

MeshData ExpandToCellFaces(std::span<const ChunkFace> faces) {
    MeshData mesh;
    for (const ChunkFace& face : faces) {
        const FaceFields f = UnpackFace(face);
        const int dir = f.direction < 6 ? f.direction : 2;
        const auto tangents = Tangents(dir);
        for (int h = 0; h < f.height; ++h) {
            for (int w = 0; w < f.width; ++w) {
                FaceFields one = f;
                int cell[3] = {f.x, f.y, f.z};
                if (f.direction < 6) {
                    cell[tangents[0]] += w;
                    cell[tangents[1]] += h;
                }
                one.x = cell[0];
                one.y = cell[1];
                one.z = cell[2];
                // Repacking as a single cell lets FaceCorners do the geometry, with the texture
                // starting afresh in each cell.
                one.width = one.height = 1;
                const auto corners = FaceCorners(PackFace(one));
                const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
                mesh.vertices.insert(mesh.vertices.end(), corners.begin(), corners.end());
                const std::uint32_t r = f.flip ? 1u : 0u;
                // Turning the pattern by one corner makes 0 1 2, 0 2 3 into 1 2 3, 1 3 0, so the
                // quad splits along corners 1 and 3 with the same winding.
                for (std::uint32_t i : CubeFaces::QuadIndices) mesh.indices.push_back(base + ((i + r) & 3u));
            }
        }
    }
    return mesh;
}

}  // namespace Engine
