/*
 * Packs RGBA images into one square page in rows from left to right and records where each one
 * landed. Add writes only to the pixel copy in memory; Upload must follow before the new sprites
 * can be drawn from the texture.
 */
#include "engine/ui/Sprite.h"

#include <cstring>

#include "engine/render/Renderer.h"

namespace Engine {

bool SpriteAtlas::Add(const std::string& name, int width, int height, const std::vector<std::uint8_t>& rgba,
                      glm::vec4 border) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * height * 4) return false;
    // Starts a new row below the tallest image of this one: in a page of 256, width 60 at cursor
    // 200 doesn't fit. The spare pixel keeps neighbours from bleeding into each other under
    // filtering.
    if (_cursorX + width + 1 > _size) {
        _cursorX = 1;
        _cursorY += _rowHeight + 1;
        _rowHeight = 0;
    }
    if (width + 2 > _size || _cursorY + height + 1 > _size) return false;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&_pixels[(static_cast<std::size_t>(_cursorY + y) * _size + _cursorX) * 4],
                    &rgba[static_cast<std::size_t>(y) * width * 4], static_cast<std::size_t>(width) * 4);
    }
    const float s = static_cast<float>(_size);
    Sprite sprite;
    sprite.Name = name;
    sprite.PixelSize = {static_cast<float>(width), static_cast<float>(height)};
    sprite.Uv = {static_cast<float>(_cursorX) / s, static_cast<float>(_cursorY) / s,
                 static_cast<float>(_cursorX + width) / s, static_cast<float>(_cursorY + height) / s};
    sprite.Border = border;
    sprite.Texture = _texture;
    _sprites[name] = sprite;
    _cursorX += width + 1;
    _rowHeight = std::max(_rowHeight, height);
    if (_uploaded) _uploaded = false;
    return true;
}

void SpriteAtlas::Upload(Renderer& renderer) {
    // The white texture marks a page not yet created; later uploads resend the whole page.
    if (_texture == kWhiteTexture) {
        _texture = renderer.CreateTexture(_size, _size, TextureFormat::RGBA8, _pixels, true);
    } else if (!_uploaded) {
        renderer.UpdateTexture(_texture, 0, 0, _size, _size, _pixels);
    }
    _uploaded = true;
    // Sprites added before the texture existed still hold the old handle.
    for (auto& [name, sprite] : _sprites) sprite.Texture = _texture;
}

const Sprite* SpriteAtlas::Find(const std::string& name) const {
    auto it = _sprites.find(name);
    return it == _sprites.end() ? nullptr : &it->second;
}

}  // namespace Engine
