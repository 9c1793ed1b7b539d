#pragma once
#include <cstdint>

namespace Engine {

// Frame timing as the game sees it. Scaled time stops when TimeScale is 0;
// real time never does.
struct Time {
    float DeltaTime = 0.0f;             // scaled, this frame
    float UnscaledDeltaTime = 0.0f;     // real, this frame
    double TimeSinceStart = 0.0;        // scaled
    double RealtimeSinceStart = 0.0;    // real
    float FixedDeltaTime = 0.02f;       // the physics step
    double FixedTime = 0.0;             // scaled time of the last physics step
    float TimeScale = 1.0f;
    std::int64_t FrameCount = 0;
    float MaximumDeltaTime = 0.3333333f;  // a long stall never runs more fixed steps than this
    bool InFixedStep = false;
};

}  // namespace Engine
