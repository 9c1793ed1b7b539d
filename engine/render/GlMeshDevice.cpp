/*
 * Stores chunk faces and quad indices in GL buffers and mirrors the face buffers into integer
 * textures. Writing and growing a buffer both end in RefreshFaceRows, which copies the touched
 * rows across, so the texture follows the buffer. VertexArrayFor caches vertex arrays by buffer
 * names, and DestroyBuffer removes the entries for a name before GL gets it back. The calls need a
 * current GL context.
 */
#include "engine/render/GlMeshDevice.h"

#include <algorithm>
#include <cstdint>

#include "engine/render/ChunkFace.h"
#include "engine/render/VoxelVertex.h"

namespace Engine {

namespace {
constexpr std::size_t kFaceRowBytes = sizeof(ChunkFace) * kFaceTextureWidth;

// WebGL2 fixes a buffer's type at its first bind: index buffers must first
// meet the element target, every other buffer another one.
GLenum TargetOf(GpuBufferKind kind) {
    switch (kind) {
        case GpuBufferKind::Indices: return GL_ELEMENT_ARRAY_BUFFER;
        case GpuBufferKind::Faces: return GL_PIXEL_UNPACK_BUFFER;
        case GpuBufferKind::Vertices: break;
    }
    return GL_ARRAY_BUFFER;
}

// Binds for a write; the element target belongs to the bound vertex array,
// so none is bound while an index buffer is written.
GLenum BindForWrite(GLuint buffer, GpuBufferKind kind) {
    const GLenum target = TargetOf(kind);
    if (target == GL_ELEMENT_ARRAY_BUFFER) glBindVertexArray(0);
    glBindBuffer(target, buffer);
    return target;
}
}  // namespace

// Frees what this class adds beside the buffers; the buffer objects themselves are freed through
// DestroyBuffer.
GlMeshDevice::~GlMeshDevice() {
    for (const auto& [key, vao] : _vertexArrays) glDeleteVertexArrays(1, &vao);
    for (const auto& [key, info] : _faceTextures) glDeleteTextures(1, &info.Texture);
}

GpuBufferId GlMeshDevice::CreateBuffer(GpuBufferKind kind, std::size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    const GLenum target = BindForWrite(buffer, kind);
    glBufferData(target, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    // Unbinding has to come before the texture is made. While a buffer is bound to
    // GL_PIXEL_UNPACK_BUFFER, GL reads the data pointer of a texture upload as an offset into it,
    // so the nullptr below would mean "copy from byte 0" instead of "leave the storage unfilled".
    glBindBuffer(target, 0);
    if (kind == GpuBufferKind::Faces) {
        FaceTextureInfo info;
        info.Rows = static_cast<int>((bytes + kFaceRowBytes - 1) / kFaceRowBytes);
        glGenTextures(1, &info.Texture);
        glBindTexture(GL_TEXTURE_2D, info.Texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, kFaceTextureWidth, info.Rows, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                     nullptr);
        // Integer textures cannot be filtered linearly; with GL's default filters this one would
        // count as incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        _faceTextures[buffer] = info;
    }
    return buffer;
}

void GlMeshDevice::RefreshFaceRows(GpuBufferId buffer, std::size_t from, std::size_t to) {
    auto it = _faceTextures.find(buffer);
    if (it == _faceTextures.end() || to <= from) return;
    // The start rounds down and the end rounds up, because the copy works in whole rows. Bytes
    // from row 1.5 to row 2.25 give first = 1 and last = 3, so rows 1 and 2 are refreshed.
    const auto first = static_cast<int>(from / kFaceRowBytes);
    const int last = std::min(it->second.Rows, static_cast<int>((to + kFaceRowBytes - 1) / kFaceRowBytes));
    if (last <= first) return;
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, buffer);
    glBindTexture(GL_TEXTURE_2D, it->second.Texture);
    // With the unpack buffer bound, the last argument is a byte offset into that buffer, here the
    // start of row `first`.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, kFaceTextureWidth, last - first, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                    reinterpret_cast<const void*>(static_cast<std::uintptr_t>(first) * kFaceRowBytes));
    glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

GLuint GlMeshDevice::FaceTexture(GpuBufferId faces) const {
    auto it = _faceTextures.find(faces);
    return it == _faceTextures.end() ? 0 : it->second.Texture;
}

// Returns a new buffer name, and the old one is gone afterwards, so the caller must replace its
// copy. Bytes past keepBytes are not carried over.
GpuBufferId GlMeshDevice::GrowBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t keepBytes,
                                     std::size_t newBytes) {
    const GpuBufferId grown = CreateBuffer(kind, newBytes);
    if (keepBytes > 0) {
        // Both have their type by now, so the copy targets take either kind.
        glBindBuffer(GL_COPY_READ_BUFFER, buffer);
        glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
        glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(keepBytes));
        glBindBuffer(GL_COPY_READ_BUFFER, 0);
        glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    }
    DestroyBuffer(buffer);
    // The copy above fills the buffer but not its new texture, so the kept rows are transferred
    // here. With keepBytes = 0 the range is empty and nothing happens.
    RefreshFaceRows(grown, 0, keepBytes);
    return grown;
}

void GlMeshDevice::WriteBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t offset,
                               std::span<const std::byte> bytes) {
    const GLenum target = BindForWrite(buffer, kind);
    glBufferSubData(target, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()), bytes.data());
    glBindBuffer(target, 0);
    RefreshFaceRows(buffer, offset, offset + bytes.size());
}

void GlMeshDevice::DestroyBuffer(GpuBufferId buffer) {
    // GL may hand a deleted name out again. An entry left in either map would then match an
    // unrelated new buffer.
    DropVertexArrays(buffer);
    if (auto it = _faceTextures.find(buffer); it != _faceTextures.end()) {
        glDeleteTextures(1, &it->second.Texture);
        _faceTextures.erase(it);
    }
    const GLuint id = buffer;
    glDeleteBuffers(1, &id);
}

void GlMeshDevice::DropVertexArrays(GpuBufferId buffer) {
    for (auto it = _vertexArrays.begin(); it != _vertexArrays.end();) {
        // An index buffer can be paired with many face buffers, so the scan goes through the whole
        // map instead of stopping at the first match.
        if (it->first.first == buffer || it->first.second == buffer) {
            glDeleteVertexArrays(1, &it->second);
            it = _vertexArrays.erase(it);
        } else {
            ++it;
        }
    }
}

void GlMeshDevice::DescribeVoxelVertex(GLuint vertexBuffer) {
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    constexpr GLsizei stride = sizeof(VoxelVertex);
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(VoxelVertex, x)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(VoxelVertex, u)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 1, GL_UNSIGNED_SHORT, GL_FALSE, stride, at(offsetof(VoxelVertex, layer)));
    glEnableVertexAttribArray(3);
    // Reads two bytes, normal and the one after it, as plain numbers. The tint below is normalized
    // instead, so 255 arrives as 1.0.
    glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(VoxelVertex, normal)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(VoxelVertex, tint)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(VoxelVertex, skyLight)));
}

GLuint GlMeshDevice::VertexArrayFor(GpuBufferId faces, GpuBufferId indices) {
    // No attributes: the vertex shader pulls its face from the face texture.
    auto [it, inserted] = _vertexArrays.try_emplace({faces, indices}, 0u);
    if (inserted) {
        glGenVertexArrays(1, &it->second);
        glBindVertexArray(it->second);
        // The element binding is stored in the bound vertex array, so later draws need to bind the
        // array alone.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    }
    return it->second;
}

}  // namespace Engine
