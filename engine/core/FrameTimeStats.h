#pragma once
#include <cstdint>
#include <vector>

namespace Engine {

// Frame times summarised in the same small memory however long the game
// runs: a histogram of 10 µs steps up to 100 ms and 1 ms steps beyond, fine
// enough for the median and 99th percentile the report gives, and the exact
// longest frame.
class FrameTimeStats {
public:
    FrameTimeStats();

    void Add(double ms);
    [[nodiscard]] std::uint64_t Count() const { return _count; }
    [[nodiscard]] double Max() const { return _max; }
    // The p-quantile (0 to 1), interpolated inside its step; 0 with no frames.
    [[nodiscard]] double Percentile(double p) const;

private:
    static constexpr double FineStepMs = 0.01;
    static constexpr double FineLimitMs = 100.0;
    static constexpr double CoarseStepMs = 1.0;
    static constexpr double CoarseLimitMs = 10000.0;

    [[nodiscard]] static std::size_t BinOf(double ms);
    [[nodiscard]] static double LowerEdge(std::size_t bin);
    [[nodiscard]] static double Width(std::size_t bin);

    std::vector<std::uint32_t> _bins;
    std::uint64_t _count = 0;
    double _max = 0.0;
};

}  // namespace Engine
