#include "game/world/Curve.h"

namespace Brickvale {

Curve::Curve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    if (_keys.size() < 2) return;
    const float start = _keys.front().Time;
    _slicesPerTime = static_cast<float>(kSlices) / (_keys.back().Time - start);
    std::size_t next = 1;
    for (int slice = 0; slice < kSlices; ++slice) {
        const float sliceStart = start + static_cast<float>(slice) / _slicesPerTime;
        while (next + 1 < _keys.size() && _keys[next].Time <= sliceStart) ++next;
        _firstKeyAfter[static_cast<std::size_t>(slice)] = static_cast<std::uint32_t>(next);
    }
}

}  // namespace Brickvale
