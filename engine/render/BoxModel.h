#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/VoxelVertex.h"

namespace Engine {

// One coloured box of a model, in its object's local space.
struct ModelBox {
    ModelBox() = default;
    ModelBox(glm::vec3 center, glm::vec3 size, std::uint32_t color) : Center(center), Size(size), Color(color) {}

    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    std::uint32_t Color = 0xffffff;  // 0xRRGGBB, multiplies the texture
    // The box's own block-texture layer per face (CubeFaces order), else the
    // model's TextureLayer on every face.
    std::optional<std::array<std::uint16_t, 6>> FaceLayers;
    // Above 0, the texture repeats this often per unit of size (1 as on block
    // faces, so a half slab shows half its side texture) instead of once per face.
    float TileScale = 0.0f;
};

// A model made of boxes, drawn with the world's lighting at the object's
// transform every frame its object is active (characters and held tools:
// each moving part is an object of its own). Under an InsetModelView it
// draws into that view instead of the world.
class BoxModel : public Component {
public:
    // The block-texture layer the faces sample; a plain white one keeps the
    // box colours exact.
    std::uint16_t TextureLayer = 0;
    // The world pass it draws in: the cut-out pass leaves out clear texels.
    MeshPass Pass = MeshPass::Opaque;

    void SetBoxes(std::vector<ModelBox> boxes);
    [[nodiscard]] const std::vector<ModelBox>& Boxes() const { return _boxes; }

    void LateUpdate() override;
    void OnDestroy() override;

    // Six faces per box, wound like block faces, lit from the sky.
    static MeshData BuildMesh(std::span<const ModelBox> boxes, std::uint16_t layer);

private:
    std::vector<ModelBox> _boxes;
    std::uint32_t _mesh = 0;
    bool _dirty = true;
};

}  // namespace Engine
