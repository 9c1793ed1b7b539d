#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

constexpr int kBlockTextureSize = 16;
constexpr std::size_t kBlockTextureBytes = kBlockTextureSize * kBlockTextureSize * 4;

// The look of one block face, drawn by code from a palette and noise.
enum class TexturePattern : std::uint8_t {
    Noise,      // dirt, stone, gravel
    Sand,       // fine grain with a few pebbles
    Grain,      // wood side: vertical streaks
    Rings,      // wood cut: growth rings
    Planks,     // boards with seams
    Speckles,   // ore: stone with clusters of the accent colour
    GrassTop,   // a clear, even grass top
    GrassSide,  // dirt with a fringe of grass at the top
    Bricks,
    Cobble,
    Leaves,     // cut-out holes
    Plant,      // crossed grass blades on transparent
    Flower,     // a stem with a blossom of the accent colour
    Water,
    Glass,      // clear with a frame
    Plain,
    Layers,     // sandstone strata
    Wool,       // soft knit
    Slab,       // stone with a bevelled seam across the middle
    Cactus,     // ribs with spines
};

struct FaceTextureDesc {
    TexturePattern Pattern = TexturePattern::Noise;
    std::uint32_t Base = 0x808080;    // 0xRRGGBB (a top byte of alpha is ignored)
    std::uint32_t Accent = 0x404040;  // second colour (ore, grass fringe, blossom)
};

// Faces in VoxelVertex::normal order: +x, -x, +y (top), -y (bottom), +z, -z.
struct BlockTextureDesc {
    std::string Name;
    std::array<FaceTextureDesc, 6> Faces;
    static BlockTextureDesc Uniform(std::string name, FaceTextureDesc face);
    // Same sides, own top and bottom.
    static BlockTextureDesc Column(std::string name, FaceTextureDesc top, FaceTextureDesc side, FaceTextureDesc bottom);
};

// 16 x 16 RGBA pixels of one face; `seed` picks the noise (the type's name
// hashed, so a type looks the same on every run).
std::vector<std::uint8_t> GenerateFaceTexture(const FaceTextureDesc& face, std::uint32_t seed);
std::uint32_t TextureSeed(std::string_view name);

// The layers of the block texture array, one per distinct face texture.
class BlockTextureAtlas {
public:
    // Returns the layer of each face of the block (same order as Faces).
    std::array<std::uint16_t, 6> Add(const BlockTextureDesc& block);
    const std::array<std::uint16_t, 6>* Find(std::string_view name) const;

    int LayerCount() const { return static_cast<int>(_pixels.size() / kBlockTextureBytes); }
    const std::vector<std::uint8_t>& Pixels() const { return _pixels; }
    const std::uint8_t* Layer(int layer) const { return _pixels.data() + layer * kBlockTextureBytes; }

private:
    std::vector<std::uint8_t> _pixels;
    std::map<std::string, std::uint16_t> _layerByKey;
    std::map<std::string, std::array<std::uint16_t, 6>, std::less<>> _blocks;
};

// A block icon of size x size RGBA pixels: an isometric cube of the top and
// two side faces, shaded like daylight; tint multiplies (0xRRGGBB). A height
// below 1 (a slab's 0.5) draws the lower part of the cube.
std::vector<std::uint8_t> RenderCubeIcon(const std::uint8_t* top, const std::uint8_t* left, const std::uint8_t* right,
                                         int size, std::uint32_t topTint = 0xffffff, std::uint32_t sideTint = 0xffffff,
                                         float height = 1.0f);
// A flat icon of one texture (plants, flowers).
std::vector<std::uint8_t> RenderFlatIcon(const std::uint8_t* texture, int size, std::uint32_t tint = 0xffffff);

}  // namespace Engine
