#include "engine/render/GlMeshDevice.h"

#include <cstdint>

#include "engine/render/VoxelVertex.h"

namespace Engine {

GlMeshDevice::~GlMeshDevice() {
    for (const auto& [key, vao] : _vertexArrays) glDeleteVertexArrays(1, &vao);
}

GpuBufferId GlMeshDevice::CreateBuffer(GpuBufferKind, std::size_t bytes) {
    GLuint buffer = 0;
    glGenBuffers(1, &buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferData(GL_COPY_WRITE_BUFFER, static_cast<GLsizeiptr>(bytes), nullptr, GL_DYNAMIC_DRAW);
    return buffer;
}

GpuBufferId GlMeshDevice::GrowBuffer(GpuBufferId buffer, GpuBufferKind kind, std::size_t keepBytes,
                                     std::size_t newBytes) {
    const GpuBufferId grown = CreateBuffer(kind, newBytes);
    glBindBuffer(GL_COPY_READ_BUFFER, buffer);
    glBindBuffer(GL_COPY_WRITE_BUFFER, grown);
    if (keepBytes > 0) glCopyBufferSubData(GL_COPY_READ_BUFFER, GL_COPY_WRITE_BUFFER, 0, 0, static_cast<GLsizeiptr>(keepBytes));
    DestroyBuffer(buffer);
    return grown;
}

void GlMeshDevice::WriteBuffer(GpuBufferId buffer, GpuBufferKind, std::size_t offset,
                               std::span<const std::byte> bytes) {
    glBindBuffer(GL_COPY_WRITE_BUFFER, buffer);
    glBufferSubData(GL_COPY_WRITE_BUFFER, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes.size()),
                    bytes.data());
}

void GlMeshDevice::DestroyBuffer(GpuBufferId buffer) {
    DropVertexArrays(buffer);
    const GLuint id = buffer;
    glDeleteBuffers(1, &id);
}

void GlMeshDevice::DropVertexArrays(GpuBufferId buffer) {
    for (auto it = _vertexArrays.begin(); it != _vertexArrays.end();) {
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
    glVertexAttribPointer(3, 2, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(VoxelVertex, normal)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(VoxelVertex, tint)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_UNSIGNED_BYTE, GL_FALSE, stride, at(offsetof(VoxelVertex, skyLight)));
}

GLuint GlMeshDevice::VertexArrayFor(GpuBufferId vertices, GpuBufferId indices) {
    auto [it, inserted] = _vertexArrays.try_emplace({vertices, indices}, 0u);
    if (inserted) {
        glGenVertexArrays(1, &it->second);
        glBindVertexArray(it->second);
        DescribeVoxelVertex(vertices);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices);
    }
    return it->second;
}

}  // namespace Engine
