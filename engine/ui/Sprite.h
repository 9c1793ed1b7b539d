#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace Engine {

class Renderer;

// A region of a texture, with an optional nine-slice border in pixels
// (left, bottom, right, top).
struct Sprite {
    TextureId Texture = kWhiteTexture;
    glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};  // u0, v0 (top), u1, v1 (bottom)
    glm::vec2 PixelSize{1.0f};
    glm::vec4 Border{0.0f};
    std::string Name;
};

// RGBA pixels made by code (icons, block faces) packed into one texture.
class SpriteAtlas {
public:
    explicit SpriteAtlas(int size = 1024) : _size(size), _pixels(static_cast<std::size_t>(size) * size * 4, 0) {}
    // False when the image does not fit or its pixel count is wrong.
    bool Add(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
             glm::vec4 border = glm::vec4(0.0f));
    // Creates the texture (once) and fills in every sprite's texture id.
    void Upload(Renderer& renderer);
    const Sprite* Find(const std::string& name) const;
    int Size() const { return _size; }

private:
    int _size;
    std::vector<std::uint8_t> _pixels;
    std::unordered_map<std::string, Sprite> _sprites;
    int _cursorX = 1, _cursorY = 1, _rowHeight = 0;
    TextureId _texture = kWhiteTexture;
    bool _uploaded = false;
};

}  // namespace Engine
