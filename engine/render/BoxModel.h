#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/render/VoxelVertex.h"

namespace Engine {

// One coloured box of a model, in its object's local space.
struct ModelBox {
    glm::vec3 Center{0.0f};
    glm::vec3 Size{1.0f};
    std::uint32_t Color = 0xffffff;  // 0xRRGGBB
};

// A model made of boxes, drawn with the world's lighting at the object's
// transform every frame its object is active (characters and held tools:
// each moving part is an object of its own).
class BoxModel : public Component {
public:
    // The block-texture layer the faces sample; a plain white one keeps the
    // box colours exact.
    std::uint16_t TextureLayer = 0;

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
