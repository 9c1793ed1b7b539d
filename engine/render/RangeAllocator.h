#pragma once
#include <cstdint>
#include <map>
#include <optional>

namespace Engine {

// First-fit allocator of element ranges inside a buffer of fixed capacity;
// freed neighbours merge so a region buffer does not fragment as chunks
// re-mesh.
class RangeAllocator {
public:
    explicit RangeAllocator(std::uint32_t capacity = 0);

    std::optional<std::uint32_t> Allocate(std::uint32_t size);
    void Free(std::uint32_t offset, std::uint32_t size);
    // Adds room at the end (after the buffer grew).
    void Grow(std::uint32_t newCapacity);

    std::uint32_t Capacity() const { return _capacity; }
    std::uint32_t FreeTotal() const;
    std::uint32_t LargestFree() const;

private:
    std::uint32_t _capacity = 0;
    std::map<std::uint32_t, std::uint32_t> _free;  // offset -> size
};

}  // namespace Engine
