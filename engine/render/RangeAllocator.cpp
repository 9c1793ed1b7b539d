/*
 * Keeps the free ranges of a buffer in a map ordered by offset and records nothing about those in
 * use, so callers must pass Free the same offset and size they were given. Between calls no two
 * free ranges overlap or touch.
 */
#include "engine/render/RangeAllocator.h"

#include <algorithm>
#include <stdexcept>

namespace Engine {

RangeAllocator::RangeAllocator(std::uint32_t capacity) : _capacity(capacity) {
    if (capacity > 0) _free.emplace(0, capacity);
}

std::optional<std::uint32_t> RangeAllocator::Allocate(std::uint32_t size) {
    // An empty range takes no space, and Free ignores size 0, so the pair stays balanced.
    if (size == 0) return 0u;
    for (auto it = _free.begin(); it != _free.end(); ++it) {
        if (it->second < size) continue;
        const std::uint32_t offset = it->first;
        // With 100 free at 0, Allocate(30) returns 0 and leaves 70 free at 30.
        const std::uint32_t rest = it->second - size;
        _free.erase(it);
        if (rest > 0) _free.emplace(offset + size, rest);
        return offset;
    }
    return std::nullopt;
}

void RangeAllocator::Free(std::uint32_t offset, std::uint32_t size) {
    if (size == 0) return;
    if (offset + size > _capacity) throw std::logic_error("RangeAllocator: freeing outside the buffer");
    auto next = _free.lower_bound(offset);
    const bool overlapsNext = next != _free.end() && next->first < offset + size;
    const bool overlapsPrev = next != _free.begin() && std::prev(next)->first + std::prev(next)->second > offset;
    if (overlapsNext || overlapsPrev) throw std::logic_error("RangeAllocator: range freed twice");
    auto it = _free.emplace_hint(next, offset, size);
    // Joins the following hole, then the preceding one. Freeing 0..30 beside a hole of 70 at 30
    // gives one hole of 100 at 0.
    if (auto next = std::next(it); next != _free.end() && it->first + it->second == next->first) {
        it->second += next->second;
        _free.erase(next);
    }
    if (it != _free.begin()) {
        auto prev = std::prev(it);
        if (prev->first + prev->second == it->first) {
            prev->second += it->second;
            _free.erase(it);
        }
    }
}

void RangeAllocator::Grow(std::uint32_t newCapacity) {
    if (newCapacity <= _capacity) return;
    const std::uint32_t added = newCapacity - _capacity;
    const std::uint32_t start = _capacity;
    _capacity = newCapacity;
    // _capacity is raised beforehand because Free rejects ranges beyond it. Going through Free
    // also joins the new room to a hole at the old end.
    Free(start, added);
}

std::uint32_t RangeAllocator::FreeTotal() const {
    std::uint32_t total = 0;
    for (const auto& [offset, size] : _free) total += size;
    return total;
}

std::uint32_t RangeAllocator::LargestFree() const {
    std::uint32_t best = 0;
    for (const auto& [offset, size] : _free) best = std::max(best, size);
    return best;
}

}  // namespace Engine
